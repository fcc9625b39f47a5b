// The cloud-save sync over real HTTP to the fake game server: the direction of
// each key, who is refreshed, the forced upload of a new account, both upload
// paths, the version file, replies that come late or odd, two devices of one
// user, and what stays out of the log.
#include <filesystem>
#include <string>
#include <vector>

#include "net/server/HttpNetAcion.h"
#include "platform/Application.h"
#include "serialization/crypto/MD5Utils.h"
#include "tests/data/sync/CloudSaveFixture.h"

namespace CloudSaveTests {

namespace fs = std::filesystem;
using TestSupport::FakeGameServer;

class SyncTest : public CloudSaveTest {
protected:
    static std::string UserFile(const std::string& key) { return FileCryptoHelper::ModelFilePath(key, true); }
    static std::string DeviceFile(const std::string& key) {
        return GamePath::Instance().MineGameDataBasePath() + key + ".txt";
    }
    std::vector<std::string> EventNames() const {
        std::vector<std::string> names;
        for (const auto& e : SyncEvents()) names.push_back(e.eventName);
        return names;
    }
    static std::string Property(const TestSupport::RecordingReports::JsonEvent& e, const std::string& name) {
        for (const auto& [k, v] : e.properties)
            if (k == name) return v;
        return "<none>";
    }
};

// The table case: A and C come down, B goes up (its text unchanged since its last
// save, still sent), the file ends with the server's numbers, one end message.
TEST_F(SyncTest, EachKeyGoesTheWayOfTheHigherNumber) {
    UseUserFolder("10001");
    WriteVersionFile({{"AModel", 2}, {"BModel", 5}, {"CModel", -1}});
    pool().OnInit();
    model<BModel>().text = "b-local";
    model<BModel>().lastSaveMd5 = MD5Utils::MD5("b-local");
    game.Seed("u1", "AModel", "a-server", 3);
    game.Seed("u1", "CModel", "c-server", 0);
    LogIn("u1");
    game.ClearRequests();
    reports.ClearJsonEvents();

    SyncToEnd(kUid, false, false);
    EXPECT_EQ(Count(GlobalEventType::LoginSynDataOver), 1u);
    EXPECT_EQ(VersionFile(), (Table{{"AModel", 3}, {"BModel", 1}, {"CModel", 0}}));
    EXPECT_EQ(model<AModel>().text, "a-server");
    EXPECT_EQ(model<CModel>().text, "c-server");
    EXPECT_EQ(FileCryptoHelper::ReadModelFile("AModel", true), "a-server");
    EXPECT_EQ(game.DataOf("u1").at("BModel"), (FakeGameServer::StoredData{"b-local", 1}));
    ASSERT_EQ(RequestsOf("/data/private/version").size(), 1u);
    EXPECT_EQ(RequestsOf("/data/private/version")[0].body, R"({"keys":["AModel","BModel","CModel"]})");
    ASSERT_EQ(RequestsOf("/data/private/get").size(), 1u);
    EXPECT_EQ(RequestsOf("/data/private/get")[0].body, R"({"keys":["AModel","CModel"]})");
    ASSERT_EQ(RequestsOf("/data/private/update").size(), 1u);
    EXPECT_EQ(UploadKeysOf(RequestsOf("/data/private/update")[0]), (std::vector<std::string>{"BModel"}));
    EXPECT_EQ(log_.Count("需要下载的数据：AModel"), 1u);
    EXPECT_EQ(log_.Count("需要下载的数据：CModel"), 1u);
    EXPECT_EQ(log_.Count("GameData:数据上传成功BModel"), 1u);
    EXPECT_EQ(log_.Count("Login:同步数据完成"), 1u);

    const auto events = SyncEvents();
    ASSERT_EQ(EventNames(), (std::vector<std::string>{"login_startsyndata", "login_synData_needUpdateData",
                                                      "login_syndata_needuploaddata", "login_syndata_actionsuccess"}));
    EXPECT_EQ(Property(events[0], "login_uid"), "10001");
    EXPECT_EQ(Property(events[0], "login_isfocusupdate"), "0");
    EXPECT_EQ(Property(events[0], "login_isnewplayer"), "0");
    EXPECT_EQ(Property(events[1], "login_keys"), "AModel*CModel*");
    EXPECT_EQ(Property(events[2], "login_keys"), "BModel*");
    EXPECT_EQ(Property(events[3], "login_uid"), "10001");
}

// Who re-reads the model files before the version request: nobody for the same
// user, every synced model for another user or a forced download. Equal tables
// (a forced download aside) end without a transfer.
TEST_F(SyncTest, WhoIsRefreshed) {
    struct Case {
        const char* what;
        std::string storedUser;
        bool focus;
        bool refreshed;
        std::vector<std::string> events;
    };
    const std::vector<Case> cases = {
        {"same user", "10001", false, false, {"login_startsyndata", "login_syndata_actionsuccess"}},
        {"another user", "20002", false, true,
         {"login_startsyndata", "login_SynDatachangeuser", "login_syndata_actionsuccess"}},
        {"forced download", "10001", true, true,
         {"login_startsyndata", "login_focusupdate", "login_synData_needUpdateData", "login_syndata_actionsuccess"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UseUserFolder("10001");
        WriteVersionFile({{"AModel", 1}, {"BModel", 1}, {"CModel", 1}});
        ASSERT_TRUE(FileCryptoHelper::SaveModelFile("AModel", "a-file", true));
        for (const char* key : {"AModel", "BModel", "CModel"}) game.Seed("u1", key, "server", 1);
        UseUserFolder(c.storedUser);
        GameDataVersionMgr::ResetForTests();
        pool().OnInit();
        model<AModel>().text = "a-memory";
        LogIn("u1");
        game.ClearRequests();
        reports.ClearJsonEvents();
        log_.Clear();
        const int readsBefore = model<AModel>().reads;
        const int localReadsBefore = model<LocalModel>().reads;

        mgr().UserLogin(kUid, c.focus, false);
        // The re-read comes before the version request leaves.
        EXPECT_EQ(model<AModel>().reads, readsBefore + (c.refreshed ? 1 : 0));
        EXPECT_EQ(model<AModel>().text, c.refreshed ? "a-file" : "a-memory");
        EXPECT_EQ(model<LocalModel>().reads, localReadsBefore);
        EXPECT_EQ(log_.Count("GameData:刷新一下内存数据"), c.refreshed ? 1u : 0u);
        EXPECT_EQ(log_.Count("GameData:和上次登陆ID一样 不用刷新内存数据"), c.storedUser == "10001" ? 1u : 0u);
        EXPECT_EQ(log_.Count("GameData:强制下载数据"), c.focus ? 1u : 0u);
        const size_t overBefore = Count(GlobalEventType::LoginSynDataOver);
        ASSERT_TRUE(ServerTests::PumpUntil([&] { return Count(GlobalEventType::LoginSynDataOver) > overBefore; }));
        ServerTests::PumpFrames(5);
        EXPECT_EQ(EventNames(), c.events);
        EXPECT_EQ(RequestsOf("/data/private/get").size(), c.focus ? 1u : 0u);
        EXPECT_TRUE(RequestsOf("/data/private/update").empty());
        EXPECT_EQ(VersionFile(), (Table{{"AModel", 1}, {"BModel", 1}, {"CModel", 1}}));
        if (c.storedUser != "10001") {
            EXPECT_EQ(Property(SyncEvents()[1], "login_lastuid"), c.storedUser);
        }
    }
}

// A forced download of a key that is newer here: it comes down and goes up; the
// upload carries the text the model held when the transfers started, and the
// reply that arrives last sets the number. (The two requests travel together, so
// the server may take the upload first and send that text back down.)
TEST_F(SyncTest, ForcedDownloadOfAKeyNewerHere) {
    UseUserFolder("10001");
    WriteVersionFile({{"AModel", 4}});
    pool().OnInit();
    model<AModel>().text = "a-local";
    game.Seed("u1", "AModel", "a-server", 3);
    LogIn("u1");
    SyncToEnd(kUid, true, false);
    EXPECT_TRUE(model<AModel>().text == "a-server" || model<AModel>().text == "a-local") << model<AModel>().text;
    EXPECT_EQ(game.DataOf("u1").at("AModel"), (FakeGameServer::StoredData{"a-local", 4}));
    ASSERT_EQ(RequestsOf("/data/private/get").size(), 1u);
    EXPECT_EQ(RequestsOf("/data/private/get")[0].body, R"({"keys":["AModel"]})");
    const Table file = VersionFile();
    ASSERT_EQ(file.size(), 3u);
    EXPECT_EQ(file[0].first, "AModel");
    EXPECT_TRUE(file[0].second == 3 || file[0].second == 4) << file[0].second;
    EXPECT_EQ(file[1], (std::pair<std::string, int>{"BModel", 1}));  // uploaded: the server lacked it
    EXPECT_EQ(Count(GlobalEventType::LoginSynDataOver), 1u);
}

// With a forced download a key newer on the server stands twice in the download
// list; its one arrival removes both.
TEST_F(SyncTest, AKeyTwiceInTheDownloadList) {
    UseUserFolder("10001");
    WriteVersionFile({{"AModel", -1}, {"BModel", 1}, {"CModel", 1}});
    pool().OnInit();
    game.Seed("u1", "AModel", "a", 2);
    game.Seed("u1", "BModel", "b", 1);
    game.Seed("u1", "CModel", "c", 1);
    LogIn("u1");
    SyncToEnd(kUid, true, false);
    ASSERT_EQ(RequestsOf("/data/private/get").size(), 1u);
    EXPECT_EQ(RequestsOf("/data/private/get")[0].body, R"({"keys":["AModel","BModel","CModel","AModel"]})");
    EXPECT_EQ(log_.Count("收到游戏数据：,还剩"), 4u);
    EXPECT_EQ(log_.Count("收到游戏数据：,还剩0"), 1u);
    EXPECT_EQ(Count(GlobalEventType::LoginSynDataOver), 1u);
    EXPECT_EQ(VersionFile(), (Table{{"AModel", 2}, {"BModel", 1}, {"CModel", 1}}));
}

// A new account on a device never bound: every local key goes up, memory stays,
// each confirmed file is copied from the game folder into the user's folder, and
// the device is bound; the next new account gets no forced upload.
TEST_F(SyncTest, ANewAccountTakesTheDevicesDataOnce) {
    pool().OnInit();
    pool().SetAutoSaveToServer(false);  // nothing goes up before the login
    for (TextModel* m : std::vector<TextModel*>{&model<AModel>(), &model<BModel>(), &model<CModel>()})
        m->text = "device-" + m->DataKey();
    pool().SaveData();  // before the login: the game folder
    ASSERT_TRUE(fs::exists(DeviceFile("AModel")));
    ASSERT_EQ(GlobalData::IsSynLocalData(), 0);
    LogIn("u1");
    reports.ClearJsonEvents();
    const int reads = model<AModel>().reads;
    const std::string deviceA = TestSupport::ReadFile(DeviceFile("AModel"));
    game.SetFault("/data/private/update", FakeGameServer::Fault::Stall);

    mgr().UserLogin(kUid, false, true);
    EXPECT_TRUE(mgr().IsForceUpload());
    EXPECT_EQ(model<AModel>().reads, reads);
    ASSERT_TRUE(ServerTests::PumpUntil([&] { return game.StalledCount() == 1; }));
    // A confirmation of a key that is no model's, whose name climbs out of the
    // folder: its copy would put a file of the game's parent folder over the
    // device's model file. It copies nothing.
    TestSupport::WriteFile(fs::path(GamePath::Instance().RootPath()) / "AModel.txt", "not the player's");
    mgr().AddGameVer("../AModel");
    mgr().ReceiveUploadResult(std::map<std::string, int>{{"../AModel", 1}});
    EXPECT_EQ(log_.Count("GameData:离线数据覆盖跳过未注册的数据Key len=9"), 1u);
    EXPECT_EQ(TestSupport::ReadFile(DeviceFile("AModel")), deviceA);
    const size_t before = Count(GlobalEventType::LoginSynDataOver);
    game.ReleaseStalls();
    ASSERT_TRUE(ServerTests::PumpUntil([&] { return Count(GlobalEventType::LoginSynDataOver) > before; }));
    for (const char* key : {"AModel", "BModel", "CModel"}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(game.DataOf("u1").at(key).json, std::string("device-") + key);
        EXPECT_EQ(TestSupport::ReadFile(UserFile(key)), TestSupport::ReadFile(DeviceFile(key)));
    }
    EXPECT_FALSE(fs::exists(UserFile("LocalModel")));
    EXPECT_EQ(log_.Count("GameData:触发老用户数据绑定,强制上传本地数据"), 3u);
    EXPECT_EQ(log_.Count("GameData:强制上传数据"), 1u);
    EXPECT_EQ(log_.Count("Login:账号数据同步 强制上传数据完成，把本地数据标识成无法再次绑定"), 1u);
    EXPECT_EQ(GlobalData::IsSynLocalData(), 1);
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"login_startsyndata", "login_SynDatachangeuser",
                                                      "login_focusupload", "login_syndata_needuploaddata",
                                                      "login_syndata_actionsuccess"}));

