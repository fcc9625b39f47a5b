// The preference store: typed values, the file it persists to and the quit save.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/PlayerPrefs.h"
#include "tests/platform/PlatformTestUtil.h"
#include "tests/support/FileFaults.h"

using namespace Engine;
using namespace PlatformTest;

namespace {

class PlayerPrefsTest : public PlatformFixture {};

TEST_F(PlayerPrefsTest, PersistToAFileAndReload) {
    EXPECT_FALSE(PlayerPrefs::HasKey("level"));
    EXPECT_EQ(PlayerPrefs::GetInt("level", 3), 3);
    // None of these values reaches the disk until Save; the text value carries quotes and a line
    // break so that the file's escaping is tested on the way out and back.
    PlayerPrefs::SetInt("level", 12);
    PlayerPrefs::SetInt("negative", -5);
    PlayerPrefs::SetFloat("volume", 0.75f);
    PlayerPrefs::SetString("name", "Ada \"the\" player\n");
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 12);
    EXPECT_EQ(PlayerPrefs::GetFloat("level", -1.0f), -1.0f);  // wrong kind: default
    EXPECT_EQ(PlayerPrefs::FilePath(), persistentDir() + "/prefs.json");
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_TRUE(std::filesystem::exists(PlayerPrefs::FilePath()));

    // Set after the save, so it exists in memory alone; Reload drops it, which shows that the
    // values checked next come from the file.
    PlayerPrefs::SetInt("unsaved", 1);
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 12);
    EXPECT_EQ(PlayerPrefs::GetInt("negative"), -5);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("volume"), 0.75f);
    EXPECT_EQ(PlayerPrefs::GetString("name"), "Ada \"the\" player\n");
    EXPECT_FALSE(PlayerPrefs::HasKey("unsaved"));

    PlayerPrefs::DeleteKey("level");
    EXPECT_FALSE(PlayerPrefs::HasKey("level"));
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("volume"));
    // The deletions change the store in memory, so this save is what empties the file; without it
    // Reload would bring "name" back.
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Reload();
    EXPECT_FALSE(PlayerPrefs::HasKey("name"));
}

TEST_F(PlayerPrefsTest, AreWrittenOnQuit) {
    PlayerPrefs::SetString("k", "v");
    // The test makes no Save call of its own, so "v" can survive the Reload only if quitting wrote
    // it.
    EngineLoop::ApplicationQuit();
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetString("k"), "v");
}

TEST_F(PlayerPrefsTest, WithoutAFolderAreNotWritten) {
    Application::setPersistentDataPath("");
    PlayerPrefs::Reload();
    PlayerPrefs::SetInt("k", 1);
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_EQ(PlayerPrefs::GetInt("k"), 1);  // still in memory
}

TEST_F(PlayerPrefsTest, AnUnparseableFileIsKeptAsideAndNeverReplaced) {
    TestSupport::WriteFile(PlayerPrefs::FilePath(), "{not json");
    PlayerPrefs::Reload();
    // Reload does not read the file itself: the warning is caught by a capture opened after it, so
    // the parse happens in the HasKey call below.
    LogCapture log;
    EXPECT_FALSE(PlayerPrefs::HasKey("x"));
    EXPECT_EQ(log.Lines(LogType::Warning).size(), 1u);
    EXPECT_EQ(TestSupport::ReadFile(PlayerPrefs::FilePath() + ".bad"), "{not json");

    // The broken file has moved to the ".bad" name, which frees the normal path, so saving works
    // again and leaves the copy as it was.
    PlayerPrefs::SetInt("x", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(TestSupport::ReadFile(PlayerPrefs::FilePath() + ".bad"), "{not json");
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("x"), 1);
}

TEST_F(PlayerPrefsTest, AFileThatCanNeitherBeReadNorMovedIsNotReplacedInThisRun) {
    PlayerPrefs::SetInt("coins", 999);
    ASSERT_TRUE(PlayerPrefs::Save());
    const std::string saved = TestSupport::ReadFile(PlayerPrefs::FilePath());
    // Forgets the values in memory, so that the next access has to read the file while the faults
    // below are active.
    PlayerPrefs::Reload();
    {
        TestSupport::ScopedFileFault readFault(FileIO::Op::Read, EIO, "prefs.json");
        // With the read failing the contents are unknown, and with the rename failing they cannot
        // be put aside, so the file on disk is the sole copy of coins = 999.
        TestSupport::ScopedFileFault moveFault(FileIO::Op::Rename, EIO, "prefs.json");
        LogCapture log;
        EXPECT_FALSE(PlayerPrefs::HasKey("coins"));
        EXPECT_EQ(log.Lines(LogType::Error).size(), 1u);
    }
    PlayerPrefs::SetInt("coins", 0);
    // Both faults have ended with their scope, so this refusal comes from the store remembering
    // the failed load, not from a failing disk.
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_EQ(TestSupport::ReadFile(PlayerPrefs::FilePath()), saved);

    PlayerPrefs::Reload();  // the next run reads it again
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 999);
}

}  // namespace
