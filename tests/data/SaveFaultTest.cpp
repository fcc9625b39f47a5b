// Every save path of the store under injected I/O faults: the failure is
// reported, the previous content stays whole, nothing temporary is left, and the
// next save succeeds once the fault is gone. Reads at start never lose a file.
#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/util/Encoding.h"
#include "platform/Engine.h"
#include "platform/PlayerPrefs.h"
#include "serialization/files/FileCryptoHelper.h"
#include "serialization/files/FileManager.h"
#include "serialization/json/Json.h"
#include "tests/data/DataFixture.h"
#include "tests/support/FileFaults.h"

namespace FaultTests {

using namespace GameFramework;

// Runs the store's ways of saving and its reads at start while file operations are made to fail. A
// table turns each way of saving into a function that returns true or false, whatever its own
// manner of reporting failure, and one loop pairs every entry with every fault. The second test
// fails the reads instead and follows the old bytes, either to a .bad file or at their original
// path. Faults last as long as the ScopedFileFault object, so the inner blocks decide which calls
// they hit.
struct Note {
    std::string text;
};
// Must list each member that is to be seen through Boost.Describe.
BOOST_DESCRIBE_STRUCT(Note, (), (text))

class NoteModel : public DataManagerBase {
public:
    Note data;
    void OnInit() override {}
    void OnSave() override { SaveLocalData(Json::ToJson(data)); }
    void OnRelease() override {}
    // Empty text, which is what a failed read leads to in the tests below, gives an empty note. A
    // parse error is not caught here and goes to the caller.
    void UpdateDataCallBack(const std::string& text) override {
        std::optional<Note> n;
        if (!text.empty()) n = Json::ToObject<Note>(text);
        data = n ? *n : Note{};
    }
};

}  // namespace FaultTests