    LogIn("u2");
    mgr().UserLogin(10002, false, true);
    EXPECT_FALSE(mgr().IsForceUpload());
}

// Both upload paths: through the upload queue the model's text in memory, as one
// request of the stored files the file's text.
TEST_F(SyncTest, BothUploadPaths) {
    for (bool oldPath : {true, false}) {
        SCOPED_TRACE(oldPath ? "through the queue" : "the stored files");
        UseUserFolder("10001");
        GameDataVersionMgr::ResetForTests();
        GameDataVersionMgr::IsUseOldDataUpload = oldPath;
        WriteVersionFile({{"AModel", 1}, {"BModel", 2}, {"CModel", 1}});
        ASSERT_TRUE(FileCryptoHelper::SaveModelFile("BModel", "b-file", true));
        game.Seed("u1", "AModel", "a", 1);
        game.Seed("u1", "BModel", "b-old", 1);
        game.Seed("u1", "CModel", "c", 1);
        pool().OnInit();
        model<BModel>().text = "b-memory";
        LogIn("u1");
        game.ClearRequests();
        log_.Clear();
        SyncToEnd(kUid, false, false);
        EXPECT_EQ(game.DataOf("u1").at("BModel").json, oldPath ? "b-memory" : "b-file");
        EXPECT_EQ(RequestsOf("/data/private/update").size(), 1u);
        EXPECT_EQ(log_.Count("NetworkDataContainer:手动触发数据上传"), oldPath ? 1u : 0u);
        EXPECT_EQ(log_.Count("Login:需要上传数据[BModel]"), oldPath ? 0u : 1u);
        EXPECT_EQ(VersionFile(), (Table{{"AModel", 1}, {"BModel", 2}, {"CModel", 1}}));
    }
}

