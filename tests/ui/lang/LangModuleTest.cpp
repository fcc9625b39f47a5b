// The language module: the start-up language choice, the China-phone flag, the text
// and image lookups with their failures, the lazy table load and the user's choice.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>

#include "core/settings/ProjectSetting.h"
#include "data/config/ConfigRead.h"
#include "data/userdata/GlobalData.h"
#include "platform/AssetBundle.h"
#include "platform/PlayerPrefs.h"
#include "resources/queued/ResourcesInfo.h"
#include "tests/support/RecordingSinks.h"
#include "platform/UI.h"
#include "ui/lang/IUILang.h"
#include "ui/window/UIModule.h"
#include "tests/ui/WindowFixture.h"
#include "tests/ui/lang/LangFixture.h"

namespace {

using namespace GameFramework;
using LangTest::LangFixture;
using E = ELangType;

// Exercises LangModule from the start-up choice to the user's own choice. The start-up choice
// takes the saved "ELangType" value first, then the scripted locale checked against the library
// flags, then the default language. The result lands in static fields that outlive a call, so
// looped cases set their inputs again and clear the log before checking lines. Texts and images
// come either from a map handed to SetLangData or from the bundle behind ConfigRead::configRes,
// which is read lazily at a lookup, so a test has to set the source up before the lookup that
// needs it.
constexpr LocalELangLibrary Lib(int32_t bits) { return static_cast<LocalELangLibrary>(bits); }
// All bits set, so a test for any language flag succeeds.
constexpr int32_t kAll = -1;

class LangModuleTest : public LangFixture {
protected:
    // Only tests that opened a bundle have one to unload; it goes before the base class tears
    // down.
    void TearDown() override {
        if (bundle_) bundle_->Unload(true);
        LangFixture::TearDown();
    }
    // A failed ASSERT leaves only this helper, not the calling test: configRes then keeps its old
    // value and the test goes on to its lookups.
    void UseBundle(std::shared_ptr<Engine::AssetBundle> bundle) {
        bundle_ = std::move(bundle);
        ASSERT_TRUE(bundle_);
        ConfigRead::configRes = std::make_shared<ResourcesInfo>(bundle_);
    }
    // Packs tables under the path the module reads, so "LanguageConfig" becomes
    // assets/data/config/LanguageConfig.json. An empty map still gives an open bundle, which is a
    // different case from having no bundle.
    void UseTables(const std::map<std::string, std::string>& tables) {
        Engine::BundleWriter writer("data/config");
        for (const auto& [name, text] : tables) writer.AddText("assets/data/config/" + name + ".json", text);
        UseBundle(Engine::AssetBundle::LoadFromMemory(writer.Build()));
    }
    std::shared_ptr<Engine::AssetBundle> bundle_;
};

TEST_F(LangModuleTest, StartUpChoice) {
    struct Case {
        const char* what;
        int saved;  // -1: none
        int code;
        int32_t library;
        E defaultLang;
        E expected;
        std::vector<std::string> lines;  // fragments that must be logged
    };
    // A language's flag is 1 shifted by its enum value: RU is 5, so its flag is 32. The saved RU
    // must win although this library lacks it.
    const int32_t noRu = kAll & ~32;
    // Code 20 has no entry, so EN (flag 4) is checked against library 8, is missing, and the
    // default JA results. Code 1 means ZH_CN: with library 2 it becomes ZH_TW although the default
    // is EN, and with library 4, which has neither Chinese, it becomes EN.
    const std::vector<Case> cases = {
        {"saved value, library not consulted", 5, 1, noRu, E::EN, E::RU, {"检查APP 是否主动设置过语言=[True]", "APP主动设置的语言:5"}},
        {"excluded code checks EN", -1, 20, 8, E::JA, E::JA,
         {"系统语言：20", "不属于5大语言，使用默认语言：JA", "本地未配置EN语言库，准备回退到默认语言库--JA",
          "本地版本库没有当前语言[EN]：回退到默认语言[JA]"}},
        {"simplified phone, traditional library", -1, 1, 2, E::EN, E::ZH_TW,
         {"本地未配置ZH_CN语言库", "本地配置繁体语言库，简体手机使用繁体语言库", "回退到默认语言[ZH_TW]"}},
        {"simplified phone, English library", -1, 1, 4, E::EN, E::EN, {"本地版本库没有当前语言[ZH_CN]：回退到默认语言[EN]"}},
        {"candidate equals the default", -1, 1, 1, E::ZH_CN, E::ZH_CN, {"不属于5大语言，使用默认语言：ZH_CN", "APP语言环境为:ZH_CN"}},
        {"code in the library", -1, 10, kAll, E::EN, E::KO, {"检查APP 是否主动设置过语言=[False]", "APP语言环境为:KO"}},
        {"saved -7 is none", -7, 11, kAll, E::EN, E::JA, {"检查APP 是否主动设置过语言=[False]"}},
        {"saved 99 is none", 99, 11, kAll, E::EN, E::JA, {"检查APP 是否主动设置过语言=[False]"}},
    };
    for (const Case& c : cases) {
        // A value saved by the previous case would win over the locale and hide what this case
        // checks.
        Engine::PlayerPrefs::DeleteAll();
        if (c.saved != -1) Engine::PlayerPrefs::SetInt("ELangType", c.saved);
        Locale(c.code);
        log.Clear();
        EXPECT_EQ(LangModule::GetAPPLangType(Lib(c.library), c.defaultLang), c.expected) << c.what;
        EXPECT_EQ(LangModule::LangTypeStatic, c.expected) << c.what;
        EXPECT_EQ(LangModule::DefaultLangTypeStatic, c.defaultLang) << c.what;
        for (const std::string& line : c.lines) EXPECT_EQ(log.Count(line), 1u) << c.what << ": " << line;
        // Valid saved values run from 0 to 24. -7 and 99 are ignored with one error each, and the
        // locale decides; -1 here means that nothing was written, so no error is due.
        const bool badSaved = c.saved != -1 && (c.saved < 0 || c.saved > 24);
        EXPECT_EQ(Errors().size(), badSaved ? 1u : 0u) << c.what;
    }
}

TEST_F(LangModuleTest, EveryLocaleCode) {
    // code -> language; the codes without an entry give the default (Cs here).
    const std::map<int, E> table = {
        {0, E::EN},  {1, E::ZH_CN}, {2, E::ZH_TW}, {3, E::Fr},  {4, E::It},  {5, E::Ge},  {6, E::SP},
        {7, E::SP},  {8, E::Nl},    {9, E::RU},    {10, E::KO}, {11, E::JA}, {12, E::Hu}, {13, E::Po},
        {14, E::AR}, {15, E::Nb},   {16, E::PL},   {17, E::Tr}, {19, E::Ro}, {22, E::In}, {23, E::Vi},
        {25, E::Ma}, {26, E::Th},   {27, E::Sv},   {28, E::Fi}, {29, E::Cs}};
    // Runs one past both ends of the table and through its gaps 18, 20, 21 and 24, all of which
    // must give the default.
    for (int code = -1; code <= 30; ++code) {
        Locale(code);
        const auto it = table.find(code);
        const E expected = it == table.end() ? E::Cs : it->second;
        // The calls follow one another with no clearing of the saved value, so this also relies on
        // the start-up choice not being stored as the user's.
        EXPECT_EQ(LangModule::GetAPPLangType(Lib(kAll), E::Cs), expected) << code;
        // The flag checked is the language's own (EN for a code without an entry).
        LocaleLanguage entry{};
        EXPECT_EQ(LocaleLanguageTable::Find(code, entry), it != table.end()) << code;
        const E checked = it == table.end() ? E::EN : expected;
        // A simplified-Chinese phone falls back to traditional Chinese when it is shipped.
        const E fallback = checked == E::ZH_CN ? E::ZH_TW : E::Cs;
        // Takes away just the checked flag. Code 10 then loses KO and gives Cs, and code 1 loses
        // ZH_CN and gives ZH_TW. For code 29 the flag removed is that of the default itself, which
        // is returned all the same.
        EXPECT_EQ(LangModule::GetAPPLangType(Lib(kAll & ~LangFlag(checked)), E::Cs), fallback) << code;
    }
}

TEST_F(LangModuleTest, ProjectSettingsWinButGlobalDataKeepsTheArguments) {
    auto setting = std::make_shared<ProjectSetting>();
    setting->defaultLang = 3;     // JA
    setting->langLibrary = 8;     // JA only
    AppSetting::PSetting = setting;
    Locale(2);  // traditional Chinese, not in the settings' library
    // Locale 2 asks for ZH_TW, which library 8 lacks, so the settings' default JA is chosen. With
    // the arguments, the full library would have allowed ZH_TW.
    module->SetLocalLangLibrary(Lib(kAll), E::EN);
    EXPECT_EQ(module->LangType(), E::JA);
    EXPECT_EQ(LangModule::DefaultLangTypeStatic, E::JA);
    EXPECT_EQ(LangModule::LangLibraryStatic, Lib(8));
    EXPECT_EQ(GlobalData::appDefaultLangType, E::EN);
    EXPECT_EQ(GlobalData::localELangLibrary, Lib(kAll));
    EXPECT_EQ(log.Count("使用工程配置文件里面填写的语言设置：DefaultLang=[JA] LangLibrary=[JA]"), 1u);
    // Settings the check refuses are not used.
    setting->defaultLang = 20;
    LangModule::GetAPPLangType(Lib(kAll), E::EN);
    EXPECT_EQ(LangModule::DefaultLangTypeStatic, E::EN);
}

TEST_F(LangModuleTest, ChinaPhoneIsOnlyEverCleared) {
    struct Case {
        int system;
        E lang;
        bool stays;
    };
    // The flag stays only when the system answer is 1 and the app language is ZH_CN; the second
    // and third case each break one of the two conditions.
    for (const Case c : {Case{1, E::ZH_CN, true}, Case{0, E::ZH_CN, false}, Case{1, E::ZH_TW, false}}) {
        FrameworkTexts::ResetForTests();
        Locale(0, c.system);
        LangModule::LangTypeStatic = c.lang;
        log.Clear();
        EXPECT_EQ(LangModule::CheckIsChinaPhone(), c.stays);
        EXPECT_EQ(LangModule::IsChinaPhone, c.stays);
        EXPECT_TRUE(log.Contains(std::string("是否为简体地区：") + (c.system == 1 ? "True" : "False")));
        EXPECT_TRUE(log.Contains(std::string("是否为简体语言：") + (c.lang == E::ZH_CN ? "True" : "False")));
    }
    // The same inputs as the first case, yet the answer is now false: the result depends on
    // earlier calls and not on the inputs alone.
    Locale(0, 1);
    LangModule::LangTypeStatic = E::ZH_CN;
    EXPECT_FALSE(LangModule::CheckIsChinaPhone());  // cleared above, not set again
}

TEST_F(LangModuleTest, TextLookups) {
    // Row fills columns in enum order: ZH_CN, ZH_TW, EN, then JA, which stays empty here. The
    // doubled backslashes store a backslash and an n, not a line break.
    auto map = std::make_unique<LangModule::LangMap>();
    map->emplace("two", Row("two", {"第一行\\n第二行", "", "line\\none"}));
    map->emplace("fmt", Row("fmt", {"{0}得{1}分", "", "{0} scored {1}"}));
    map->emplace("bad", Row("bad", {"{0} {", "", ""}));
    map->emplace("empty", Row("empty", {}));
    module->SetLangData(std::move(map));
    struct Case {
        const char* what;
        std::string got;
        std::string expected;
    };
    // The lookups run while this list is built, so all of them are done before the first
    // comparison. A language outside 0 to 24 gives the key, whereas an empty column gives an empty
    // text. A missing key serves as its own format, so "{0}!" with "x" becomes "x!".
    const std::vector<Case> cases = {
        {"current language, split", module->Get("two"), "第一行\n第二行"},
        {"raw language lookup", module->Get("two", E::EN), "line\\none"},
        {"missing key", module->Get("nope"), "nope"},
        {"language outside", module->Get("two", static_cast<E>(25)), "two"},
        {"negative language", module->Get("two", static_cast<E>(-1)), "two"},
        {"column left empty", module->Get("two", E::JA), ""},
        {"format", module->GetFormat("fmt", E::EN, {"Ann", "3"}), "Ann scored 3"},
        {"missing key formatted", module->GetFormat("{0}!", {"x"}), "x!"},
        {"empty text unformatted", module->GetFormat("empty", {"x"}), ""},
        {"malformed braces unformatted", module->GetFormat("bad", {"x"}), "{0} {"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.expected) << c.what;
    EXPECT_EQ(Errors().size(), 1u);  // the refused format
    module->Get("fmt");
    ASSERT_NE(module->lastLangData(), nullptr);
    EXPECT_EQ(module->lastLangData()->id, "fmt");
    // lastLangData follows the latest lookup, and a miss clears it, so it has to be read before
    // the next Get.
    module->Get("nope");
    EXPECT_EQ(module->lastLangData(), nullptr);
}

TEST_F(LangModuleTest, ClientErrorsOfAMissingMapAndAnEmptyRow) {
    TestSupport::StartSdkLayer();
    TestSupport::RecordingReports reports;
    auto bare = std::make_shared<LangModule>();  // never initialised: no text map
    // Setting null counts as loaded, so Get meets the missing map and reports it instead of trying
    // the bundle.
    bare->SetLangData(nullptr);
    EXPECT_EQ(bare->Get("k"), "k");
    auto map = std::make_unique<LangModule::LangMap>();
    // The key exists but its row is null. The lookup still returns the key, as for an unknown one,
    // but also reports an error that names the language asked for.
    map->emplace("null", nullptr);
    module->SetLangData(std::move(map));
    EXPECT_EQ(module->Get("null", E::KO), "null");
    const auto errors = reports.ClientErrors();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].errorId, 1003);
    EXPECT_EQ(errors[0].message, "多语言集合为空");
    EXPECT_EQ(errors[1].errorId, 1004);
    EXPECT_EQ(errors[1].message, "多语言配置为空，当前语种KO");
}

