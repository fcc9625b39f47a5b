// Player data models and their pool, and the game-logic module that owns them.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/registry/GameFrameEntry.h"
#include "data/models/MineGameLogicModule.h"
#include "data/sync/NetworkDataContainer.h"
#include "serialization/files/FileCryptoHelper.h"
#include "serialization/json/Json.h"
#include "tests/data/DataFixture.h"

namespace ModelTests {

using namespace GameFramework;

// Drives the model pool, its files and the controller module with small recording classes. Models
// and controllers append their lifecycle calls to one static list, which SetUp clears, so a test
// can compare the whole order of calls. A typical path starts the pool, changes a record in
// memory, saves, and then checks the file, the digest of the last save or the captured log. Where
// a value must come back from disk, the pool is reset and started again. Pool, registry and
// account settings are shared by the whole process, so the order of steps inside a test matters.
std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

// The defaults are what a fresh record holds. Tests recognise a fresh start by level 1 and
// therefore save other levels, such as 7 or 12, when they want to see a restored one.
struct Progress {
    int32_t level = 1;
    std::vector<int32_t> stars;
};
// Boost.Describe sees just the members named here, and the macro has to stand in the struct's own
// namespace. A new field must be added to this list too.
BOOST_DESCRIBE_STRUCT(Progress, (), (level, stars))

// A level-progress model as a game writes one: its record as JSON, read back
// at creation; a text it cannot take starts a fresh record.
class LevelModel : public DataManagerBase {
public:
    Progress data;
    bool failSave = false;
    void OnInit() override {
        Calls().push_back("LevelModel.OnInit");
        // Asks for the stored record; its text comes back through UpdateDataCallBack. In server
        // mode a synced model sends a request instead, which ServerMode checks.
        UpdataData(true);
    }
    void OnSave() override {
        // Throws before SaveLocalData is reached, so a failing model writes nothing and the pool
        // has to deal with the exception.
        if (failSave) throw std::runtime_error("disk on fire");
        SaveLocalData(Json::ToJson(data));
    }
    // ShopModel and OtherGameModel inherit these hooks, so their calls are also logged under the
    // name LevelModel.
    void OnRelease() override { Calls().push_back("LevelModel.OnRelease"); }
    // Empty text means there is no record and sets no file aside. For other text, a parse that
    // throws and a parse that returns no value both leave p empty and end the same way.
    void UpdateDataCallBack(const std::string& text) override {
        std::optional<Progress> p;
        if (!text.empty()) {
            try {
                p = Json::ToObject<Progress>(text);
            } catch (const std::exception&) {
            }
            // Must come before the next save, which writes the fresh record to the same path and
            // would otherwise destroy the unreadable content.
            if (!p) KeepUnreadableFile();
        }
        data = p ? *p : Progress{};
    }
};

// Kept out of server sync.
class ShopModel : public LevelModel {};
// Registered for another game.
class OtherGameModel : public LevelModel {};

class Ctrl : public IControl {
public:
    explicit Ctrl(std::string n) : name(std::move(n)) {}
    bool ActiveUpdate() const override { return active; }
    void SetActiveUpdate(bool a) override { active = a; }
    void OnInit() override { Calls().push_back(name + ".OnInit"); }
    void Updata(float e, float r) override {
        // std::to_string prints a float with six decimals, so Update(0.5f, 0.25f) is logged as
        // "0.500000,0.250000". Both values are exact in binary, which keeps the text stable.
        Calls().push_back(name + ".Updata(" + std::to_string(e) + "," + std::to_string(r) + ")");
    }
    void OnDispose() override { Calls().push_back(name + ".OnDispose"); }
    std::string name;
    bool active = true;
};

// A type of its own, so that the warning about a second registration can be matched by the name
// CtrlA.
class CtrlA : public Ctrl {
public:
    CtrlA() : Ctrl("A") {}
};

class Login : public ILoginProcedure {
public:
    void Init(const std::string&, const std::string&) override {}
    void loginCallback(int32_t, const std::string&) override {}
};

}  // namespace ModelTests