// The version file: the first AddGameVer of a run reads it first; a text that
// is not the list of records counts as missing (error line, kept as ".bad").
TEST_F(SyncTest, TheVersionFile) {
    struct Case {
        const char* what;
        std::optional<std::string> file;
        Table after;  // after AddGameVer("BModel")
        bool unreadable;
    };
    const std::vector<Case> cases = {
        {"none", std::nullopt, {{"BModel", 0}}, false},
        {"other keys kept", R"([{"dataKey":"AModel","versionNumber":5}])", {{"AModel", 5}, {"BModel", 0}}, false},
        {"the key raised", R"([{"dataKey":"BModel","versionNumber":2}])", {{"BModel", 3}}, false},
        {"a number of another kind", R"([{"dataKey":"AModel","versionNumber":"7"}])", {{"AModel", -1}, {"BModel", 0}},
         false},
        {"not JSON", "GameDataVer?", {{"BModel", 0}}, true},
        {"an object", R"({"dataKey":"AModel","versionNumber":5})", {{"BModel", 0}}, true},
        {"numbers", "[1,2]", {{"BModel", 0}}, true},
        {"cut short", R"([{"dataKey":"AModel","versionNumber":5})", {{"BModel", 0}}, true},
    };
    UseUserFolder("10001");
    const std::string path = FileCryptoHelper::ModelFilePath("GameDataVer", true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(path);
        fs::remove(path + ".bad");
        if (c.file) {
            ASSERT_TRUE(FileCryptoHelper::SaveModelFile("GameDataVer", *c.file, true));
        }
        GameDataVersionMgr::ResetForTests();  // a new run
        log_.Clear();
        mgr().AddGameVer("BModel");
        EXPECT_EQ(LocalTable(), c.after);
        EXPECT_EQ(VersionFile(), c.after);
        EXPECT_EQ(fs::exists(path + ".bad"), c.unreadable);
        EXPECT_EQ(log_.Count("GameData:版本文件无法读取，按没有版本文件处理"), c.unreadable ? 1u : 0u);
    }
    // An empty key: the error line, nothing written.
    fs::remove(path);
    mgr().AddGameVer("");
    EXPECT_EQ(log_.Count("GameData:AddGameVer时，DataKey为空"), 1u);
    EXPECT_FALSE(fs::exists(path));

    // At a login an unreadable file counts as missing: every model's key at -1.
    ASSERT_TRUE(FileCryptoHelper::SaveModelFile("GameDataVer", "[{", true));
    fs::remove(path + ".bad");
    GameDataVersionMgr::ResetForTests();
    pool().OnInit();
    log_.Clear();
    mgr().UserLogin(kUid, false, false);
    EXPECT_EQ(LocalTable(), (Table{{"AModel", -1}, {"BModel", -1}, {"CModel", -1}}));
    EXPECT_TRUE(fs::exists(path + ".bad"));
    EXPECT_EQ(log_.Count("Login:用户[10001] 本地为拥有版本文件"), 1u);
    EXPECT_EQ(VersionFile(), LocalTable());
}

