/*
 * Checks which folders GamePath computes and creates inside the test's temporary tree, and what it
 * does with names that cannot serve as folder names. The game name set through AppSetting and the
 * login id set through GlobalData feed the GamePath singleton, which keeps its computed paths
 * until FindMineGamePath or ReshMineGameDataPath runs. The tests therefore set the names first,
 * then rebuild, then read. They compare the returned strings with the folders on disk and count
 * the log lines written on refusal.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/util/Utility.h"
#include "platform/Application.h"
#include "tests/core/settings/SettingsFixture.h"

using namespace GameFramework;
namespace fs = std::filesystem;

TEST_F(SettingsTest, BaseTreeUnderThePersistentFolder) {
    GamePath& gp = GamePath::Instance();
    const std::string root = persistentDir() + "/LocalFile/";
    EXPECT_EQ(gp.RootPath(), root);
    EXPECT_EQ(gp.LogPath(), root + "Log/");
    EXPECT_EQ(gp.UserDataPath(), root + "UserData/");
    EXPECT_EQ(gp.StreamingAssetsPath(), "jar:file://" + dataDir() + "!/assets");
    // Asking for the instance is enough to create these folders. The empty entry stands for the
    // root itself.
    for (const char* sub : {"", "Log/", "UserData/", "AssetsData/"}) EXPECT_TRUE(fs::is_directory(root + sub)) << sub;
    // Game paths stay empty until the game is found.
    EXPECT_EQ(gp.MineGameDataBasePath(), "");
    EXPECT_EQ(gp.MineGameDataPath(), "");
    EXPECT_EQ(gp.PatchMainfestPath(), "");
    EXPECT_EQ(gp.PatchAseetsPath(), "");
}

TEST_F(SettingsTest, BaseFolderOnOtherPlatformsIsTheDataFolderParent) {
    struct Case {
        Engine::RuntimePlatform platform;
        std::string data;
        std::string root;
        std::string streaming;
    } cases[] = {
        {Engine::RuntimePlatform::WindowsEditor, "/proj/Assets", "/proj/LocalFile/", "/proj/Assets/StreamingAssets"},
        {Engine::RuntimePlatform::LinuxPlayer, "/opt/game/Data", "/opt/game/LocalFile/", "/opt/game/Data/StreamingAssets"},
        {Engine::RuntimePlatform::IPhonePlayer, "/app/Data", persistentDir() + "/LocalFile/", "file:///app/Data/Raw"},
        {Engine::RuntimePlatform::WindowsPlayer, "/w/Data", "/w/LocalFile/", "file:///w/Data/StreamingAssets"},
    };
    for (const auto& c : cases) {
        // The paths are computed for the platform and data folder in force when the instance is
        // built, so the old instance is dropped before both change.
        GamePath::ResetForTests();
        Engine::Application::setPlatform(c.platform);
        // Point the data folder into the temp tree so folder creation stays inside it.
        const std::string data = root_.str() + c.data;
        Engine::Application::setDataPath(data);
        // The iPhone row's root already lies under the persistent folder and is taken as it is;
        // the other rows need the temporary root in front.
        std::string expectRoot = c.root.starts_with(persistentDir()) ? c.root : root_.str() + c.root;
        std::string expectStreaming = c.streaming;
        const size_t at = expectStreaming.find(c.data);
        expectStreaming.replace(at, c.data.size(), data);
        EXPECT_EQ(GamePath::Instance().RootPath(), expectRoot);
        EXPECT_EQ(GamePath::Instance().StreamingAssetsPath(), expectStreaming);
    }
}

TEST_F(SettingsTest, GameAndUserFolders) {
    AppSetting::SetMineGameName("G");
    GamePath& gp = GamePath::Instance();
    const std::string root = gp.RootPath();
    gp.FindMineGamePath();
    // Nobody is logged in yet, so the base path and the data path are the same folder.
    EXPECT_EQ(gp.MineGameDataBasePath(), root + "G/");
    EXPECT_EQ(gp.MineGameDataPath(), root + "G/");
    EXPECT_EQ(gp.PatchMainfestPath(), root + "AssetsData/G/");
    EXPECT_EQ(gp.PatchAseetsPath(), root + "AssetsData/G/Data/");
    for (const auto& p : {gp.MineGameDataPath(), gp.PatchMainfestPath(), gp.PatchAseetsPath()})
        EXPECT_TRUE(fs::is_directory(p)) << p;

    // A login shows in the paths only after the rebuild, which creates nothing.
    GlobalData::SetLoginUserID("U");
    EXPECT_EQ(gp.MineGameDataPath(), root + "G/");
    gp.ReshMineGameDataPath();
    EXPECT_EQ(gp.MineGameDataPath(), root + "G/U/");
    EXPECT_FALSE(fs::exists(root + "G/U/"));
    gp.FindMineGamePath();
    EXPECT_TRUE(fs::is_directory(root + "G/U/"));
}

TEST_F(SettingsTest, CreateUserFolder) {
    AppSetting::SetMineGameName("G");
    GamePath& gp = GamePath::Instance();
    Engine::LogCapture log;
    // An empty id is refused before anything is created: not even the game's folder appears.
    gp.CreateUserFolder("");
    EXPECT_EQ(log.Count("创建用户文件夹失败，用户ID为空"), 1u);
    EXPECT_FALSE(fs::exists(gp.RootPath() + "G/"));

    gp.CreateUserFolder("42");
    EXPECT_TRUE(fs::is_directory(gp.RootPath() + "G/42/"));
    EXPECT_EQ(gp.MineGameDataPath(), "");  // not changed

    gp.CreateUserFolder("../../escape");
    // This is where the raw id would lead: from the root's G/ folder, "../../escape" climbs two
    // levels and ends beside the root.
    EXPECT_FALSE(fs::exists(gp.RootPath() + "../escape"));
    // The capture spans all the calls above, so this is one error line in total.
    EXPECT_EQ(log.Lines(Engine::LogType::Error).size(), 1u);
}

TEST_F(SettingsTest, UnsafeNamesNeverFormPaths) {
    GamePath& gp = GamePath::Instance();
    AppSetting::SetMineGameName("../outside");
    Engine::LogCapture log;
    gp.FindMineGamePath();
    EXPECT_EQ(gp.MineGameDataBasePath(), "");
    // The root path ends in a slash, so the first parent_path only strips that slash and the
    // second reaches the folder that holds LocalFile.
    EXPECT_FALSE(fs::exists(fs::path(gp.RootPath()).parent_path().parent_path() / "outside"));

    EXPECT_EQ(log.Lines(Engine::LogType::Error).size(), 1u);
}

TEST_F(SettingsTest, EveryUserIdGetsAFolderOfItsOwn) {
    GamePath& gp = GamePath::Instance();
    AppSetting::SetMineGameName("G");
    const std::string longId(65, 'x');
    struct Case {
        std::string id;
        std::string folder;
        bool logged;
    };
    // Ids of plain characters, up to 64 of them, keep their own name. Others become "@" and the
    // hex of their bytes: ".." is 2e 2e, hence "@2e2e". As "@" itself forces the mapping, no id
    // that is kept as written can equal a mapped name.
    const Case cases[] = {
        {"u-1.A_b", "u-1.A_b", false},
        {std::string(64, 'x'), std::string(64, 'x'), false},
        {"a@b.com", "@6140622e636f6d", true},
        {"a/../../b", "@612f2e2e2f2e2e2f62", true},
        {"..", "@2e2e", true},
        {"用户", "@e794a8e688b7", true},
        // Too long for the hex of its bytes: the hex of their MD5.
        {longId, "@" + Utility::Verifier::GetMD5(reinterpret_cast<const uint8_t*>(longId.data()), longId.size()), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // A new capture for each row keeps the counts below to this id alone.
        Engine::LogCapture log;
        GlobalData::SetLoginUserID(c.id);
        gp.FindMineGamePath();
        EXPECT_EQ(gp.MineGameDataPath(), gp.RootPath() + "G/" + c.folder + "/");
        EXPECT_TRUE(fs::is_directory(gp.MineGameDataPath()));
        EXPECT_EQ(log.Lines(Engine::LogType::Error).size(), c.logged ? 1u : 0u);
        // The mapped name gives the id back: the line writes the id's length alone.
        EXPECT_EQ(log.Count("len=" + std::to_string(c.id.size())), c.logged ? 1u : 0u);
        for (const std::string& line : log.Lines(Engine::LogType::Error))
            EXPECT_EQ(line.find(c.folder), std::string::npos) << line;
    }
    // Distinct ids never share a folder, also an id that looks like a mapped name.
    EXPECT_NE(GamePath::UserFolderName("@2e2e"), GamePath::UserFolderName(".."));
    EXPECT_NE(GamePath::UserFolderName("a@b.com"), GamePath::UserFolderName("a@b.con"));
}

TEST_F(SettingsTest, XcodePathOffIos) {
    Engine::LogCapture log;
    // Off iOS the result is an empty string with a single warning.
    EXPECT_EQ(GamePath::GetXcodeIosPath(), "");
    ASSERT_EQ(log.Lines(Engine::LogType::Warning).size(), 1u);
    EXPECT_TRUE(log.Lines()[0].ends_with("]当前平台不是IOS，此方法返回null"));
}