TEST_F(LangModuleTest, LazyLoadRetriedUntilTheBundleIsOpen) {
    EXPECT_EQ(module->Get("a"), "a");
    EXPECT_EQ(module->Get("a"), "a");
    // Even a failed load returns two elements, sprite name and atlas name, so indexing the result
    // works.
    EXPECT_EQ(module->GetImageData("a")[1], "");
    // One line for each of the three lookups: without a bundle the load is not marked as done and
    // is tried again every time.
    EXPECT_EQ(Errors(), std::vector<std::string>(3, "Lang:配置文件AB资源为null"));
    EXPECT_FALSE(module->isLangDataLoaded());
    // Both tables repeat an id with other values, to show that the first row is kept and the later
    // one is only reported.
    UseTables({{"LanguageConfig", R"([{"id":"a","zh_cn":"甲"},{"id":"b","en":"B"},{"id":"a","zh_cn":"乙"}])"},
               {"MLanguageImageConfig", R"([{"id":"logo","zh_cn":["s","atlas"]},{"id":"logo","zh_cn":["t","u"]}])"}});
    log.Clear();
    EXPECT_EQ(module->Get("a"), "甲");
    EXPECT_EQ(module->GetImageData("logo"), (std::vector<std::string>{"s", "atlas"}));
    EXPECT_EQ(module->GetImageData("logo", E::EN), (std::vector<std::string>{"", ""}));
    EXPECT_EQ(module->GetImageData("logo", static_cast<E>(-3)), (std::vector<std::string>{"", ""}));
    EXPECT_EQ(Errors(), (std::vector<std::string>{"表[语言表]中有相同键(a)", "表[多语言图片表]中有相同键(logo)"}));
    EXPECT_EQ(log.Count("Lang:设置多语言数据"), 2u);  // the text line and the image line's prefix
    // Loaded once: a bundle change is not read again.
    ConfigRead::configRes.reset();
    // Served from memory. With configRes empty, another load would have added a third error to the
    // two duplicates.
    EXPECT_EQ(module->Get("b", E::EN), "B");
    EXPECT_EQ(Errors().size(), 2u);
}