// Odd replies within a sync: a key twice in a version reply keeps the later
// number (a warning) and the reply's order; an item without a number leaves the
// local one.
TEST_F(SyncTest, OddRepliesWithinASync) {
    UseUserFolder("10001");
    WriteVersionFile({{"AModel", 1}, {"BModel", 1}, {"CModel", 1}});
    pool().OnInit();
    LogIn("u1");
    game.SetFault("/data/private/version", FakeGameServer::Fault::Stall);
    game.SetFault("/data/private/get", FakeGameServer::Fault::Stall);
    mgr().UserLogin(kUid, false, false);
    HttpNetAcion::DefaultAction(12)(
        R"({"code":0,"msg":"","data":{"version":{"CModel":2,"AModel":1,"BModel":1,"AModel":3}}})");
    ASSERT_EQ(mgr().ServerVersions().size(), 3u);
    EXPECT_EQ(mgr().ServerVersions()[0].dataKey, "CModel");
    EXPECT_EQ(mgr().ServerVersions()[1].dataKey, "AModel");
    EXPECT_EQ(mgr().ServerVersions()[1].versionNumber, 3);
    EXPECT_EQ(log_.Count("GameData:服务器版本中数据[AModel]重复，使用后一个版本号[3]"), 1u);
    EXPECT_EQ(mgr().DownloadKeys(), (std::vector<std::string>{"CModel", "AModel"}));
    EXPECT_TRUE(mgr().IsSyncing());

    mgr().ReceivePlayerData({{"CModel", "c", -1}});
    EXPECT_EQ(log_.Count("GameData:数据[CModel]版本号异常[-1]"), 1u);
    EXPECT_EQ(LocalTable()[2], (std::pair<std::string, int>{"CModel", 1}));
    EXPECT_EQ(mgr().DownloadKeys(), (std::vector<std::string>{"AModel"}));
    EXPECT_EQ(model<CModel>().text, "c");
    mgr().ReceivePlayerData({{"AModel", "a", 3}});
    EXPECT_FALSE(mgr().IsSyncing());
    EXPECT_EQ(Count(GlobalEventType::LoginSynDataOver), 1u);
}

