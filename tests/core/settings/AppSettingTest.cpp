/*
 * Checks how AppSetting derives paths, names and modes from the platform, the data folder and the
 * game name, and how ProjectSetting.json is verified and loaded. The settings are static and
 * partly remembered after the first read, so tests set their inputs before reading and reset the
 * state between cases that need a fresh first read. Loading runs as an engine routine and needs
 * frames to finish. Two plain tests cover helpers without any shared state: the path component
 * check and the platform folder names.
 */
#include <gtest/gtest.h>

#include "core/settings/PathComponent.h"
#include "core/util/Utility.h"
#include "platform/Application.h"
#include "platform/Engine.h"
#include "tests/core/settings/SettingsFixture.h"

using namespace GameFramework;

// The paths are built up as root, platform folder and, for streaming assets, game folder. With no
// remote address set, the bundle path and the streaming URL are the same as the streaming path.
TEST_F(SettingsTest, DerivedPathsOnAndroid) {
    AppSetting::SetMineGameName("puzzle");
    const std::string streaming = "jar:file://" + dataDir() + "!/assets";
    EXPECT_EQ(AppSetting::PlatformName(), "Android");
    EXPECT_EQ(AppSetting::DataPath(), dataDir() + "/");
    EXPECT_EQ(AppSetting::PersistentDataPath(), persistentDir() + "/Android/");
    EXPECT_EQ(AppSetting::PersistentDataURL(), "file:///" + persistentDir() + "/Android/");
    EXPECT_EQ(AppSetting::StreamingAssetsPath(), streaming + "/Android/puzzle/");
    EXPECT_EQ(AppSetting::ABStreamingAssetsPath(), AppSetting::StreamingAssetsPath());
    EXPECT_EQ(AppSetting::StreamingAssetsURL(), AppSetting::StreamingAssetsPath());
}

// The keyword map and the game name are consulted when the path is read: "puzzle" is replaced by
// its entry "p01", while "other" has no entry and is used as it stands.
TEST_F(SettingsTest, StreamingPathsFollowTheKeywordMapAndTheGameName) {
    AppSetting::SetMineGameName("puzzle");
    KeywordEncryption::KeywordTable["puzzle"] = "p01";
    EXPECT_TRUE(AppSetting::StreamingAssetsPath().ends_with("/Android/p01/"));
    AppSetting::SetMineGameName("other");
    EXPECT_TRUE(AppSetting::StreamingAssetsPath().ends_with("/Android/other/"));
}

// The remote address replaces only the root; platform and game folder are still appended. The
// folder stays "Android" although the release type is a WebGL one, because it comes from the
// runtime platform. Clearing the address brings the local path back.
TEST_F(SettingsTest, RemoteRootOnlyOnTheDouyinPlatformWithARemoteUrl) {
    AppSetting::SetMineGameName("puzzle");
    AppSetting::SetEPlatformType(EReleasePlatform::RPWebGL_DY);
    AppSetting::Webgl_dy_RemoteURL = "https://cdn.example/res";
    EXPECT_EQ(AppSetting::ABStreamingAssetsPath(), "https://cdn.example/res/Android/puzzle/");
    EXPECT_EQ(AppSetting::StreamingAssetsURL(), "https://cdn.example/res/Android/puzzle/");
    AppSetting::Webgl_dy_RemoteURL.clear();
    EXPECT_EQ(AppSetting::ABStreamingAssetsPath(), AppSetting::StreamingAssetsPath());
}

TEST_F(SettingsTest, ModeMessagesAreWrittenOnTheFirstReadOnly) {
    Engine::LogCapture log;
    // First read with the condition false: no message, ever.
    EXPECT_FALSE(AppSetting::IsDYResMode_Web());
    AppSetting::SetEPlatformType(EReleasePlatform::RPWebGL_DY);
    AppSetting::Webgl_dy_RemoteURL = "https://cdn.example";
    // The answer follows the current settings; only the message is tied to the first read, which
    // has already passed.
    EXPECT_TRUE(AppSetting::IsDYResMode_Web());
    EXPECT_EQ(log.Count("抖音Native模式，资源选择放在云存储"), 0u);

    // First read with the condition true: one message for many reads.
    EXPECT_TRUE(AppSetting::IsXYXNativeMode());
    EXPECT_TRUE(AppSetting::IsXYXNativeMode());
    EXPECT_EQ(log.Count("启动抖音Native模式,SDK接口将转入小游戏DYISDK"), 1u);

    // The environment test writes at every read.
    EXPECT_TRUE(AppSetting::IsXYXEnvironment());
    EXPECT_TRUE(AppSetting::IsXYXEnvironment());
    EXPECT_EQ(log.Count("当前环境：RPWebGL_DY"), 2u);
}

