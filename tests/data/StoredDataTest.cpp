// What the stores do with the folders and files they meet at start: linked data
// folders, oversized files, user ids that are not plain folder names.
#include <filesystem>
#include <string>

#include "serialization/files/FileCryptoHelper.h"
#include "serialization/files/FileManager.h"
#include "tests/data/DataFixture.h"

namespace {

namespace fs = std::filesystem;
using namespace GameFramework;
using Tools::FileManager;

// Covers stores meeting odd folders, files and user ids at start. Each test drives the real stores
// through process-wide state (login id, current game path, read bound), so the order of calls
// inside a test matters.
class StoredDataTest : public DataTest {
protected:
    void TearDown() override {
        // Static, so the 64 set by one test would otherwise still bound reads in later tests.
        FileManager::maxReadBytes = 0;
        DataTest::TearDown();
    }
};

TEST_F(StoredDataTest, LinkedDataFoldersAreNeverWrittenThrough) {
    const std::string outside = root_.str() + "/outside";
    fs::create_directories(outside);
    struct Case {
        std::string folder;  // the data folder replaced by a link
        std::function<void()> save;
        std::string file;
    };
    const Case cases[] = {
        {GamePath::Instance().UserDataPath(), [] {
             UserDataPrefs::SetInt("GF_CommonGold", 5);
             UserDataPrefs::OnSave();
         }, "UserData.txt"},
        {GamePath::Instance().MineGameDataPath() + "u7/", [] {
             // The id comes first: the path refresh after it picks up u7's folder.
             GlobalData::SetLoginUserID("u7");
             GamePath::Instance().ReshMineGameDataPath();
             (void)FileCryptoHelper::SaveModelFile("Level", "x", true);
         }, "Level.txt"},
    };
    UserDataPrefs::ResetForTests(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        fs::path folder(c.folder);
        // Drops only the trailing slash: ".../u7/" becomes ".../u7", the name the link itself must
        // take.
        folder = folder.parent_path();
        fs::remove_all(folder);
        fs::create_symlink(outside, folder);
        reports.ClearClientErrors();
        Engine::LogCapture log;
        c.save();
        // A write through the link would land here.
        EXPECT_FALSE(fs::exists(outside + "/" + c.file));
        EXPECT_EQ(reports.ClientErrors().size(), 1u);
        EXPECT_EQ(log.Count("a data folder is a symbolic link"), 1u);
    }
}

TEST_F(StoredDataTest, AFileBeyondTheReadBoundIsUnreadableAndKept) {
    FileManager::maxReadBytes = 64;
    // Well-formed JSON of 82 bytes, so only its size can make it unreadable; read normally, it
    // would give 999 gold.
    const std::string big = R"({"UserDataList":[{"Key":"GF_CommonGold","StrVar":null,"IntVar":999,"FloatVar":0}]})";
    ASSERT_GT(big.size(), 64u);
    TestSupport::WriteFile(userDataFile(), big);
    UserDataPrefs::OnInit();
    EXPECT_EQ(GlobalData::CommonGold(), 0);
    EXPECT_EQ(reports.ClientErrors().size(), 1u);
    EXPECT_EQ(TestSupport::ReadFile(userDataFile() + ".bad"), big);
    // Saving after the failed load must leave the kept copy as it was.
    UserDataPrefs::OnSave();
    EXPECT_EQ(TestSupport::ReadFile(userDataFile() + ".bad"), big);
}

TEST_F(StoredDataTest, AccountsThatAreNoPlainFolderNameKeepTheirDataApart) {
    UserDataPrefs::ResetForTests(true);
    // The two long ids share their first 65 characters, so cutting names at that length would
    // merge them.
    const std::string ids[] = {"a@b.com", std::string(65, 'x'), std::string(65, 'x') + "y", ""};
    for (const std::string& id : ids) {
        GlobalData::SetLoginUserID(id);
        GamePath::Instance().FindMineGamePath();
        ASSERT_TRUE(FileCryptoHelper::SaveModelFile("Level", "of " + id, true));
    }
    // Reads start only after every write; checking each id right after its own save would miss a
    // shared folder.
    for (const std::string& id : ids) {
        GlobalData::SetLoginUserID(id);
        GamePath::Instance().ReshMineGameDataPath();
        EXPECT_EQ(FileCryptoHelper::ReadModelFile("Level", true), "of " + id);
    }
}

}  // namespace