// Nothing retries or times out: a failed version request leaves the sync
// waiting. After CloseSynData every reply is only a line.
TEST_F(SyncTest, NoRetryAndClosedReplies) {
    UseUserFolder("10001");
    pool().OnInit();
    LogIn("u1");
    game.ClearRequests();
    game.SetFault("/data/private/version", FakeGameServer::Fault::Status500);
    mgr().UserLogin(kUid, false, false);
    ASSERT_TRUE(ServerTests::PumpUntil([&] { return Count(GlobalEventType::HttpWebRequestError) == 1; }));
    ServerTests::PumpFrames(400);  // more than a timed send of the queue
    EXPECT_EQ(RequestsOf("/data/private/version").size(), 1u);
    EXPECT_EQ(Count(GlobalEventType::LoginSynDataOver), 0u);

    game.SetFault("/data/private/version", FakeGameServer::Fault::Stall);
    mgr().UserLogin(kUid, false, false);
    ASSERT_TRUE(ServerTests::PumpUntil([&] { return game.StalledCount() == 1; }));
    mgr().CloseSynData();
    EXPECT_TRUE(mgr().IsClosed());
    EXPECT_FALSE(mgr().IsSyncing());
    log_.Clear();
    game.ReleaseStalls();
    ASSERT_TRUE(ServerTests::PumpUntil([&] { return log_.Count("数据同步模块被关闭") == 1; }));
    mgr().ReceivePlayerData({{"AModel", "a", 1}});
    mgr().ReceiveUploadResult(std::map<std::string, int>{{"AModel", 1}});
    EXPECT_EQ(log_.Count("数据同步模块被关闭"), 3u);
    ServerTests::PumpFrames(20);
    EXPECT_TRUE(RequestsOf("/data/private/get").empty());
    EXPECT_TRUE(RequestsOf("/data/private/update").empty());
    EXPECT_EQ(Count(GlobalEventType::LoginSynDataOver), 0u);
    EXPECT_EQ(model<AModel>().text, "{}");
}

