// The file-store facade on a real file system.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>

#include "ads_analytics/ReportManager.h"
#include "core/settings/FrameworkSettings.h"
#include "core/util/Encoding.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/PlayerPrefs.h"
#include "sdk/SDKToolManager.h"
#include "serialization/files/FileManager.h"
#include "serialization/files/FilePathHelper.h"
#include "tests/support/FileFaults.h"
#include "tests/support/FrameworkTest.h"

namespace fs = std::filesystem;
using namespace GameFramework;
using GameFramework::Tools::FileManager;
using Bytes = std::vector<uint8_t>;

namespace {

// Runs the file-store functions against a folder of their own on a real disk. Most tests write
// with one side, FileManager or the plain TestSupport helpers, and check with the other, so a
// fault shared by a save and its read can't hide. Failures come from a file or folder put in the
// way, an injected write error or a tiny file system. Toasts, client reports and log lines then
// show how each kind of failure is told. StoredFiles adds a folder outside the store whose file
// must survive planted links.
class FileStore : public TestSupport::FrameworkTest {
protected:
    // The base class goes first, because root_ comes from it. `dir` ends with a slash, so names
    // are appended directly. Its folder isn't made here: the saves create the folders they need.
    void SetUp() override {
        FrameworkTest::SetUp();
        dir = root_.str() + "/files/";
        StartSdkLayer();
    }
    // One instance for the whole process, so its state can outlive a test; the tests that change
    // its static values must put them back.
    FileManager& fm = FileManager::Instance();
    std::string dir;
};

TEST_F(FileStore, MissingFilesReadAsEmpty) {
    EXPECT_EQ(fm.ReadFileText(dir + "none.txt", true), "");
    // No value here, where ReadFileText gives an empty string: with bytes, a caller can tell a
    // missing file from an empty one.
    EXPECT_FALSE(FileManager::ReadFileBytes(dir + "none.txt"));
    EXPECT_FALSE(fm.ReadAllLines(dir + "none.txt"));
    // A missing file has size 0, the same as an empty one.
    EXPECT_EQ(fm.GetFileSize(dir + "none.txt"), 0);
    EXPECT_FALSE(fm.GetAllFiles(dir + "nofolder", ""));
    // GetSubFiles gives an empty list for a missing folder, while GetAllFiles and GetSubFolders
    // give no value at all. Callers must check those two before using the result.
    EXPECT_TRUE(fm.GetSubFiles(dir + "nofolder", "txt").empty());
    EXPECT_FALSE(fm.GetSubFolders(dir + "nofolder"));
}

TEST_F(FileStore, WholeTextWritesAndTheByteOrderMark) {
    ASSERT_TRUE(fm.SaveFile(dir + "a/plain.txt", "héllo", true));
    // With false the three mark bytes EF BB BF come first, with true the text stands alone. The
    // read below drops the mark again.
    ASSERT_TRUE(fm.SaveFile(dir + "a/bom.txt", "héllo", false));
    EXPECT_EQ(TestSupport::ReadFile(dir + "a/plain.txt"), "héllo");
    EXPECT_EQ(TestSupport::ReadFile(dir + "a/bom.txt"), "\xEF\xBB\xBFhéllo");
    EXPECT_EQ(fm.ReadFileText(dir + "a/plain.txt", true), "héllo");
    EXPECT_EQ(fm.ReadFileText(dir + "a/bom.txt", false), "héllo");

    fm.SaveFileByCode(dir + "u16.txt", "hé", Encoding::Unicode());
    // The length 6 is given because the text holds zero bytes: the mark FF FE, then 68 00 for "h"
    // and E9 00 for "é".
    EXPECT_EQ(TestSupport::ReadFile(dir + "u16.txt"), std::string("\xFF\xFEh\0\xE9\0", 6));
    // The mark in the file settles the encoding; the caller doesn't name it.
    EXPECT_EQ(fm.ReadFileText(dir + "u16.txt", true), "hé");
    fm.SaveFileByCode(dir + "u8.txt", "x", Encoding::UTF8());
    EXPECT_EQ(TestSupport::ReadFile(dir + "u8.txt"), "\xEF\xBB\xBFx");
    TestSupport::WriteFile(dir + "u16be.txt", std::string("\xFE\xFF\0h", 4));
    EXPECT_EQ(fm.ReadFileText(dir + "u16be.txt", true), "h");
    // The UTF-32 mark FF FE 00 00 starts with the UTF-16 mark FF FE. The longer one must be tried
    // first, or this file would read as UTF-16 with zero characters in it.
    TestSupport::WriteFile(dir + "u32.txt", std::string("\xFF\xFE\0\0h\0\0\0", 8));
    EXPECT_EQ(fm.ReadFileText(dir + "u32.txt", true), "h");
}

TEST_F(FileStore, LinesAndBytes) {
    fm.SaveLine(dir + "l.txt", "one");
    // SaveLine appends, so the first line stays.
    fm.SaveLine(dir + "l.txt", "two");
    EXPECT_EQ(TestSupport::ReadFile(dir + "l.txt"), "one\ntwo\n");
    fm.SaveAllLines(dir + "m.txt", {"a", "b"});
    // The last line gets its line end too.
    EXPECT_EQ(TestSupport::ReadFile(dir + "m.txt"), "a\nb\n");
    // All three kinds of line end. "\r\n" counts as one break, so no empty line appears between
    // "a" and "b", and "d" counts although nothing ends it.
    TestSupport::WriteFile(dir + "mixed.txt", "a\r\nb\rc\nd");
    EXPECT_EQ(*fm.ReadAllLines(dir + "mixed.txt"), (std::vector<std::string>{"a", "b", "c", "d"}));
    ASSERT_TRUE(FileManager::SaveFileBytes(dir + "b.bin", Bytes{1, 2, 3}));
    EXPECT_EQ(*FileManager::ReadFileBytes(dir + "b.bin"), (Bytes{1, 2, 3}));
    EXPECT_EQ(fm.GetFileSize(dir + "b.bin"), 3);
}

TEST_F(FileStore, FolderPreparation) {
    // A regular file where the folder should be: deleted only with the flag set.
    TestSupport::WriteFile(dir + "blocker", "x");
    // Without the flag the blocking file stays and the caller gets the error.
    EXPECT_THROW(FileManager::CheckFileSavePath(dir + "blocker/f.txt", false), fs::filesystem_error);
    FileManager::CheckFileSavePath(dir + "blocker/f.txt", true);
    EXPECT_TRUE(fs::is_directory(dir + "blocker"));
    // The target itself is never deleted by the preparation.
    TestSupport::WriteFile(dir + "keep/f.txt", "old");
    // The flag allows deleting what blocks the folder, not the file about to be saved.
    FileManager::CheckFileSavePath(dir + "keep/f.txt", true);
    EXPECT_EQ(TestSupport::ReadFile(dir + "keep/f.txt"), "old");
}

TEST_F(FileStore, SaveFailuresShowOneToastPerThreeSecondsOfGameTime) {
    // A path below a regular file cannot be written, for root too.
    TestSupport::WriteFile(dir + "file", "x");
    const std::string bad = dir + "file/sub/x.txt";
    Engine::EngineLoop::RunFrames(6);  // the clock must be past the initial 0
    EXPECT_FALSE(fm.SaveFile(bad, "t", true));
    // The second failure comes within the same three seconds, so the two kinds of save share one
    // toast.
    EXPECT_FALSE(FileManager::SaveFileBytes(bad, Bytes{1}));
    EXPECT_EQ(toasts.shown(), (std::vector<std::string>{"GF.SaveDataError"}));
    // Enough frames for the quiet time to pass, so the next failure shows again.
    Engine::EngineLoop::RunFrames(200);  // > 3 s of game time
    EXPECT_FALSE(fm.SaveFile(bad, "t", true));
    EXPECT_EQ(toasts.shown().size(), 2u);
    // A full disk is an input/output error too.
    {
        // Makes writes fail with "no space left" until the end of this block.
        TestSupport::ScopedFileFault full(Engine::FileIO::Op::Write, ENOSPC);
        // The clock must move on before the failure, or its toast would be held back and the count
        // of 3 below would be wrong.
        Engine::EngineLoop::RunFrames(200);
        EXPECT_FALSE(fm.SaveFile(dir + "full.txt", "t", true));
        // One failed write ends the save; it isn't tried again.
        EXPECT_EQ(full.injected(), 1);
    }
    EXPECT_EQ(toasts.shown().size(), 3u);
    // A folder in the file's place is an access error, which reaches the caller.
    fs::create_directories(dir + "isdir");
    // Here the caller gets an exception in place of a false result and a toast, so SaveFile can
    // raise as well as fail.
    EXPECT_THROW((void)fm.SaveFile(dir + "isdir", "t", true), fs::filesystem_error);
    // None of these saves sends a client report. SaveFileAtomic, tested below, does the opposite:
    // a report and no toast.
    EXPECT_TRUE(reports.ClientErrors().empty());
}

TEST_F(FileStore, AtomicSaveReplacesAndLeavesNoTemporaryFile) {
    const std::string path = dir + "Level.txt";
    ASSERT_TRUE(FileManager::SaveFileAtomic(path, Bytes{'o', 'l', 'd'}));
    // The second save finds the target in place and must replace it whole.
    ASSERT_TRUE(FileManager::SaveFileAtomic(path, Bytes{'n', 'e', 'w', '!'}));
    EXPECT_EQ(TestSupport::ReadFile(path), "new!");
    // The new content goes to this name first; after a good save nothing may be left there.
    EXPECT_FALSE(fs::exists(path + ".temp"));
    EXPECT_TRUE(reports.ClientErrors().empty());
}

TEST_F(FileStore, FailedAtomicSaveKeepsTheTargetAndReports1005) {
    fs::create_directories(dir + "target.txt");  // a folder where the file should go
    TestSupport::WriteFile(dir + "plain", "x");
    // The last argument limits the fault to the path with "full.txt", so the other two rows fail
    // for reasons of their own.
    TestSupport::ScopedFileFault full(Engine::FileIO::Op::Write, ENOSPC, "full.txt");
    // Written while the fault is already active. This helper must not go through the failing write
    // operation, or "old" would never reach the disk.
    TestSupport::WriteFile(dir + "full.txt", "old");
    const Bytes data{'n', 'e', 'w'};
    struct Case {
        std::string path;
        std::string exceptionName;
    };
    // A folder at the target, a regular file where a parent folder is needed, and a full disk. All
    // three are expected to end in the same report.
    const Case cases[] = {{dir + "target.txt", "filesystem_error"},
                          {dir + "plain/under/f.txt", "filesystem_error"},
                          {dir + "full.txt", "filesystem_error"}};
    for (const Case& c : cases) {
        Engine::LogCapture capture;
        // Each pass asserts exactly one report, so those of the pass before must go.
        reports.ClearClientErrors();
        EXPECT_FALSE(FileManager::SaveFileAtomic(c.path, data)) << c.path;
        ASSERT_EQ(reports.ClientErrors().size(), 1u);
        const auto r = reports.ClientErrors()[0];
        EXPECT_EQ(r.eventName, "vantor_error");
        EXPECT_EQ(r.errorId, 1005);
        // The report names both paths, the target and its ".temp" neighbour.
        EXPECT_EQ(r.message, "path=" + c.path + "  tempFilePath=" + c.path + ".temp exceptionName=" + c.exceptionName);
        EXPECT_EQ(capture.Count("存储数据发生异常："), 1u);
        std::error_code ec;
        // Looks at the name itself without following a link. The error code form keeps the row
        // whose parent is a regular file from raising.
        EXPECT_FALSE(fs::exists(fs::symlink_status(c.path + ".temp", ec))) << c.path;
    }
    // The failed write went to the temporary file, so the old text is still whole.
    EXPECT_EQ(TestSupport::ReadFile(dir + "full.txt"), "old");
    EXPECT_TRUE(fs::is_directory(dir + "target.txt"));
    // Null data is refused with false. The call stands after the loop, outside its count of
    // reports.
    EXPECT_FALSE(FileManager::SaveFileAtomic(dir + "n.txt", nullptr));
    EXPECT_TRUE(toasts.shown().empty());
}

TEST_F(FileStore, AtomicSaveOnAFullFileSystem) {
    // A tiny tmpfs, when this machine lets us mount one.
    const std::string mnt = root_.str() + "/tiny";
    fs::create_directories(mnt);
    // Mounting usually needs root rights, so elsewhere the test is skipped, not failed.
    if (::mount("tmpfs", mnt.c_str(), "tmpfs", 0, "size=64k") != 0) GTEST_SKIP() << "cannot mount a tmpfs here";
    const std::string path = mnt + "/model.txt";
    EXPECT_TRUE(FileManager::SaveFileAtomic(path, Bytes(1000, 'a')));
    // 200000 bytes can't fit in 64 KiB, while the first 1000 did. The write fails for real,
    // without an injected error.
    EXPECT_FALSE(FileManager::SaveFileAtomic(path, Bytes(200000, 'b')));
    EXPECT_EQ(TestSupport::ReadFile(path), std::string(1000, 'a'));
    // A leftover part would go on filling the small disk.
    EXPECT_FALSE(fs::exists(path + ".temp"));
    EXPECT_EQ(reports.ClientErrors().size(), 1u);
    ::umount(mnt.c_str());
}

TEST_F(FileStore, DeletesKeepOrRemoveTheFolderAndNeverFollowLinks) {
    const std::string outside = root_.str() + "/outside/";
    TestSupport::WriteFile(outside + "precious.txt", "keep");
    // Builds a tree with the awkward cases: nested folders, a link to an outside folder, a link to
    // an outside file and a file without write permission.
    auto fill = [&](const std::string& f) {
        TestSupport::WriteFile(f + "a.txt", "a");
        TestSupport::WriteFile(f + "sub/b.txt", "b");
        TestSupport::WriteFile(f + "sub/deeper/c.txt", "c");
        fs::create_directory_symlink(outside, f + "sub/link");
        fs::create_symlink(outside + "precious.txt", f + "filelink");
        // Deleting a file needs rights on its folder, not on the file, so a read-only file must
        // not stop the delete.
        fs::permissions(f + "a.txt", fs::perms::owner_read);
    };
    fill(dir + "x/");
    // DeletDir empties the folder and keeps it; DelDir and DelFolder below remove the folder as
    // well.
    EXPECT_TRUE(FileManager::DeletDir(dir + "x"));
    EXPECT_TRUE(fs::is_directory(dir + "x"));
    EXPECT_TRUE(fs::is_empty(dir + "x"));
    fill(dir + "y/");
    fm.DelDir(dir + "y");
    EXPECT_FALSE(fs::exists(dir + "y"));
    fill(dir + "z/");
    fm.DelFolder(dir + "z");
    EXPECT_FALSE(fs::exists(dir + "z"));
    // A link given as the folder itself: only the link goes.
    fs::create_directory_symlink(outside, dir + "toplink");
    fm.DelDir(dir + "toplink");
    // fs::exists on the plain path would follow the link and could tell of the target;
    // symlink_status asks about the link itself.
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir + "toplink")));
    // Planted again, because DelDir has just removed it.
    fs::create_directory_symlink(outside, dir + "toplink");
    fm.DelFolder(dir + "toplink");
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir + "toplink")));
    // Checked after all the deletes, so following a link in any of them would show here.
    EXPECT_EQ(TestSupport::ReadFile(outside + "precious.txt"), "keep");
    // A missing folder counts as success: there is nothing left to delete.
    EXPECT_TRUE(FileManager::DeletDir(dir + "missing"));
}

