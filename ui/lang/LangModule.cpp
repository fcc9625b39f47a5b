/*
 * Chooses the app language at start, then answers text and image lookups for it from two tables
 * loaded on first use. SetLocalLangLibrary runs the choice: project settings may replace its
 * arguments, then a saved language wins, then the device locale if the language set contains it,
 * then a default. The result is kept twice, in langType_ for lookups through the module and in
 * LangTypeStatic for code without a module at hand. Missing texts fall back to their key, missing
 * images to a shared empty pair.
 */
#include "ui/lang/LangModule.h"

#include <exception>
#include <utility>

#include "core/log/CLog.h"
#include "core/registry/GameFrameEntry.h"
#include "core/settings/AppSetting.h"
#include "core/settings/ProjectSetting.h"
#include "core/util/UtilityText.h"
#include "data/config/ConfigRead.h"
#include "data/userdata/GlobalData.h"
#include "platform/Log.h"
#include "platform/PlayerPrefs.h"
#include "sdk/SdkRoute.h"
#include "serialization/files/FileErrors.h"
#include "ui/window/UIModule.h"

namespace GameFramework {
namespace {

// Read in GetAPPLangType and written in SetLangType; both must use the same key or a chosen
// language is lost at the next start.
constexpr const char* kPrefKey = "ELangType";
constexpr const char* kNotFiveLanguages = "不属于5大语言，使用默认语言：";

// Indexed by locale code; codes without a language hold a zero flag.
constexpr std::array<LocaleLanguage, 30> kLocales = {{
    {ELangType::EN, 4},        {ELangType::ZH_CN, 1},     {ELangType::ZH_TW, 2},       {ELangType::Fr, 128},
    {ELangType::It, 2048},     {ELangType::Ge, 512},      {ELangType::SP, 64},         {ELangType::SP, 64},
    {ELangType::Nl, 1048576},  {ELangType::RU, 32},       {ELangType::KO, 16},         {ELangType::JA, 8},
    {ELangType::Hu, 8388608},  {ELangType::Po, 256},      {ELangType::AR, 1024},       {ELangType::Nb, 2097152},
    {ELangType::PL, 65536},    {ELangType::Tr, 131072},   {ELangType::ZH_CN, 0},       {ELangType::Ro, 524288},
    {ELangType::ZH_CN, 0},     {ELangType::ZH_CN, 0},     {ELangType::In, 16384},      {ELangType::Vi, 8192},
    {ELangType::ZH_CN, 0},     {ELangType::Ma, 4096},     {ELangType::Th, 32768},      {ELangType::Sv, 262144},
    {ELangType::Fi, 4194304},  {ELangType::Cs, 16777216},
}};

// A zero flag is in no set, and a set of -1 contains every nonzero flag.
bool InLibrary(LocalELangLibrary library, int32_t flag) { return (static_cast<int32_t>(library) & flag) != 0; }

// Adds the rows under their ids in list order; a repeated id keeps the first row.
template <class Row, class Map>
void AddRows(Map* map, std::optional<std::vector<Row>> rows, const char* tableName) {
    // An absent row list adds nothing, and the map keeps what it had.
    if (!map || !rows) return;
    for (Row& row : *rows) {
        if (map->count(row.id)) {
            CLog::Error(std::string("表[") + tableName + "]中有相同键(" + row.id + ")");
            continue;
        }
        // The id is copied first because the next line moves the whole row, its id included, into
        // the map's value.
        std::string id = row.id;
        map->emplace(std::move(id), std::make_unique<Row>(std::move(row)));
    }
}

// The config bundle is reachable (its handle, or package loading).
bool ConfigReachable() {
    // Either condition is enough; with neither, the loaders return without marking their table as
    // loaded, so a later lookup tries again.
    if (ConfigRead::configRes || AppSetting::UseNewRes()) return true;
    CLog::Error("Lang:配置文件AB资源为null");
    return false;
}

}  // namespace

// Leaves out untouched when it returns false; GetAPPLangType relies on this to keep its prefilled
// candidate. Code 9 gives RU with flag 32, while code 18 has a zero flag and counts as not found.
bool LocaleLanguageTable::Find(int code, LocaleLanguage& out) {
    if (code < 0 || code >= static_cast<int>(kLocales.size()) || kLocales[static_cast<size_t>(code)].flag == 0)
        return false;
    out = kLocales[static_cast<size_t>(code)];
    return true;
}

std::string SplitLines(std::string text) {
    size_t at = text.find("\\n");
    if (at == std::string::npos) return text;
    std::string out;
    // Two characters become one with each replacement, so the result never outgrows the input.
    out.reserve(text.size());
    size_t from = 0;
    for (; at != std::string::npos; at = text.find("\\n", from)) {
        out.append(text, from, at - from).push_back('\n');
        // Skips the backslash and the n. For a\nb the match is at 1: "a" and a line break are
        // appended, from becomes 3, and the tail "b" is added after the loop.
        from = at + 2;
    }
    out.append(text, from, std::string::npos);
    return out;
}

void LangModule::Init(const ObjectArray&) {
    langDataDict_ = std::make_unique<LangMap>();
    imageDataDict_ = std::make_unique<ImageMap>();
    // Points into a row owned by the text map, so it is cleared whenever that map is replaced or
    // emptied.
    lastLangData_ = nullptr;
    CompleteInit();
}

void LangModule::Shutdown() {
    if (langDataDict_) langDataDict_->clear();
    lastLangData_ = nullptr;
}

void LangModule::LoadLangTable() {
    if (isLangDataLoaded_ || !ConfigReachable()) return;
    CLog::LangLog("Lang:设置多语言数据");
    AddRows(langDataDict_.get(), ConfigRead::readConfigList<LangData>("LanguageConfig"), "语言表");
    // Set even when the read returned no rows, so the table is read at most once and lookups then
    // fall back to their keys.
    isLangDataLoaded_ = true;
}

void LangModule::LoadImageTable() {
    if (isImageDataLoaded_ || !ConfigReachable()) return;
    CLog::LangLog("Lang:设置多语言数据图片");
    AddRows(imageDataDict_.get(), ConfigRead::readConfigList<ImageData>("MLanguageImageConfig"), "多语言图片表");
    isImageDataLoaded_ = true;
}

// Returns a pointer into the stored row, or null when the caller should show the key. It holds
// until the text map is replaced or cleared, so callers copy the text at once. As a side effect
// lastLangData_ becomes the row found, or null on a miss.
const std::string* LangModule::Find(const std::string& key, ELangType lang) {
    LoadLangTable();
    if (!langDataDict_) {
        FileErrors::ReportClientError(1003, "多语言集合为空");
        return nullptr;
    }
    const auto it = langDataDict_->find(key);
    if (it == langDataDict_->end()) {
        lastLangData_ = nullptr;
        return nullptr;
    }
    lastLangData_ = it->second.get();
    // A map handed in through SetLangData may hold a null row under an existing key.
    if (!lastLangData_) {
        FileErrors::ReportClientError(1004, Utility::Text::Format("多语言配置为空，当前语种{0}", LangName(lang)));
        return nullptr;
    }
    const int column = static_cast<int>(lang);
    // Text indexes its column array unchecked, so a language outside 0..24 is turned away here and
    // ends up as a missing text.
    return ValidLang(column) ? &lastLangData_->Text(column) : nullptr;
}

std::string LangModule::Get(const std::string& key) {
    const std::string* found = Find(key, langType_);
    const std::string& text = found ? *found : key;
    // One copy of the stored text; the line breaks only where there are any.
    if (text.find("\\n") == std::string::npos) return text;
    return SplitLines(text);
}

// Gives the text as stored, with a literal backslash-n left in; the overload without a language
// converts it.
std::string LangModule::Get(const std::string& key, ELangType lang) {
    const std::string* found = Find(key, lang);
    return found ? *found : key;
}

std::string LangModule::GetFormat(const std::string& key, ELangType lang, const std::vector<std::string>& args) {
    // Line breaks are converted before the arguments go in, so a backslash-n inside an argument
    // stays as it is.
    std::string text = SplitLines(Get(key, lang));
    if (text.empty()) return text;
    try {
        return Utility::Text::Format(text, args);
    } catch (const std::exception& e) {
        CLog::Error(std::string("Lang:多语言格式化失败(") + key + ") " + e.what());
        // A pattern that does not fit its arguments is shown unformatted instead of letting the
        // exception reach the interface code.
        return text;
    }
}

std::string LangModule::GetFormat(const std::string& key, const std::vector<std::string>& args) {
    return GetFormat(key, langType_, args);
}

// Never fails: an unknown key, an invalid language, a null row or an empty column all give
// emptyImagePair_. Callers must therefore test for an empty pair before reading the sprite at 0
// and the atlas at 1.
const LangModule::ImagePair& LangModule::GetImageData(const std::string& key, ELangType lang) {
    LoadImageTable();
    const int column = static_cast<int>(lang);
    if (!imageDataDict_ || !ValidLang(column)) return emptyImagePair_;
    const auto it = imageDataDict_->find(key);
    if (it == imageDataDict_->end() || !it->second || it->second->Pair(column).empty()) return emptyImagePair_;
    return it->second->Pair(column);
}

const LangModule::ImagePair& LangModule::GetImageData(const std::string& key) { return GetImageData(key, langType_); }

// Supplies the text table from outside and stops LoadLangTable from reading the config. A null map
// keeps the current table but still sets the flag. Call it after Init, which puts a new empty map
// in place.
void LangModule::SetLangData(std::unique_ptr<LangMap> map) {
    if (map) {
        langDataDict_ = std::move(map);
        lastLangData_ = nullptr;
    }
    isLangDataLoaded_ = true;
}

void LangModule::SetImageData(std::unique_ptr<ImageMap> map) {
    if (map) imageDataDict_ = std::move(map);
    isImageDataLoaded_ = true;
}

void LangModule::SetLocalLangLibrary(LocalELangLibrary library, ELangType defaultLang) {
    GlobalData::appDefaultLangType = defaultLang;
    GlobalData::localELangLibrary = library;
    // Has to come before CheckIsChinaPhone, which reads the LangTypeStatic that this call sets.
    // GlobalData keeps the arguments as passed, even when project settings override them inside.
    langType_ = GetAPPLangType(library, defaultLang);
    CheckIsChinaPhone();
}

ELangType LangModule::GetAPPLangType(LocalELangLibrary library, ELangType defaultLang) {
    // Valid project settings replace both arguments together, so the default and the set come from
    // the same source.
    if (AppSetting::PSetting && AppSetting::PSetting->VerifyLangValue()) {
        defaultLang = AppSetting::PSetting->DefaultLang;
        library = AppSetting::PSetting->LangLibrary;
        CLog::LangLog(Utility::Text::Format("使用工程配置文件里面填写的语言设置：DefaultLang=[{0}] LangLibrary=[{1}]",
                                            LangName(defaultLang), LibraryName(library)));
    }
    // SetLangType later checks its argument against these two values, so they are stored before
    // any choice is made.
    DefaultLangTypeStatic = defaultLang;
    LangLibraryStatic = library;

    // -1 stands for "nothing saved". A stored 24 is accepted as Cs; 25 has no text column and is
    // turned back into -1 below.
    int saved = Engine::PlayerPrefs::GetInt(kPrefKey, -1);
    if (saved != -1 && !ValidLang(saved)) {
        // A stored value indexes a text column: one outside the languages counts as none.
        CLog::Error("Lang:保存的语言无效，按未设置处理：" + std::to_string(saved));
        saved = -1;
    }
    CLog::LangLog(Utility::Text::Format("检查APP 是否主动设置过语言=[{0}]", saved != -1 ? "True" : "False"));
    ELangType result;
    if (saved != -1) {
        CLog::LangLog("APP主动设置的语言:" + std::to_string(saved));
        result = static_cast<ELangType>(saved);
    } else {
        const int code = SdkRoute::GetLocaleLanguageCode();
        CLog::LangLog("系统语言：" + std::to_string(code));
        // Used when the locale code has no language. Both branches below then end at defaultLang:
        // if the set has EN, candidate.lang is the default, and otherwise the fallback is.
        LocaleLanguage candidate{defaultLang, LangFlag(ELangType::EN)};
        if (LocaleLanguageTable::Find(code, candidate)) {
            if (candidate.lang == defaultLang) CLog::LangLog(kNotFiveLanguages + LangName(defaultLang));
        } else {
            CLog::LangLog(kNotFiveLanguages + LangName(defaultLang));
        }
        if (InLibrary(library, candidate.flag)) {
            result = candidate.lang;
        } else {
            const std::string flagName = LibraryName(static_cast<LocalELangLibrary>(candidate.flag));
            Engine::Debug::Log(Utility::Text::Format("本地未配置{0}语言库，准备回退到默认语言库--{1}", flagName,
                                                     LangName(defaultLang)));
            ELangType fallback = defaultLang;
            // Simplified Chinese devices get Traditional Chinese before the general default. With
            // a set of 6 (ZH_TW 2 + EN 4) and code 1, the flag is 1, 6 & 1 is 0, and ZH_TW is
            // chosen; code 9 (RU, 32) with the same set gives defaultLang.
            if (InLibrary(library, LangFlag(ELangType::ZH_TW)) && candidate.flag == LangFlag(ELangType::ZH_CN)) {
                Engine::Debug::Log("本地配置繁体语言库，简体手机使用繁体语言库");
                fallback = ELangType::ZH_TW;
            }
            CLog::LangLog(Utility::Text::Format("本地版本库没有当前语言[{0}]：回退到默认语言[{1}]", flagName,
                                                LangName(fallback)));
            result = fallback;
        }
    }
    // langType_ is not touched here; SetLocalLangLibrary stores the returned value in it.
    LangTypeStatic = result;
    CLog::LangLog("APP语言环境为:" + LangName(result));
    return result;
}

bool LangModule::CheckIsChinaPhone() {
    const int system = SdkRoute::GetSystemLanguage();
    const bool chineseLang = LangTypeStatic == ELangType::ZH_CN;
    Engine::Debug::Log(std::string("是否为简体地区：") + (system == 1 ? "True" : "False"));
    Engine::Debug::Log(std::string("是否为简体语言：") + (chineseLang ? "True" : "False"));
    // This method can lower IsChinaPhone but never raises it: when both conditions hold, the
    // earlier value stands.
    if (system != 1 || !chineseLang) IsChinaPhone = false;
    return IsChinaPhone;
}

void LangModule::SetLangType(ELangType lang) {
    if (lang == langType_) return;
    // LangFlag gives 0 for a value outside the languages, so such a value fails this test and
    // never reaches the saved preference.
    if (!InLibrary(LangLibraryStatic, LangFlag(lang))) {
        CLog::LangLog("当前选择的语言，本地没有相应的语言库，即将使用默认语言");
        langType_ = DefaultLangTypeStatic;
        return;
    }
    langType_ = lang;
    // Both copies must change before RefreshLang, since module lookups read langType_ and the
    // framework's own texts read LangTypeStatic; a refresh run earlier would show the old language
    // again.
    LangTypeStatic = lang;
    if (auto ui = GameFrameEntry::HaveModule<UIModule>()) ui->RefreshLang();
    Engine::PlayerPrefs::SetInt(kPrefKey, static_cast<int>(lang));
    // A failed save is just logged: the new language stays in use for this run.
    if (!Engine::PlayerPrefs::Save()) CLog::Error("Lang:保存语言设置失败");
    CLog::LangLog(Utility::Text::Format("主动设置语言={0}", LangName(lang)));
}

// Callable without a module: the key itself is then returned.
std::string LangModule::Text(const std::string& key) {
    auto module = GameFrameEntry::HaveModule<LangModule>();
    return module ? module->Get(key) : key;
}

void LangModule::ResetForTests() {
    LangTypeStatic = ELangType::ZH_CN;
    DefaultLangTypeStatic = ELangType::EN;
    // An empty set contains no language, so SetLangType takes its default branch until
    // GetAPPLangType stores a set again.
    LangLibraryStatic = static_cast<LocalELangLibrary>(0);
}

// Looks the key up on each call, so the same Lang object follows a language change.
std::string Lang::Value() const { return LangModule::Text(key); }

// Unlike Value, this keeps a literal backslash-n from the table.
std::string Lang::GetValue(ELangType lang) const {
    auto module = GameFrameEntry::HaveModule<LangModule>();
    return module ? module->Get(key, lang) : key;
}

}  // namespace GameFramework