// The name is the second-last piece of the data path split at slashes, so for an installed package
// it is the folder that holds base.apk. A path without a slash has no such piece and is used
// whole.
TEST_F(SettingsTest, MineGameNameFallsBackToTheDataFolder) {
    struct Case {
        const char* dataPath;
        const char* expected;
    } cases[] = {
        {"/data/app/com.vantor.puzzle-1/base.apk", "com.vantor.puzzle-1"},
        {"base.apk", "base.apk"},  // one piece: the whole piece
        {"", ""},
        {"/x", ""},  // "", "x": the second-last piece is empty
    };
    for (const auto& c : cases) {
        // Needed for each case, since the name derived for the previous one would otherwise be
        // returned again.
        AppSetting::ResetForTests();
        Engine::Application::setDataPath(c.dataPath);
        EXPECT_EQ(AppSetting::MineGameName(), c.expected) << c.dataPath;
    }
    // The derived name is stored: a later change of the data folder does not move it.
    AppSetting::ResetForTests();
    Engine::Application::setDataPath("/a/b/c");
    EXPECT_EQ(AppSetting::MineGameName(), "b");
    Engine::Application::setDataPath("/x/y/z");
    // Deriving it anew would give "y".
    EXPECT_EQ(AppSetting::MineGameName(), "b");
}

// A refused name gives an empty path, not a shortened or repaired one, and each read logs one
// error: four names read once make four lines.
TEST_F(SettingsTest, UnsafeGameFolderIsRefused) {
    Engine::LogCapture log;
    for (const char* bad : {"../etc", "a/b", "..", "."}) {
        AppSetting::SetMineGameName(bad);
        EXPECT_EQ(AppSetting::StreamingAssetsPath(), "") << bad;
    }
    EXPECT_EQ(log.Lines(Engine::LogType::Error).size(), 4u);
}