TEST_F(FileStore, RemoveEmptyDirectory) {
    fs::create_directories(dir + "t/a/b");
    fs::create_directories(dir + "t/c");
    // The folders hold only folders, so removing from the innermost outwards takes the whole tree:
    // "b", then "a", and "t" once "c" is gone too.
    EXPECT_TRUE(fm.RemoveEmptyDirectory(dir + "t"));
    EXPECT_FALSE(fs::exists(dir + "t"));
    fs::create_directories(dir + "u/a/b");
    fs::create_directories(dir + "u/empty/x");
    TestSupport::WriteFile(dir + "u/a/b/f.txt", "f");
    // False means that something remains. The file keeps "a/b" and its parents, but the empty
    // branch beside them is still removed.
    EXPECT_FALSE(fm.RemoveEmptyDirectory(dir + "u"));
    EXPECT_TRUE(fs::exists(dir + "u/a/b/f.txt"));
    EXPECT_FALSE(fs::exists(dir + "u/empty"));
    EXPECT_FALSE(fm.RemoveEmptyDirectory(dir + "missing"));
    // An empty path is a caller's mistake and raises, while a missing folder only gives false.
    EXPECT_THROW((void)fm.RemoveEmptyDirectory(""), std::invalid_argument);
}

TEST_F(FileStore, CopyMoveAndMoveFolder) {
    TestSupport::WriteFile(dir + "s.txt", "s");
    // The folder "c" doesn't exist yet; the copy makes it.
    fm.CopyFile(dir + "s.txt", dir + "c/d.txt");
    EXPECT_EQ(TestSupport::ReadFile(dir + "c/d.txt"), "s");
    // A missing source is passed over quietly: no error and no empty target.
    fm.CopyFile(dir + "nothing.txt", dir + "c/e.txt");
    EXPECT_FALSE(fs::exists(dir + "c/e.txt"));
    TestSupport::WriteFile(dir + "m.txt", "new");
    // The target exists from the copy above and is replaced.
    fm.MoveFile(dir + "m.txt", dir + "c/d.txt");
    EXPECT_EQ(TestSupport::ReadFile(dir + "c/d.txt"), "new");
    EXPECT_FALSE(fs::exists(dir + "m.txt"));

    TestSupport::WriteFile(dir + "src/f.txt", "f");
    TestSupport::WriteFile(dir + "full/g.txt", "g");
    // A target folder with content is refused, and the source must still be complete afterwards.
    EXPECT_THROW(fm.MoveFolder(dir + "src", dir + "full"), fs::filesystem_error);
    EXPECT_TRUE(fs::exists(dir + "src/f.txt"));
    // The parent "new" is made by the move.
    fm.MoveFolder(dir + "src", dir + "new/place");
    EXPECT_EQ(TestSupport::ReadFile(dir + "new/place/f.txt"), "f");
}