TEST_F(LangModuleTest, InjectedNullStopsTheLazyLoadAndAMissingTableCountsAsLoaded) {
    // The injected null marks the texts as loaded, so the next lookup stays silent where an
    // untouched module would log the missing bundle.
    module->SetLangData(nullptr);
    EXPECT_EQ(module->Get("a"), "a");
    EXPECT_TRUE(Errors().empty());
    // An open bundle without the image table finishes the load with empty data, unlike a missing
    // bundle, which leaves the flag unset for another try.
    UseTables({});
    EXPECT_EQ(module->GetImageData("x")[0], "");
    EXPECT_TRUE(module->isImageDataLoaded());
    // Init keeps the loaded flags; Shutdown empties the text map only.
    module->Init({});
    EXPECT_TRUE(module->isLangDataLoaded());
    EXPECT_TRUE(module->isImageDataLoaded());
}

TEST_F(LangModuleTest, RealTablesFromThePackedConfigBundle) {
    const std::filesystem::path tables = std::filesystem::path(GF_CONTENT_DIR) / "puzzle/assets/Data/Config";
    const std::string out = (root_.path() / "config.vantor3d").string();
    const std::string cmd = std::string(GF_PACK_PATH) + " --name data/config --prefix assets/data/config --out " +
                            out + " " + tables.string();
    // Stops here if the packer fails, as there would be no bundle worth loading; the command is
    // printed with the failure.
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    UseBundle(Engine::AssetBundle::LoadFromFile(out));
    EXPECT_EQ(module->Get("Level.Win"), "恭喜过关！\n点击继续");
    EXPECT_EQ(module->GetFormat("Level.Title", E::EN, {"7"}), "Level 7");
    EXPECT_EQ(module->GetImageData("Logo", E::KO), (std::vector<std::string>{"logo_ko", "LangAtlas"}));
    // Duplicate keys are logged as errors, so the game's own text and image tables must have none.
    EXPECT_TRUE(Errors().empty());
}