namespace {

using namespace GameFramework;
using namespace FaultTests;
namespace fs = std::filesystem;
using Engine::FileIO::Op;
using Tools::FileManager;
using TestSupport::ScopedFileFault;

class SaveFaultTest : public DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        UserDataPrefs::ResetForTests(true);
        // Set before OnInit, so that the pool holds only the NoteModel added below and a failed
        // save can be put down to it.
        DataManagerPool::Instance().isAutoCreate = false;
        DataManagerPool::Instance().OnInit();
        model = std::make_shared<NoteModel>();
        DataManagerPool::Instance().AddModel(model);
        Engine::EngineLoop::RunFrames(2);
    }
    // Read before and after a call; only the difference counts, as reports pile up during a test.
    size_t Reports() const { return reports.ClientErrors().size(); }
    // Names in the folder that a save may leave behind.
    static std::vector<std::string> Leftovers(const std::string& folder) {
        std::vector<std::string> out;
        // With an error_code a missing folder gives an empty list instead of an exception. That
        // happens after a mkdir fault, when the folder was removed and could not be made again.
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(folder, ec)) {
            const std::string n = e.path().filename().string();
            if (n.find(".temp") != std::string::npos || n.find(".tmp") != std::string::npos) out.push_back(n);
        }
        return out;
    }

    struct SavePath {
        std::string name;
        std::string file;
        // Saves a text that differs for each n; true when the store says it was saved.
        std::function<bool(int n)> save;
    };
    // The functions run after this one has returned, so they hold the path and the helper lambdas
    // by value. The file manager is a singleton and can be held by reference.
    std::vector<SavePath> SavePaths() {
        FileManager& fm = FileManager::Instance();
        const std::string users = GamePath::Instance().UserDataPath();
        const auto bytes = [](int n) {
            const std::string t = "bytes " + std::to_string(n);
            return std::vector<uint8_t>(t.begin(), t.end());
        };
        // Saves that give no result report a failure as client error 1005.
        const auto reported = [this](const std::function<void()>& save) {
            // If two reports exist before the save and three after it, the save counts as failed.
            const size_t before = Reports();
            save();
            return Reports() == before;
        };
        // Saves whose errors go to the caller fail by throwing.
        const auto noThrow = [](const std::function<void()>& save) {
            try {
                save();
                return true;
            } catch (const std::exception&) {
                return false;
            }
        };
        // For calls that can fail either way: a false result and an exception both become false.
        const auto saved = [](const std::function<bool()>& save) {
            try {
                return save();
            } catch (const std::exception&) {
                return false;
            }
        };
        return {
            {"SaveFile", users + "Plain.txt", [&fm, users, saved](int n) {
                 return saved([&] { return fm.SaveFile(users + "Plain.txt", "text " + std::to_string(n), true); });
             }},
            {"SaveFileBytes", users + "Plain.bin", [=](int n) {
                 return saved([&] { return FileManager::SaveFileBytes(users + "Plain.bin", bytes(n)); });
             }},
            {"SaveFileAtomic", users + "Atomic.bin", [=](int n) { return FileManager::SaveFileAtomic(users + "Atomic.bin", bytes(n)); }},
            {"SaveFileByCode", users + "Code.txt", [&fm, users, noThrow](int n) {
                 return noThrow([&] { fm.SaveFileByCode(users + "Code.txt", "code " + std::to_string(n), Encoding::Unicode()); });
             }},
            {"SaveAllLines", users + "Lines.txt", [&fm, users, noThrow](int n) {
                 return noThrow([&] { fm.SaveAllLines(users + "Lines.txt", {"line", std::to_string(n)}); });
             }},
            {"CopyFile", users + "Copy.txt", [&fm, users, noThrow](int n) {
                 // The source gets a new text each time, so that a successful copy really changes
                 // the target.
                 TestSupport::WriteFile(GamePath::Instance().RootPath() + "source.txt", "source " + std::to_string(n));
                 return noThrow([&] { fm.CopyFile(GamePath::Instance().RootPath() + "source.txt", users + "Copy.txt"); });
             }},
            {"SaveGameData", users + "Game.dat", [=](int n) { return FileCryptoHelper::SaveGameData(users + "Game.dat", "game " + std::to_string(n)); }},
            {"SaveEncryptedText", users + "Login.txt", [=](int n) {
                 return saved([&] { return FileCryptoHelper::SaveEncryptedText(users + "Login.txt", "login " + std::to_string(n)); });
             }},
            {"SaveModelFile", FileCryptoHelper::ModelFilePath("Direct", true), [](int n) { return FileCryptoHelper::SaveModelFile("Direct", "model " + std::to_string(n), true); }},
            {"UserDataPrefs", UserDataPrefs::FilePath(), [=](int n) {
                 // Gives the store a new value, so the file's content differs after each
                 // successful save.
                 UserDataPrefs::SetInt("n", n);
                 return reported(UserDataPrefs::OnSave);
             }},
            {"DataManagerPool", model->LocalFilePath(), [this, reported](int n) {
                 // The text has to change: the pool skips a model whose record equals the last one
                 // saved, and the injected fault would then never be met.
                 model->data.text = "note " + std::to_string(n);
                 return reported([] { DataManagerPool::Instance().SaveData(); });
             }},
            {"GameDataVersionMgr", FileCryptoHelper::ModelFilePath(GameDataVersionMgr::VersionFileKey, true), [=](int) {
                 // The number is not used. The check that the content differs after the retry
                 // rests on AddGameVer changing the file by itself.
                 return reported([] { GameDataVersionMgr::Instance().AddGameVer("NoteModel"); });
             }},
            {"PlayerPrefs", Engine::PlayerPrefs::FilePath(), [](int n) {
                 Engine::PlayerPrefs::SetInt("n", n);
                 return Engine::PlayerPrefs::Save();
             }},
        };
    }

    // Shared with the pool, so a text set here is what SaveData writes.
    std::shared_ptr<NoteModel> model;
};

TEST_F(SaveFaultTest, EverySavePathSurvivesEveryFault) {
    // Grows across all paths and faults, so no text repeats. In the first ordinary round 1 is
    // saved, 2 fails and leaves 1 on disk, and 3 replaces it.
    int n = 0;
    for (const SavePath& p : SavePaths()) {
        const std::string folder = fs::path(p.file).parent_path().string();
        for (const TestSupport::FileFault& f : TestSupport::SaveFaults()) {
            SCOPED_TRACE(p.name + " / " + f.name);
            // A missing folder is the only way to meet a mkdir fault.
            if (f.op == Op::Mkdir) fs::remove_all(folder);
            else ASSERT_TRUE(p.save(++n));
            // Differs by fault: after remove_all there is no earlier file, and the failed save
            // must not create one either.
            const bool existed = fs::exists(p.file);
            const std::string before = existed ? TestSupport::ReadFile(p.file) : std::string();
            {
                // The block ends the fault before the checks and the retry, which need working
                // file operations.
                ScopedFileFault fault(f.op, f.error);
                EXPECT_FALSE(p.save(++n));
                // Shows that the fault was really met; without this, a save failing for some other
                // reason would pass as covered.
                EXPECT_GT(fault.injected(), 0);
            }
            EXPECT_EQ(fs::exists(p.file), existed);
            if (existed) {
                EXPECT_EQ(TestSupport::ReadFile(p.file), before);
            }
            EXPECT_EQ(Leftovers(folder), std::vector<std::string>{});
            // The retry must work without any repair by the test. After a mkdir fault this
            // includes making the folder again.
            ASSERT_TRUE(p.save(++n));
            EXPECT_NE(TestSupport::ReadFile(p.file), before);
        }
    }
}