namespace {

namespace fs = std::filesystem;
using namespace GameFramework;
using namespace ModelTests;

class ModelTest : public DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        Calls().clear();
        ModelRegister::Register<LevelModel>("PuzzleGame");
        // This registration is there to be passed over: the pool must not create a model that
        // belongs to another game.
        ModelRegister::Register<OtherGameModel>("OtherGame");
        // The false becomes the model's AutoSyn, which keeps it out of server requests, version
        // entries and uploads.
        ModelRegister::Register<ShopModel>("PuzzleGame", false);
    }
    DataManagerPool& pool() { return DataManagerPool::Instance(); }
    // Looked up on each call, because a reset followed by OnInit replaces the model. A pointer
    // kept across a restart would still show the old record.
    std::shared_ptr<LevelModel> level() { return pool().GetModel<LevelModel>(); }
    // The flag matches the model's sync setting, true here and false for ShopModel, so that the
    // tests look where the pool writes.
    std::string levelFile() const { return FileCryptoHelper::ModelFilePath("LevelModel", true); }
    std::string shopFile() const { return FileCryptoHelper::ModelFilePath("ShopModel", false); }
    // Release comes first because it saves and lets go of the models. The reset then drops the
    // pool's state, so whatever OnInit shows afterwards was read from disk.
    void Restart() {
        pool().OnRelease();
        DataManagerPool::ResetForTests();
        pool().OnInit();
    }
};

TEST_F(ModelTest, ModelsRoundTripThroughThePool) {
    pool().OnInit();
    EXPECT_EQ(CountEnding("初始化DataManagerPool完成"), 1u);
    ASSERT_TRUE(level());
    EXPECT_EQ(level()->DataKey(), "LevelModel");
    EXPECT_TRUE(level()->AutoSyn);
    EXPECT_FALSE(pool().GetModel<ShopModel>()->AutoSyn);
    EXPECT_EQ(pool().dataManagers->size(), 2u);  // the other game's model is not made
    // A type without a model gives a null pointer and a log line with the type's name; a null type
    // gives a different line.
    EXPECT_FALSE(pool().GetModel<OtherGameModel>());
    EXPECT_EQ(CountEnding("未找到[ModelTests.OtherGameModel]数据管理器"), 1u);
    EXPECT_FALSE(pool().GetModel(nullptr));
    EXPECT_EQ(CountEnding("类型为null"), 1u);

    // Both values differ from the defaults, so finding them after Restart proves that the file was
    // read.
    level()->data.level = 7;
    level()->data.stars = {3, 2};
    pool().SaveData();
    ASSERT_TRUE(fs::is_regular_file(levelFile()));
    EXPECT_EQ(TestSupport::ReadFile(levelFile()).find("level"), std::string::npos);  // enciphered
    EXPECT_TRUE(fs::is_regular_file(shopFile()));

    Restart();
    EXPECT_EQ(level()->data.level, 7);
    EXPECT_EQ(level()->data.stars, (std::vector<int32_t>{3, 2}));
    EXPECT_TRUE(reports.ClientErrors().empty());
}

TEST_F(ModelTest, UnchangedModelsAreNotWrittenAgain) {
    pool().OnInit();
    pool().SaveData();
    // The files are deleted so that their absence after the second save proves that nothing was
    // written. The decision rests on the digest of the record, not on whether the file exists.
    fs::remove(levelFile());
    fs::remove(shopFile());
    pool().SaveData();
    EXPECT_FALSE(fs::exists(levelFile()));
    EXPECT_FALSE(fs::exists(shopFile()));
    EXPECT_EQ(CountEnding("[LevelModel]数据没有发生变化，不存储"), 1u);
    EXPECT_EQ(CountEnding("[ShopModel]数据没有发生变化，不存储"), 1u);
    // Only LevelModel now has a new digest, so its file returns while the shop's stays away.
    level()->data.level = 2;
    pool().SaveData();
    EXPECT_TRUE(fs::exists(levelFile()));
    EXPECT_FALSE(fs::exists(shopFile()));
}

TEST_F(ModelTest, GlobalSwitch) {
    pool().OnInit();
    DataManagerPool::SetGlobalSaveDisabled(true);
    pool().SaveData();
    EXPECT_FALSE(fs::exists(levelFile()));
    EXPECT_EQ(CountEnding("数据存储功能被禁用了"), 1u);
    // A model's own save still goes through.
    level()->OnSave();
    EXPECT_TRUE(fs::exists(levelFile()));
    fs::remove(levelFile());
    // Changes the record after the direct save, so that the release has something new to write and
    // cannot skip it as unchanged.
    level()->data.level = 3;
    // Release turns the switch off and saves.
    pool().OnRelease();
    EXPECT_FALSE(DataManagerPool::IsGlobalSaveDisabled);
    EXPECT_TRUE(fs::exists(levelFile()));
    EXPECT_EQ(pool().dataManagers->size(), 0u);
    const std::vector<std::string> w = Lines(Engine::LogType::Warning);
    EXPECT_NE(std::find(w.begin(), w.end(), "禁用数据全局存储"), w.end());
}