TEST_F(FileStore, Walks) {
    TestSupport::WriteFile(dir + "w/a.png", "");
    TestSupport::WriteFile(dir + "w/b.PNG", "");
    TestSupport::WriteFile(dir + "w/c.txt", "");
    TestSupport::WriteFile(dir + "w/sub/d.png", "");
    // A folder listing has no fixed order, so the results are sorted before comparing.
    auto sorted = [](std::vector<std::string> v) {
        std::sort(v.begin(), v.end());
        return v;
    };
    const std::string w = dir + "w";
    // Here the case of the extension doesn't count, and subfolders are searched.
    EXPECT_EQ(sorted(*fm.GetAllFiles(w, "PNG")), (std::vector<std::string>{w + "/a.png", w + "/b.PNG", w + "/sub/d.png"}));
    EXPECT_EQ(fm.GetAllFiles(w, "")->size(), 4u);
    // Here case does count: "png" leaves out a.png and d.png but keeps b.PNG.
    EXPECT_EQ(sorted(*fm.GetAllFilesExcept(w, "png")), (std::vector<std::string>{w + "/b.PNG", w + "/c.txt"}));
    std::vector<std::string> exts{"PNG"};
    // The list is changed in place: "PNG" becomes "png" in the caller's own vector. The walk then
    // matches both spellings.
    EXPECT_EQ(fm.GetAllFilesIncludeList(w, exts).size(), 3u);
    EXPECT_EQ(exts, (std::vector<std::string>{"png"}));
    // Uses the list lowered by the call above and still leaves out b.PNG, so unlike
    // GetAllFilesExcept this form ignores case.
    EXPECT_EQ(fm.GetAllFilesExceptList(w, exts), (std::vector<std::string>{w + "/c.txt"}));
    EXPECT_THROW(fm.GetAllFilesIncludeList(dir + "missing", exts), fs::filesystem_error);
    // Neither b.PNG nor sub/d.png is found: case counts, and subfolders aren't searched.
    EXPECT_EQ(fm.GetSubFiles(w, "png"), (std::vector<std::string>{w + "/a.png"}));
    EXPECT_EQ(fm.GetSubFilesExcept(w, "png").size(), 2u);
    EXPECT_EQ(*fm.GetSubFolders(w), (std::vector<std::string>{w + "/sub"}));
    // The walk's own files come before those of its subfolders.
    const auto all = *fm.GetAllFiles(w, "");
    EXPECT_EQ(all.back(), w + "/sub/d.png");
}

