#pragma once
// The language module (priority 30): chooses the app language at start (project
// settings, the user's saved choice or the phone's locale, limited to the shipped
// languages) and looks texts and images up by key in that language. Its two tables,
// "LanguageConfig" and "MLanguageImageConfig", load on the first lookup from the
// config bundle, or are injected ready by the game. Main thread only.
#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/registry/GameFrameModule.h"
#include "core/registry/ModulePriority.h"
#include "core/settings/FrameworkTexts.h"
#include "core/settings/LangTypes.h"
#include "ui/lang/LangData.h"

namespace GameFramework {

// A locale code's language and the library flag that it checks.
struct LocaleLanguage {
    ELangType lang;
    int32_t flag;
};
// The platform's locale codes 0..29; the codes 18, 20, 21 and 24 have no entry.
struct LocaleLanguageTable {
    // The entry of a code; false for a code without one.
    static bool Find(int code, LocaleLanguage& out);
};

class LangModule : public GameFrameModule {
public:
    using LangMap = std::unordered_map<std::string, std::unique_ptr<LangData>>;
    using ImageMap = std::unordered_map<std::string, std::unique_ptr<ImageData>>;
    using ImagePair = std::vector<std::string>;

    // The app language chosen at start or set by the user.
    static inline ELangType LangTypeStatic = ELangType::ZH_CN;
    static inline ELangType DefaultLangTypeStatic = ELangType::EN;
    static inline LocalELangLibrary LangLibraryStatic = static_cast<LocalELangLibrary>(0);
    // Whether the phone is a Chinese phone: true at start, only ever cleared.
    static inline bool& IsChinaPhone = FrameworkTexts::IsChinaPhone;

    int Priority() const override { return ModulePriority::LangModule; }
    // New empty maps; the loaded flags stay as they are.
    void Init(const ObjectArray& args) override;
    void Start() override {}
    void Update(float, float) override {}
    // Empties the text map; the image map and the loaded flags stay.
    void Shutdown() override;

    // The text in the current language, a literal backslash-n turned into a line break.
    std::string Get(const std::string& key);
    // The stored text of a language: the key when the key, its row or the language is
    // missing (1003 without a text map, 1004 for an empty row reported as client errors).
    std::string Get(const std::string& key, ELangType lang);
    // Get with the line breaks, formatted with the arguments when not empty; a text the
    // formatter refuses comes back unformatted with an error line.
    std::string GetFormat(const std::string& key, ELangType lang, const std::vector<std::string>& args);
    std::string GetFormat(const std::string& key, const std::vector<std::string>& args);
    // [sprite name, atlas name]; the shared empty pair for every miss.
    const ImagePair& GetImageData(const std::string& key, ELangType lang);
    const ImagePair& GetImageData(const std::string& key);

    // A non-null map replaces the table; either way the table counts as loaded.
    void SetLangData(std::unique_ptr<LangMap> map);
    void SetImageData(std::unique_ptr<ImageMap> map);

    // Stores both in GlobalData unchanged, chooses the language, checks the China phone.
    void SetLocalLangLibrary(LocalELangLibrary library, ELangType defaultLang);
    static ELangType GetAPPLangType(LocalELangLibrary library, ELangType defaultLang);
    static bool CheckIsChinaPhone();

    ELangType LangType() const { return langType_; }
    // The user's choice: refreshes the bound texts and saves "ELangType" when the
    // library has it, else falls back to the default language without saving.
    void SetLangType(ELangType lang);

    // The row of the latest text lookup; null when it found none.
    const LangData* lastLangData() const { return lastLangData_; }
    bool isLangDataLoaded() const { return isLangDataLoaded_; }
    bool isImageDataLoaded() const { return isImageDataLoaded_; }

    // The registered module's Get (key); the key itself without one.
    static std::string Text(const std::string& key);
    // Start values of the statics (tests).
    static void ResetForTests();

private:
    // The stored text of a key in a language after the lazy load, leaving the row in
    // lastLangData; null when the lookup answers the key itself.
    const std::string* Find(const std::string& key, ELangType lang);
    void LoadLangTable();
    void LoadImageTable();

    ELangType langType_ = ELangType::ZH_CN;
    const LangData* lastLangData_ = nullptr;
    std::unique_ptr<LangMap> langDataDict_;
    std::unique_ptr<ImageMap> imageDataDict_;
    bool isLangDataLoaded_ = false;
    bool isImageDataLoaded_ = false;
    const ImagePair emptyImagePair_{std::string(), std::string()};
};

// One key's text through the registered language module.
class Lang {
public:
    std::string key;
    Lang() = default;
    explicit Lang(std::string k) : key(std::move(k)) {}
    std::string Value() const;
    std::string GetValue(ELangType lang) const;
};

// A literal backslash-n turned into a line break.
std::string SplitLines(std::string text);

}  // namespace GameFramework