// A second device of the same user downloads what the first uploaded: the same
// texts, the same files, the same version table.
TEST_F(SyncTest, ASecondDeviceDownloadsWhatTheFirstUploaded) {
    pool().OnInit();
    model<AModel>().text = "a1";
    model<BModel>().text = "b1";
    LogIn("u1");
    SyncToEnd(kUid, false, false);  // every key goes up
    model<AModel>().text = "a2";
    pool().SaveData();  // the files, the versions raised and queued
    ASSERT_TRUE(ServerTests::PumpUntil([&] {
        const auto data = game.DataOf("u1");
        return data.size() == 3 && data.at("AModel").version == 2 && data.at("BModel").version == 2 &&
               data.at("CModel").version == 2;
    }));
    const Table firstTable = VersionFile();
    EXPECT_EQ(firstTable, (Table{{"AModel", 2}, {"BModel", 2}, {"CModel", 2}}));
    std::vector<std::string> firstFiles;
    for (const char* key : {"AModel", "BModel", "CModel"}) firstFiles.push_back(TestSupport::ReadFile(UserFile(key)));

    // The second device: a data folder of its own.
    const std::string second = persistentDir() + "-second";
    Engine::Application::setPersistentDataPath(second);
    UserDataPrefs::ResetForTests();
    GamePath::ResetForTests();
    GameDataVersionMgr::ResetForTests();
    DataManagerPool::ResetForTests();
    GamePath::Instance().FindMineGamePath();
    UserDataPrefs::OnInit();
    ASSERT_EQ(GlobalData::LoginUserID(), "");
    ASSERT_EQ(GamePath::Instance().RootPath().rfind(second, 0), 0u);
    pool().OnInit();
    EXPECT_EQ(model<AModel>().text, "{}");
    LogIn("u1");
    SyncToEnd(kUid, false, false);
    EXPECT_EQ(model<AModel>().text, "a2");
    EXPECT_EQ(model<BModel>().text, "b1");
    EXPECT_EQ(VersionFile(), firstTable);
    std::vector<std::string> secondFiles;
    for (const char* key : {"AModel", "BModel", "CModel"}) secondFiles.push_back(TestSupport::ReadFile(UserFile(key)));
    EXPECT_EQ(secondFiles, firstFiles);
}

// A login, a sync with downloads and uploads, and a later save: neither the token
// nor the player's data reaches a log line.
TEST_F(SyncTest, NoTokenOrPlayerDataInTheLog) {
    const std::string marker = "MARKER-c0ffee";
    const int64_t uid = 735194826;
    pool().OnInit();
    model<AModel>().text = R"({"secret":")" + marker + R"("})";
    game.Seed("u1", "CModel", marker + "-server", 5);
    LogIn("u1");
    const std::string token = *game.TokenOf("u1");
    SyncToEnd(uid, false, false);
    EXPECT_EQ(model<CModel>().text, marker + "-server");
    model<BModel>().text = marker + "-b";
    pool().SaveData();
    ASSERT_TRUE(ServerTests::PumpUntil([&] { return game.DataOf("u1").at("BModel").json == marker + "-b"; }));
    EXPECT_EQ(game.DataOf("u1").at("AModel").json, model<AModel>().text);
    EXPECT_EQ(log_.Count("GameData:开始数据同步：Uid=735194826 IsNewPlayer=False IsFocusUpdate=False"), 1u);
    for (const std::string& line : log_.Lines()) {
        EXPECT_EQ(line.find(token), std::string::npos) << line;
        EXPECT_EQ(line.find(marker), std::string::npos) << line;
    }
}

}  // namespace CloudSaveTests
