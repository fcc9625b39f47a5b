// The framework's own texts: the built-in table by key and the keyed table of the
// built-in text resource, both following the app language; the file store's toast.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/settings/FrameworkTexts.h"
#include "platform/Engine.h"
#include "serialization/files/FileManager.h"
#include "tests/support/RecordingSinks.h"
#include "tests/support/TestSupport.h"
#include "tests/ui/lang/LangFixture.h"
#include "ui/lang/GameFrameWorkLang.h"

namespace {

using namespace GameFramework;
using LangTest::LangFixture;
using E = ELangType;
using K = GameFrameWorkLangKey;

// Exercises the framework texts through two lookups that share one piece of state, the app
// language in LangModule::LangTypeStatic, which the tests set directly. A GameFrameWorkLangKey
// reads the built-in table; a string key reads the JSON file that Resource writes below dataDir().
// The first string lookup reads that file and its outcome is kept, even a failed one, so Resource
// has to run before it, or ResetForTests has to come between. Errors() then shows what the load
// reported.
class GameFrameWorkLangTest : public LangFixture {
protected:
    void Resource(const std::string& json) {
        TestSupport::WriteFile(std::filesystem::path(dataDir()) / "Resources/Config/GFLanguageConfig.json", json);
    }
};

TEST_F(GameFrameWorkLangTest, BuiltInTable) {
    struct Case {
        int key;
        int lang;
        std::string text;
    };
    const std::vector<Case> cases = {
        {static_cast<int>(K::True), 0, "确认"},
        {static_cast<int>(K::True), static_cast<int>(E::RU), "Yes"},
        {static_cast<int>(K::Fasle), 1, "取消"},
        {static_cast<int>(K::Login_GoLogin), 1, "去登陸)"},
        {static_cast<int>(K::Login_LoginTimeOut), 0, "          网络不佳，请检查网络"},
        {static_cast<int>(K::AntiAddictionTips), static_cast<int>(E::EN), ""},
        {static_cast<int>(K::VideoNoReady), -3, "The ad is not ready"},  // negative language: EN
        {static_cast<int>(K::VideoNoReady), 4, "광고가 현재 준비 중입니다"},
        {2, 0, ""},   // a row without a key
        {17, 0, ""},  // beyond the table
        {-1, 0, ""},
    };
    // The casts let numbers without an enumerator reach Get, which answers an empty text for a key
    // it has no row for.
    for (const Case& c : cases) {
        LangModule::LangTypeStatic = static_cast<E>(c.lang);
        EXPECT_EQ(GameFrameWorkLang::Get(static_cast<K>(c.key)), c.text) << c.key << "/" << c.lang;
    }
}

TEST_F(GameFrameWorkLangTest, KeyedTexts) {
    // In this raw string the two backslashes are JSON's escape for one, so the stored text holds a
    // backslash and an n. The second "k" row must lose to the first. Row "e" has its key but an
    // empty text.
    Resource(R"([{"id":"k","ZH_CN":"中","EN":"en\\nline","RU":"ру","Th":"ไทย","Ni":"ni"},)"
             R"({"id":"k","ZH_CN":"second"},{"id":"e","ZH_CN":""}])");
    struct Case {
        E lang;
        const char* key;
        const char* text;
    };
    // RU has its own column, while Th, Nl and AR show the EN text even though the row fills "Th".
    // JA has no column here and gives an empty text, without falling back to EN. An empty text
    // stays empty; only an unknown key comes back as itself.
    for (const Case c : {Case{E::ZH_CN, "k", "中"}, Case{E::RU, "k", "ру"}, Case{E::Th, "k", "en\nline"},
                         Case{E::Nl, "k", "en\nline"}, Case{E::AR, "k", "en\nline"}, Case{E::JA, "k", ""},
                         Case{E::ZH_CN, "e", ""}, Case{E::ZH_CN, "missing", "missing"}}) {
        LangModule::LangTypeStatic = c.lang;
        EXPECT_EQ(GameFrameWorkLang::Get(std::string(c.key)), c.text) << static_cast<int>(c.lang) << c.key;
    }
    EXPECT_EQ(GameFrameWorkLang::Get("k", E::EN), "en\\nline");  // a language given: as stored
    // The built-in table ignores the keyed one.
    LangModule::LangTypeStatic = E::RU;
    EXPECT_EQ(GameFrameWorkLang::Get(K::True), "Yes");
    // The duplicate is reported once, at the load; the lookup of "missing" adds no error.
    EXPECT_EQ(Errors(), (std::vector<std::string>{"表[GFLanguageConfig]中有相同键(k)"}));
}

TEST_F(GameFrameWorkLangTest, MissingOrUnreadableResource) {
    EXPECT_EQ(GameFrameWorkLang::Get("EvaluateUI.Title"), "EvaluateUI.Title");
    Resource(R"([{"id":"EvaluateUI.Title","ZH_CN":"x"}])");  // not read again within the run
    EXPECT_EQ(GameFrameWorkLang::Get("EvaluateUI.Title"), "EvaluateUI.Title");
    // Two lookups but one line, since the failed read is remembered.
    EXPECT_EQ(Errors(), (std::vector<std::string>{"GFLanguageConfig配置文件不存在"}));
    // Forgets the failed read so that the next lookup opens the file again; the cleared log then
    // counts that read alone.
    GameFrameWorkLang::ResetForTests();
    log.Clear();
    Resource("[{\"id\":");
    EXPECT_EQ(GameFrameWorkLang::Get("EvaluateUI.Title"), "EvaluateUI.Title");
    EXPECT_EQ(Errors().size(), 1u);
}

TEST_F(GameFrameWorkLangTest, TheShippedTextsInFiveLanguages) {
    Resource(TestSupport::ReadFile(std::string(GF_CONTENT_DIR) + "/Resources/Config/GFLanguageConfig.json"));
    const char* keys[] = {"GF.SaveDataError",      "Sdk_NoAdsTips",      "EvaluateUI.Title",   "EvaluateUI.Des",
                          "EvaluateUI.True",       "EvaluateUI.False",   "EvaluateUI.Ignore",  "EvaluateUI.xunwenTitle",
                          "EvaluateUI.xunwenYes",  "EvaluateUI.xunwenNo", GFLangKey::Sdk_UserProtocol,
                          GFLangKey::Sdk_Policy,   GFLangKey::Sdk_And};
    for (const char* key : keys)
        for (E lang : {E::ZH_CN, E::ZH_TW, E::EN, E::JA, E::KO}) {
            const std::string text = GameFrameWorkLang::Get(key, lang);
            // A text equal to its key would mean that the key was not found, so both an empty
            // column and a missing row fail here.
            EXPECT_FALSE(text.empty() || text == key) << key << static_cast<int>(lang);
        }
    LangModule::LangTypeStatic = E::EN;
    EXPECT_EQ(FrameworkTexts::Get("Sdk_NoAdsTips"), "No video available\nPlease try again later");
    // Duplicate ids are logged as errors, so this also holds the shipped file to unique keys.
    EXPECT_TRUE(Errors().empty());
}

TEST_F(GameFrameWorkLangTest, AFailingSaveShowsTheRealText) {
    Resource(R"([{"id":"GF.SaveDataError","ZH_CN":"存档失败","EN":"Save failed"}])");
    TestSupport::StartSdkLayer();
    TestSupport::RecordingToasts toasts;
    const std::string dir = root_.str() + "/files/";
    TestSupport::WriteFile(dir + "file", "x");  // a path below a file cannot be written
    Engine::EngineLoop::RunFrames(6);
    LangModule::LangTypeStatic = E::EN;
    // "file" is a regular file, so no folder "file/sub" can exist and the write fails. The toast
    // must then show the EN text and not the key GF.SaveDataError.
    EXPECT_FALSE(Tools::FileManager::Instance().SaveFile(dir + "file/sub/x.txt", "t", true));
    EXPECT_EQ(toasts.shown(), (std::vector<std::string>{"Save failed"}));
}

}  // namespace