using WindowTest::LangCounter;

TEST_F(LangModuleTest, UsersChoice) {
    Locale(0);
    // Flags 1, 4 and 8 ship ZH_CN, EN and JA. KO, with flag 16, is left out for the refused choice
    // further down.
    module->SetLocalLangLibrary(Lib(1 | 4 | 8), E::EN);
    ASSERT_EQ(module->LangType(), E::EN);
    // Starts with no saved choice, so the 3 read later can only come from SetLangType(JA).
    Engine::PlayerPrefs::DeleteAll();
    auto ui = GameFrameEntry::GetModule<UIModule>();
    Engine::GameObject* canvas = Engine::GameObject::CreateWith<Engine::RectTransform>("UICanvas");
    ui->canvas = canvas;
    Engine::GameObject* hidden = Engine::GameObject::CreateWith<Engine::RectTransform>("hidden");
    hidden->transform()->SetParent(canvas->transform(), false);
    // An inactive child must be refreshed too, or it would show the old language once it is
    // activated.
    hidden->SetActive(false);
    auto* onCanvas = canvas->AddComponent<LangCounter>();
    auto* inactive = hidden->AddComponent<LangCounter>();
    auto* outside = Engine::GameObject::CreateWith<Engine::RectTransform>("outside")->AddComponent<LangCounter>();

    // The counters read 1 after this call and the next together, so choosing the current language
    // must refresh nothing.
    module->SetLangType(E::EN);  // the current language: nothing
    module->SetLangType(E::JA);
    EXPECT_EQ(module->LangType(), E::JA);
    EXPECT_EQ(LangModule::LangTypeStatic, E::JA);
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("ELangType", -1), 3);
    EXPECT_EQ(log.Count("主动设置语言=JA"), 1u);
    EXPECT_EQ(onCanvas->refreshes, 1);
    EXPECT_EQ(inactive->refreshes, 1);
    EXPECT_EQ(outside->refreshes, 0);
    // Outside the library: the default language, the app language, the saved value
    // and the texts stay.
    module->SetLangType(E::KO);
    // After a refused choice the two values differ: LangType() gives the default EN, while
    // LangTypeStatic and the saved value stay at JA. They cannot stand in for each other.
    EXPECT_EQ(module->LangType(), E::EN);
    EXPECT_EQ(LangModule::LangTypeStatic, E::JA);
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("ELangType", -1), 3);
    EXPECT_EQ(onCanvas->refreshes, 1);
    EXPECT_EQ(log.Count("当前选择的语言，本地没有相应的语言库，即将使用默认语言"), 1u);
}

}  // namespace