TEST_F(ModelTest, AFailedWriteIsRetriedByTheNextSave) {
    pool().OnInit();
    // The directory occupies the model's path, so the write fails and the digest must stay empty.
    // Had it been stored, the next save would see the same text, skip it and leave the player
    // without a file.
    fs::create_directories(levelFile());  // a folder where the file should be
    pool().SaveData();
    EXPECT_TRUE(level()->lastSaveMd5.empty());
    fs::remove(levelFile());
    pool().SaveData();
    EXPECT_EQ(CountEnding("[LevelModel]数据没有发生变化，不存储"), 0u);
    EXPECT_TRUE(fs::is_regular_file(levelFile()));
    EXPECT_FALSE(level()->lastSaveMd5.empty());
}

TEST_F(ModelTest, AccountsThatKeepNoFiles) {
    for (AccountType type : {AccountType::TryGame, AccountType::OnlyLogin}) {
        ILoginProcedure::accountType = type;
        // Each account type needs a new pool; otherwise the second pass would use the models made
        // in the first.
        DataManagerPool::ResetForTests();
        fs::remove(levelFile());
        pool().OnInit();
        pool().SaveData();
        // The second save is the real check: a digest wrongly stored by the first would show up
        // here as a "not changed" line.
        pool().SaveData();
        EXPECT_FALSE(fs::exists(levelFile()));
        // Nothing was written, so nothing counts as saved.
        EXPECT_TRUE(level()->lastSaveMd5.empty());
        EXPECT_EQ(CountEnding("[LevelModel]数据没有发生变化，不存储"), 0u);
    }
}

TEST_F(ModelTest, DuringALoginEverySaveWrites) {
    pool().OnInit();
    pool().SaveData();
    // Taken as a copy, since the model's own digest is compared with it after later saves.
    const std::string digest = level()->lastSaveMd5;
    Login login;
    AppUserManager::Instance()->LoginProcedure = &login;
    // Entering the login state also turns the pool's global save switch on, and leaving it turns
    // the switch off again.
    login.SetIsLogining(true);
    EXPECT_TRUE(DataManagerPool::IsGlobalSaveDisabled);
    fs::remove(levelFile());
    // The record is still the one saved before, so outside a login this save would be skipped.
    // During a login the file is written anyway.
    level()->OnSave();
    EXPECT_TRUE(fs::exists(levelFile()));
    level()->data.level = 9;
    // Level 9 is saved but the digest still describes level 1. Only the save after the login, with
    // the same level 9, moves the digest on.
    level()->OnSave();
    EXPECT_EQ(level()->lastSaveMd5, digest);
    login.SetIsLogining(false);
    EXPECT_FALSE(DataManagerPool::IsGlobalSaveDisabled);
    level()->OnSave();
    EXPECT_NE(level()->lastSaveMd5, digest);
}