TEST_F(FileStore, MiniGameStorageNeedsTheOtherPlatformSdk) {
    Engine::LogCapture capture;
    EXPECT_ANY_THROW(fm.SaveWebGLFile("k", "secret value"));
    EXPECT_ANY_THROW(fm.ReadWebGLFile("k"));
    // The value must stay out of the log even though the call fails; only its length of 12
    // characters is written.
    EXPECT_FALSE(capture.Contains("secret value"));
    EXPECT_TRUE(capture.Contains("调用小游戏存储数据：key[k] value[len=12]"));
}

TEST(FilePathHelper, PartsOfPaths) {
    struct Case {
        const char* path;
        // No value when the path has no folder part or ends with a slash. A name without a dot,
        // such as "README", is given back as its own extension.
        std::optional<std::string> ext, name;
    };
    const Case cases[] = {
        {"/data/x/README", "README", "README"},
        {"/data/a.tar.gz", "gz", "a.tar.gz"},
        {"/data/v1.2/file", "file", "file"},  // dots of a folder do not count
        {"C:\\dir\\a.b\\c.txt", "txt", "c.txt"},
        {"dir/sub/file.txt", "txt", "file.txt"},
        {"C:\\dir\\file.ab", "ab", "file.ab"},
        {"file.txt", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
        {"/dir/", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FilePathHelper::GetExName(c.path), c.ext) << c.path;
        EXPECT_EQ(FilePathHelper::GetFileName(c.path), c.name) << c.path;
    }
    // Takes both the folders and the extension off, with backslashes as separators.
    EXPECT_EQ(FilePathHelper::GetTableName("C:\\cfg\\Level.bytes"), "Level");
    EXPECT_EQ(FilePathHelper::GetPackName("C:\\cfg\\bundle"), "bundle");
    // A name with an extension is no pack name, so there is no value.
    EXPECT_EQ(FilePathHelper::GetPackName("C:\\cfg\\bundle.ab"), std::nullopt);
    // Cuts at the first dot, whereas GetExName takes what follows the last one.
    EXPECT_EQ(FilePathHelper::RemoveExName("name.part.txt"), "name");
    EXPECT_EQ(FilePathHelper::RemoveExName("noext"), "noext");
    EXPECT_EQ(FilePathHelper::RemoveExName(""), std::nullopt);
}

}  // namespace