// Dots are fine inside a name but not as the whole name, and the length limit lies at 64
// characters. The case with an embedded zero byte passes its length explicitly; built from the
// bare literal it would end at "a", which is accepted.
TEST(PathComponentTest, AcceptsOnlyOnePlainComponent) {
    struct Case {
        std::string name;
        bool ok;
    } cases[] = {
        {"puzzle", true}, {"com.vantor.puzzle-1", true}, {"A_b-9.x", true}, {std::string(64, 'a'), true},
        {std::string(65, 'a'), false}, {"", false}, {".", false}, {"..", false}, {"a/b", false},
        {"a\\b", false}, {std::string("a\0b", 3), false}, {"a b", false}, {"名字", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsSafePathComponent(c.name), c.ok) << c.name;
}

// The cases mark out the accepted ranges: defaultLang from 0 to 14, langLibrary from -1 to 32766
// but without 0.
TEST_F(SettingsTest, VerifyLangValueBoundaries) {
    struct Case {
        int defaultLang, langLibrary;
        bool ok;
        const char* message;
    } cases[] = {
        {0, -1, true, nullptr},       {14, 1, true, nullptr},
        {2, 32766, true, nullptr},    {15, 1, false, "DefaultLang格式错误"},
        {-1, 1, false, "DefaultLang格式错误"}, {0, 0, false, "LangLibrary格式错误0"},
        {0, 32767, false, "LangLibrary格式错误32767"}, {0, -2, false, "LangLibrary格式错误-2"},
    };
    for (const auto& c : cases) {
        // A new capture per case, so the line counts below cover this case alone.
        Engine::LogCapture log;
        ProjectSetting p;
        p.defaultLang = c.defaultLang;
        p.langLibrary = c.langLibrary;
        EXPECT_EQ(p.VerifyLangValue(), c.ok) << c.defaultLang << " " << c.langLibrary;
        if (c.ok) {
            // A successful check also copies the raw integers into the typed members; after a
            // failure DefaultLang still holds ZH_CN.
            EXPECT_EQ(static_cast<int>(p.DefaultLang), c.defaultLang);
            EXPECT_EQ(static_cast<int>(p.LangLibrary), c.langLibrary);
            EXPECT_TRUE(log.Lines().empty());
        } else {
            ASSERT_EQ(log.Lines().size(), 1u);
            EXPECT_TRUE(log.Lines()[0].ends_with(std::string("[GameTAG1:] </color>") + c.message)) << log.Lines()[0];
            EXPECT_EQ(p.DefaultLang, ELangType::ZH_CN);
        }
    }
}

TEST_F(SettingsTest, LoadProjectSettingReadsTheFileOnce) {
    // The member "x" is unknown and does not disturb the load.
    TestSupport::WriteFile(streamingDir() + "/ProjectSetting.json", R"({"langLibrary": 7, "defaultLang": 2, "x": 1})");
    Engine::StartRoutine(AppSetting::LoadProjectSetting());
    EXPECT_FALSE(AppSetting::projectSettingLoaded());  // the read completes in a later frame
    Engine::EngineLoop::RunUntil([] { return AppSetting::projectSettingLoaded(); }, 5);
    ASSERT_TRUE(AppSetting::PSetting);
    EXPECT_EQ(AppSetting::PSetting->langLibrary, 7);
    EXPECT_EQ(AppSetting::PSetting->defaultLang, 2);

    // A second start ends at once without reading again.
    TestSupport::WriteFile(streamingDir() + "/ProjectSetting.json", R"({"langLibrary": 1, "defaultLang": 0})");
    auto first = AppSetting::PSetting;
    auto c = Engine::StartRoutine(AppSetting::LoadProjectSetting());
    // The routine ended inside StartRoutine, without waiting for a frame.
    EXPECT_FALSE(c.running());
    // Gives a second read, if one had been started, time to finish and replace the object; the
    // pointer comparison would then fail.
    Engine::EngineLoop::RunFrames(3);
    EXPECT_EQ(AppSetting::PSetting, first);
}

// The loaded flag turns true after a failure as well, so waiting for it always ends here. It does
// not mean there is a setting: PSetting must be checked separately.
TEST_F(SettingsTest, LoadProjectSettingFailuresLeaveTheSettingUnset) {
    struct Case {
        const char* content;  // null: no file
        const char* warning;
    } cases[] = {
        {nullptr, "工程设置：Cannot connect to destination host"},
        {"not json", "工程设置：ProjectSetting.json is not a JSON object"},
        {R"({"defaultLang": 3})", nullptr},  // a missing member reads as 0
    };
    for (const auto& c : cases) {
        AppSetting::ResetForTests();
        // Removes the file of the previous case, which the case without a file would otherwise
        // read.
        std::filesystem::remove(streamingDir() + "/ProjectSetting.json");
        if (c.content) TestSupport::WriteFile(streamingDir() + "/ProjectSetting.json", c.content);
        Engine::LogCapture log;
        Engine::StartRoutine(AppSetting::LoadProjectSetting());
        Engine::EngineLoop::RunUntil([] { return AppSetting::projectSettingLoaded(); }, 5);
        if (c.warning) {
            EXPECT_FALSE(AppSetting::PSetting);
            auto warnings = log.Lines(Engine::LogType::Warning);
            ASSERT_EQ(warnings.size(), 1u);
            EXPECT_TRUE(TestSupport::Body(warnings[0]).starts_with(c.warning)) << warnings[0];
        } else {
            ASSERT_TRUE(AppSetting::PSetting);
            EXPECT_EQ(AppSetting::PSetting->langLibrary, 0);
            EXPECT_EQ(AppSetting::PSetting->defaultLang, 3);
        }
    }
}

// The culture is applied again after the player type changes: "en-US" before, an empty name for
// the mini-game player.
TEST_F(SettingsTest, CultureFollowsThePlayer) {
    AppSetting::SetCultureBasedOnSetting();
    EXPECT_EQ(AppSetting::CultureName(), "en-US");
    AppSetting::SetIsMiniGamePlayer(true);
    AppSetting::SetCultureBasedOnSetting();
    EXPECT_EQ(AppSetting::CultureName(), "");
}

// Null is the answer for platforms without a folder of their own, here both editors and the Linux
// player. The mini-game player shares the WebGL folder.
TEST(PlatformNameTest, FolderNamesByPlatform) {
    using Engine::RuntimePlatform;
    struct Case {
        RuntimePlatform p;
        const char* name;
    } cases[] = {
        {RuntimePlatform::Android, "Android"}, {RuntimePlatform::IPhonePlayer, "iOS"},
        {RuntimePlatform::WebGLPlayer, "WebGL"}, {RuntimePlatform::WeixinMiniGamePlayer, "WebGL"},
        {RuntimePlatform::OSXPlayer, "OSX"}, {RuntimePlatform::WindowsPlayer, "Windows"},
        {RuntimePlatform::WindowsEditor, nullptr}, {RuntimePlatform::OSXEditor, nullptr},
        {RuntimePlatform::LinuxPlayer, nullptr},
    };
    for (const auto& c : cases) {
        const char* got = Utility::GetPlatformFolderName(c.p);
        if (c.name)
            EXPECT_STREQ(got, c.name);
        else
            EXPECT_EQ(got, nullptr);
    }
}

// The null folder name turns into an empty string and the separators stay, which is why the path
// ends in two slashes.
TEST_F(SettingsTest, UnknownPlatformLeavesAnEmptyPiece) {
    Engine::Application::setPlatform(Engine::RuntimePlatform::LinuxPlayer);
    AppSetting::SetMineGameName("puzzle");
    EXPECT_EQ(AppSetting::PlatformName(), "");
    EXPECT_EQ(AppSetting::PersistentDataPath(), persistentDir() + "//");
}