TEST_F(ModelTest, ServerMode) {
    ILoginProcedure::accountType = AccountType::Account;
    ASSERT_TRUE(AppUserManager::Instance()->IsUseServer());
    pool().OnInit();
    // At creation the synced model asks the server; the other reads its file.
    EXPECT_EQ(server.dataRequests, (std::vector<std::vector<std::string>>{{"LevelModel"}}));
    pool().SaveData();
    EXPECT_TRUE(fs::exists(levelFile()));
    EXPECT_TRUE(fs::exists(shopFile()));
    // The first save of a synced model adds its version entry, starting at 0, and the same list is
    // written to the GameDataVer file. ShopModel gets no entry.
    const auto& versions = GameDataVersionMgr::Instance().LocalVersions();
    ASSERT_EQ(versions.size(), 1u);
    EXPECT_EQ(versions[0].dataKey, "LevelModel");
    EXPECT_EQ(versions[0].versionNumber, 0);
    EXPECT_EQ(FileCryptoHelper::ReadModelFile("GameDataVer", true), R"([{"dataKey":"LevelModel","versionNumber":0}])");
    const auto& entries = pool().networkData->Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].key, "LevelModel");
    EXPECT_EQ(entries[0].state, 1);

    // Uploading from memory writes no file and leaves local saving on.
    fs::remove(levelFile());
    level()->data.level = 4;
    // "Missing" names no model and adds no entry. For LevelModel the value is taken from memory,
    // so the entry carries level 4 although no file was written.
    pool().UploadKeys({"LevelModel", "Missing"});
    EXPECT_FALSE(fs::exists(levelFile()));
    EXPECT_TRUE(level()->IsSaveLocal);
    EXPECT_EQ(pool().networkData->Entries()[0].value, Json::ToJson(level()->data));
    EXPECT_EQ(versions[0].versionNumber, 0);

    pool().PushDataToServer();  // no transmitter: the entry keeps waiting
    // The attempt is counted, but the entry stays in state 1 after the failure, so it is still
    // there for a later push.
    EXPECT_EQ(server.uploads.size(), 1u);
    EXPECT_EQ(pool().networkData->Entries()[0].state, 1);
    EXPECT_EQ(CountEnding("NetworkDataContainer:发送数据包发送失败"), 1u);

    // A login marked invalid leaves server mode.
    ILoginProcedure::IsLoginInvalid = true;
    EXPECT_FALSE(AppUserManager::Instance()->IsUseServer());
}

TEST_F(ModelTest, ServerDataIsTakenAndWritten) {
    pool().OnInit();
    pool().ReceiveServerData("LevelModel", R"({"level":12,"stars":[]})");
    EXPECT_EQ(level()->data.level, 12);
    // An empty digest means that the next save writes the record instead of skipping it as
    // unchanged.
    EXPECT_TRUE(level()->lastSaveMd5.empty());
    // Neither SaveData nor OnRelease runs before this reset, so the level 12 found afterwards must
    // have been written by ReceiveServerData itself.
    DataManagerPool::ResetForTests();
    pool().OnInit();
    EXPECT_EQ(level()->data.level, 12);
    // The player's data does not reach the log.
    EXPECT_FALSE(log_.Contains("\"level\":12"));
}