TEST_F(SaveFaultTest, ReadsAtStartNeverLoseAFile) {
    const std::string userData = R"({"UserDataList":[{"Key":"GF_CommonGold","StrVar":null,"IntVar":999,"FloatVar":0}]})";
    ASSERT_TRUE(FileCryptoHelper::SaveModelFile("NoteModel", R"({"text":"level 41"})", true));
    const std::string modelFile = model->LocalFilePath();
    // The enciphered bytes are kept once and laid down again for each case, so the final
    // comparison is byte for byte.
    const std::string modelBytes = TestSupport::ReadFile(modelFile);
    struct Case {
        Op op;
        int error;
        bool renameFails;  // the file cannot even be moved aside
    };
    // In the first two cases the unreadable file can be moved aside. In the third the rename fails
    // too, so the data can survive only at its original path.
    const Case cases[] = {{Op::Open, EACCES, false}, {Op::Read, EIO, false}, {Op::Open, EIO, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.error) + (c.renameFails ? " rename fails" : ""));
        // Clears both names a file may have been moved to, so that a case cannot find the copy of
        // the one before.
        for (const std::string& f : {userDataFile(), modelFile})
            for (const char* suffix : {".bad", ".bad.1"}) fs::remove(f + suffix);
        // State that the file manager keeps from one case must not influence the next.
        FileManager::ResetForTests();
        TestSupport::WriteFile(userDataFile(), userData);
        TestSupport::WriteFile(modelFile, modelBytes);
        UserDataPrefs::ResetForTests();
        {
            // Limited to one file name, so the store and the model are each tested with their own
            // fault.
            ScopedFileFault readFault(c.op, c.error, "UserData.txt");
            std::unique_ptr<ScopedFileFault> renameFault;
            // The pointer makes the second fault optional while still ending it with the block.
            if (c.renameFails) renameFault = std::make_unique<ScopedFileFault>(Op::Rename, EIO, "UserData.txt");
            UserDataPrefs::OnInit();
        }
        {
            ScopedFileFault readFault(c.op, c.error, "NoteModel.txt");
            std::unique_ptr<ScopedFileFault> renameFault;
            if (c.renameFails) renameFault = std::make_unique<ScopedFileFault>(Op::Rename, EIO, "NoteModel.txt");
            model->UpdataData(false);
        }
        // Getting the default -1 instead of 999 shows that the stored value was not loaded, so the
        // save below starts from a state without the player's gold.
        EXPECT_EQ(UserDataPrefs::GetInt("GF_CommonGold", -1), -1);
        EXPECT_EQ(model->data.text, "");
        // The players' data is still on disk after the next saves, whatever they did.
        UserDataPrefs::SetInt("GF_CommonGold", 1);
        UserDataPrefs::OnSave();
        model->data.text = "fresh";
        DataManagerPool::Instance().SaveData();
        // The suffix says where the old bytes must be: UserData.txt.bad when the move worked,
        // UserData.txt itself when it did not.
        const std::string kept = c.renameFails ? "" : ".bad";
        EXPECT_EQ(TestSupport::ReadFile(userDataFile() + kept), userData);
        // The model file is compared in its enciphered form, so even a rewrite of the same note
        // with other bytes would be noticed.
        EXPECT_EQ(TestSupport::ReadFile(modelFile + kept), modelBytes);
        if (c.renameFails) {
            // Nothing replaced them in this run: the saves failed and said so.
            EXPECT_FALSE(toasts.shown().empty());
            EXPECT_FALSE(fs::exists(userDataFile() + ".bad"));
        }
    }
}

}  // namespace
