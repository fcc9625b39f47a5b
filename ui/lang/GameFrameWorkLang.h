#pragma once
// The framework's own interface texts, following the app language
// (LangModule::LangTypeStatic): the built-in table addressed by GameFrameWorkLangKey,
// five languages (zh-CN, zh-TW, EN, JA, KO; any other language reads the EN column),
// and the keyed table of the built-in text resource "Config/GFLanguageConfig", read
// once on the first keyed lookup. Main thread only.
#include <boost/describe.hpp>
#include <string>
#include <unordered_map>

#include "core/settings/LangTypes.h"
#include "data/config/BaseConfig.h"

namespace GameFramework {

// The value is the row of the built-in table.
enum class GameFrameWorkLangKey : int {
    VideoNoReady = 0,
    AntiAddictionTips = 1,
    True = 4,
    Fasle = 5,
    Evaluate_Title = 9,
    Evaluate_unLike = 10,
    Evaluate_wait = 11,
    Evaluate_GoEvaluate = 12,
    Login_Reconnect = 13,
    Login_GoLogin = 15,
    Login_LoginTimeOut = 16,
};

// A row of "Config/GFLanguageConfig" (no Arabic column; Th, Sv, Ro and Ni are read
// but no language selects them).
struct GFLanguageConfig : BaseConfig {
    std::string id, ZH_CN, ZH_TW, EN, JA, KO, RU, SP, Fr, Po, Ge, It, Ma, In, Th, Vi, PL, Tr, Sv, Ro, Ni;
    ConfigKey UniqueID() const override { return id; }
    // The column of a language: its own for ZH_CN, ZH_TW, JA, KO, RU, SP, Fr, Po, Ge,
    // It, Ma, Vi, In, PL and Tr, else EN.
    const std::string& Text(ELangType lang) const;
};
BOOST_DESCRIBE_STRUCT(GFLanguageConfig, (BaseConfig),
                      (id, ZH_CN, ZH_TW, EN, JA, KO, RU, SP, Fr, Po, Ge, It, Ma, In, Th, Vi, PL, Tr, Sv, Ro, Ni))

// Keys of "Config/GFLanguageConfig".
struct GFLangKey {
    static constexpr const char* Sdk_UserProtocol = "Sdk_UserProtocol";
    static constexpr const char* Sdk_Policy = "Sdk_Policy";
    static constexpr const char* Sdk_And = "Sdk_And";
};

class GameFrameWorkLang {
public:
    static constexpr const char* kResourcePath = "Config/GFLanguageConfig";

    // The row's text in the app language's column; empty for a key outside the table.
    static std::string Get(GameFrameWorkLangKey key);
    // The keyed text in the app language, a literal backslash-n turned into a line break.
    static std::string Get(const std::string& key);
    // The keyed text of a language as stored; the key itself when the table lacks it.
    static std::string Get(const std::string& key, ELangType lang);
    // The single instance, created and loaded on the first call.
    static GameFrameWorkLang& GetInstance();
    // Forgets the instance: the next keyed lookup loads again (tests).
    static void ResetForTests();

private:
    void LoadConfig();
    std::unordered_map<std::string, GFLanguageConfig> map_;
};

}  // namespace GameFramework