TEST_F(ModelTest, AnUnreadableModelFileIsKeptAndReplaced) {
    struct Case {
        std::string name;
        std::string content;  // "cipher:" + text: enciphered properly
        bool reported;        // the store reports an undecipherable file
    };
    const std::vector<Case> cases = {
        {"garbage", std::string("\x01\x02\x03\x04\x05\x06\x07\x08\xff\xff\xff\x7f", 12), true},
        {"not the model's JSON", "cipher:not json", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DataManagerPool::ResetForTests();
        reports.ClearClientErrors();
        // A .bad file from the previous case would make the checks below pass or fail for the
        // wrong reason.
        fs::remove(levelFile() + ".bad");
        // rfind with position 0 matches only at the start of the string. The prefix has seven
        // characters, so "cipher:not json" is stored as "not json".
        if (c.content.rfind("cipher:", 0) == 0)
            ASSERT_TRUE(FileCryptoHelper::SaveModelFile("LevelModel", c.content.substr(7), true));
        else
            TestSupport::WriteFile(levelFile(), c.content);
        const std::string before = TestSupport::ReadFile(levelFile());
        pool().OnInit();
        EXPECT_EQ(level()->data.level, 1);  // a fresh record
        // Garbage fails in the store, which reports it. The second case deciphers correctly and
        // fails only in the model's own parsing, so no client error is expected.
        EXPECT_EQ(reports.ClientErrors().size(), c.reported ? 1u : 0u);
        ASSERT_TRUE(fs::exists(levelFile() + ".bad"));
        EXPECT_EQ(TestSupport::ReadFile(levelFile() + ".bad"), before);
        pool().SaveData();
        EXPECT_EQ(FileCryptoHelper::ReadModelFile("LevelModel", true), Json::ToJson(Progress{}));
        EXPECT_EQ(TestSupport::ReadFile(levelFile() + ".bad"), before);
    }
}

// Model files are written whole: a JSON text cut anywhere before its closing
// bracket is kept aside and the model starts afresh, even where the lenient
// reader would have closed it (a level of 12 cut to 1).
TEST_F(ModelTest, AModelTextCutShortIsUnreadable) {
    Progress saved;
    saved.level = 12;
    saved.stars = {3, 2};
    const std::string text = Json::ToJson(saved);
    // Starts at 1 because an empty text counts as no record and would leave no .bad file. It stops
    // one short of the full text, so each incomplete length is tried once and the last has size()
    // - 1 characters.
    for (size_t cut = 1; cut < text.size(); ++cut) {
        SCOPED_TRACE(text.substr(0, cut));
        DataManagerPool::ResetForTests();
        fs::remove(levelFile() + ".bad");
        ASSERT_TRUE(FileCryptoHelper::SaveModelFile("LevelModel", text.substr(0, cut), true));
        pool().OnInit();
        EXPECT_EQ(level()->data.level, 1);
        EXPECT_TRUE(level()->data.stars.empty());
        EXPECT_TRUE(fs::exists(levelFile() + ".bad"));
    }
    // The counter-check: the same text stored whole loads as level 12, so the earlier refusals
    // came from the cut alone.
    DataManagerPool::ResetForTests();
    ASSERT_TRUE(FileCryptoHelper::SaveModelFile("LevelModel", text, true));
    pool().OnInit();
    EXPECT_EQ(level()->data.level, 12);
    // The line names the model and the length, never the data.
    EXPECT_EQ(CountEnding("[LevelModel]本地数据不完整，无法读取 len=" + std::to_string(text.size() - 1)), 1u);
}

TEST_F(ModelTest, ClearedLocalDataStaysCleared) {
    UserDataPrefs::ResetForTests(true);
    GlobalData::SetCommonGold(5);
    auto logic = GameFrameEntry::GetModule<MineGameLogicModule>();
    GameFrameEntry::Initialize(logic, nullptr);
    logic->InitCtrl(true);
    // An unsaved change that an ordinary release would write. It makes the missing file below
    // meaningful.
    level()->data.level = 6;
    FileCryptoHelper::ClearLocalData();
    EXPECT_TRUE(DataManagerPool::IsLocalDataCleared());
    // The registry's shutdown releases the models without writing them back.
    GameFrameEntry::Shutdown();
    UserDataPrefs::OnSave();
    // The models are still released although their saving is blocked.
    EXPECT_EQ(Calls().back(), "LevelModel.OnRelease");
    EXPECT_FALSE(fs::exists(levelFile()));
    EXPECT_FALSE(fs::exists(shopFile()));
    EXPECT_FALSE(fs::exists(userDataFile()));
    EXPECT_EQ(CountEnding("UserDataPrefs数据存储功能被禁用了"), 1u);

    // A new start saves again.
    pool().OnInit();
    pool().SaveData();
    UserDataPrefs::OnSave();
    EXPECT_TRUE(fs::exists(levelFile()));
    EXPECT_TRUE(fs::exists(userDataFile()));
}

// A game name that cannot be a folder name leaves the game without a data
// folder: the models start fresh and their saves write nothing anywhere.
TEST_F(ModelTest, WithoutADataFolderNothingIsWritten) {
    AppSetting::SetMineGameName("../outside");
    GamePath::ResetForTests();
    GamePath::Instance().FindMineGamePath();
    // Registered under the odd name as well, so that the pool has a model to create and the test
    // covers its save.
    ModelRegister::Register<LevelModel>("../outside");
    pool().OnInit();
    ASSERT_TRUE(level());
    level()->data.level = 5;
    pool().SaveData();
    EXPECT_TRUE(level()->lastSaveMd5.empty());
    // With no folder in front, a path could shrink to the bare file name and land in the working
    // directory.
    EXPECT_FALSE(fs::exists("LevelModel.txt"));
    // The first parent_path removes the trailing separator, the second goes up one level: for a
    // root of /tmp/x/ the place checked is /tmp/outside, where the game name would have led.
    EXPECT_FALSE(fs::exists(fs::path(GamePath::Instance().RootPath()).parent_path().parent_path() / "outside"));
}

TEST_F(ModelTest, AddModelAndFailingSaves) {
    // Has to be set before OnInit, which otherwise creates the registered models itself.
    pool().isAutoCreate = false;
    pool().OnInit();
    EXPECT_TRUE(pool().dataManagers->empty());
    auto shop = std::make_shared<ShopModel>();
    EXPECT_EQ(pool().AddModel(shop), shop);
    EXPECT_FALSE(shop->AutoSyn);  // from its registration
    // A second object of a type already in the pool is refused with a log line.
    pool().AddModel(std::make_shared<ShopModel>());
    EXPECT_EQ(CountEnding("已添加过数据管理器:ModelTests.ShopModel"), 1u);
    auto lvl = std::make_shared<LevelModel>();
    // With false the pool takes the model without calling its OnInit, so the list below holds a
    // single entry.
    pool().AddModel(lvl, false);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"LevelModel.OnInit"}));  // the shop's

    // One model's failure does not stop the others.
    shop->failSave = true;
    pool().SaveData();
    EXPECT_EQ(CountEnding("保存数据[ShopModel]时发生异常=disk on fire"), 1u);
    EXPECT_TRUE(fs::exists(levelFile()));
}