namespace {

// FileStore plus a file outside the store, "victim", that the planted links point to. If its text
// changes, a write went through a link.
class StoredFiles : public FileStore {
protected:
    // FileStore::SetUp goes first, as it sets `dir`. The folder is made here because the tests
    // plant links in it directly, before any save could create it.
    void SetUp() override {
        FileStore::SetUp();
        outside = root_.str() + "/outside/";
        fs::create_directories(outside);
        fs::create_directories(dir);
        TestSupport::WriteFile(outside + "victim", "victim");
    }
    std::string outside;
};

TEST_F(StoredFiles, WritesNeverGoThroughPlantedLinks) {
    const std::string target = dir + "Level.txt";
    struct Case {
        std::string link;  // where the link is planted
        std::function<bool()> save;
    };
    // Each kind of save gets a link at the name it writes first: the ".temp" neighbour for the
    // first two and for the preferences, the target itself for SaveFileBytes.
    const Case cases[] = {
        {target + ".temp", [&] { return FileManager::SaveFileAtomic(target, Bytes{'n'}); }},
        {target + ".temp", [&] { return fm.SaveFile(target, "n", true); }},
        {target, [&] { return FileManager::SaveFileBytes(target, Bytes{'n'}); }},
        {Engine::PlayerPrefs::FilePath() + ".temp", [] { return Engine::PlayerPrefs::Save(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        std::error_code ec;
        // Clears the name first, since a link can't be made over something that exists. Before the
        // third row the target is the regular file that the earlier saves left.
        fs::remove(c.link, ec);
        fs::create_symlink(outside + "victim", c.link);
        // The save must succeed by replacing the link; refusing to write isn't enough.
        EXPECT_TRUE(c.save());
        EXPECT_EQ(TestSupport::ReadFile(outside + "victim"), "victim");
        EXPECT_FALSE(fs::exists(fs::symlink_status(target + ".temp", ec)));
    }
    // The link planted at the target in the third row has become a file of its own.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(target)));
}

TEST_F(StoredFiles, UnreadableFilesAreKeptAsDistinctBoundedCopies) {
    const std::string path = dir + "UserData.txt";
    std::error_code ec;
    // A link at the first name is never replaced nor written through.
    fs::create_symlink(outside + "victim", path + ".bad");
    // Five files but four distinct contents; the empty one counts as a content too.
    const std::vector<std::string> contents = {"one", "two", "one", "", "three"};
    for (const std::string& c : contents) {
        TestSupport::WriteFile(path, c);
        EXPECT_TRUE(FileManager::KeepUnreadable(path)) << c;
        // True also for the duplicate: the file is gone from its place, although no new copy is
        // made.
        EXPECT_FALSE(fs::exists(path)) << c;
    }
    EXPECT_EQ(TestSupport::ReadFile(outside + "victim"), "victim");
    // The duplicate "one" is dropped; each distinct content has a name of its own,
    // the oldest first.
    const std::vector<std::string> kept = {"one", "two", "", "three"};
    // The plain ".bad" name is taken by the link, so numbering starts at 1: "one", "two", the
    // empty text and "three" become .bad.1 to .bad.4.
    for (size_t i = 0; i < kept.size(); ++i)
        EXPECT_EQ(TestSupport::ReadFile(path + ".bad." + std::to_string(i + 1)), kept[i]) << i;

    // Beyond the bound the file stays where it is, the oldest copies stay too, and
    // no save replaces the file in this run.
    Engine::EngineLoop::RunFrames(6);
    TestSupport::WriteFile(path, "six");
    // Four copies are the limit here, so a fifth content can't be kept and the call says so.
    EXPECT_FALSE(FileManager::KeepUnreadable(path));
    EXPECT_FALSE(fs::exists(path + ".bad.5"));
    EXPECT_EQ(TestSupport::ReadFile(path + ".bad.1"), "one");
    // As the unreadable text couldn't be put aside, both kinds of save refuse to overwrite the
    // only copy.
    EXPECT_FALSE(fm.SaveFile(path, "new", true));
    EXPECT_FALSE(FileManager::SaveFileAtomic(path, Bytes{'n'}));
    EXPECT_EQ(TestSupport::ReadFile(path), "six");
    // The toast comes from SaveFile and the report below from SaveFileAtomic, one for each refused
    // save.
    EXPECT_EQ(toasts.shown().size(), 1u);
    EXPECT_EQ(reports.ClientErrors().size(), 1u);
}

TEST_F(StoredFiles, ReadsAreBounded) {
    TestSupport::WriteFile(dir + "big.txt", std::string(101, 'x'));
    TestSupport::WriteFile(dir + "fits.txt", std::string(100, 'x'));
    struct Case {
        std::function<void()> bound;
    };
    // The bound can come from the static value or, when that is 0, from the setting. Both ways
    // must give the same 100.
    const std::function<void()> bounds[] = {
        [] { FileManager::maxReadBytes = 100; },
        [] {
            FileManager::maxReadBytes = 0;
            FrameworkSettings::Set(FileManager::MaxReadBytesSetting, "100");
        },
    };
    for (const auto& bound : bounds) {
        bound();
        EXPECT_EQ(FileManager::MaxReadBytes(), 100u);
        // The bound itself is allowed: 100 bytes pass and 101 don't.
        EXPECT_EQ(fm.ReadFileText(dir + "fits.txt", true).size(), 100u);
        try {
            (void)FileManager::ReadFileBytes(dir + "big.txt");
            // Reached only if the read didn't raise.
            ADD_FAILURE() << "read past the bound";
        } catch (const fs::filesystem_error& e) {
            // The code tells a file that is too large from other file system errors of the same
            // type.
            EXPECT_EQ(e.code(), std::errc::file_too_large);
        }
    }
    FrameworkSettings::ResetForTests();
    // The value is static and would hold for later tests. With 0 and no setting the default
    // applies: 64 shifted left by 20 is 67108864 bytes.
    FileManager::maxReadBytes = 0;
    EXPECT_EQ(FileManager::MaxReadBytes(), 64u << 20);
}

}  // namespace