TEST_F(ModelTest, AnotherStartDisposesTheOldUploadQueue) {
    pool().OnInit();
    // A plain pointer, used only until the second OnInit, which puts another container in its
    // place.
    NetworkDataContainer* first = pool().networkData.get();
    pool().QueueServerData("k", "v");
    EXPECT_EQ(first->Entries().size(), 1u);
    pool().OnInit();
    EXPECT_TRUE(pool().networkData->Entries().empty());
    pool().QueueServerData("", "v");
    EXPECT_EQ(CountEnding("NetworkDataContainer:数据的key不能为空"), 1u);
}

class LogicModuleTest : public ModelTest {
protected:
    std::shared_ptr<MineGameLogicModule> logic = std::make_shared<MineGameLogicModule>();
    CtrlA a;
    // Two controllers of the same type: both are accepted, so registration does not go by type.
    Ctrl b{"B"}, c{"C"};
};

TEST_F(LogicModuleTest, ControllersRunInRegistrationOrder) {
    EXPECT_EQ(logic->Priority(), 12);
    bool completed = false;
    logic->InitCallback = [&] { completed = true; };
    logic->Init({});
    EXPECT_TRUE(completed);
    EXPECT_TRUE(logic->IsInitialized);
    // C is set inactive, yet C.Updata is among the expected calls below.
    c.SetActiveUpdate(false);
    logic->RegisterLogicCtr(&a);
    logic->RegisterLogicCtr(&b);
    logic->RegisterLogicCtr(&c);
    // The repeated registration is refused with a warning even with true as second argument, and
    // the count stays at 3.
    logic->RegisterLogicCtr(&a, true);
    EXPECT_EQ(logic->controls->size(), 3u);
    const std::vector<std::string> w = Lines(Engine::LogType::Warning);
    EXPECT_EQ(std::count(w.begin(), w.end(), "逻辑控制类[CtrlA]已经被注册"), 1);

    logic->InitCtrl();
    logic->Update(0.5f, 0.25f);
    DataManagerPool::SetGlobalSaveDisabled(true);
    level()->data.level = 8;
    logic->Shutdown();
    EXPECT_TRUE(logic->controls->empty());
    // Models come before controllers at both ends: they are initialised first and released before
    // any controller is disposed. LevelModel appears twice each time because ShopModel logs the
    // same name.
    EXPECT_EQ(Calls(), (std::vector<std::string>{
                           "LevelModel.OnInit", "LevelModel.OnInit", "A.OnInit", "B.OnInit", "C.OnInit",
                           "A.Updata(0.500000,0.250000)", "B.Updata(0.500000,0.250000)", "C.Updata(0.500000,0.250000)",
                           "LevelModel.OnRelease", "LevelModel.OnRelease", "A.OnDispose", "B.OnDispose",
                           "C.OnDispose"}));
    // Saved although the switch was on.
    EXPECT_TRUE(fs::exists(levelFile()));
}

TEST_F(LogicModuleTest, FastModeStartsNoModelAndNoController) {
    logic->Init({});
    logic->RegisterLogicCtr(&a);
    logic->InitCtrl(false);
    EXPECT_EQ(CountEnding("框架急速模式启动"), 1u);
    EXPECT_TRUE(Calls().empty());
    // The container exists but is empty, so code that walks the models still works in fast mode.
    ASSERT_TRUE(pool().dataManagers);
    EXPECT_TRUE(pool().dataManagers->empty());
}

TEST_F(LogicModuleTest, TheRegistryCreatesTheModule) {
    auto module = GameFrameEntry::GetModule<MineGameLogicModule>();
    ASSERT_TRUE(module);
    // Lookup by type and by dotted name must lead to the same instance, otherwise controllers
    // could end up in two modules.
    EXPECT_EQ(GameFrameEntry::GetModule("GameFramework.MineGameLogicModule"), module);
}

}  // namespace
