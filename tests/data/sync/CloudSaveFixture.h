#pragma once
// The cloud-save tests' fixture: the data fixture over the real game-server client
// talking HTTP to the fake game server, an account that uses the server, three
// synced text models and one kept on the device, and the result messages heard.
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/events/GlobalEventType.h"
#include "core/events/MsgDispatcher.h"
#include "data/sync/GameDataVersionMgr.h"
#include "data/sync/NetworkDataContainer.h"
#include "net/NetTypes.h"
#include "net/server/HttpManager.h"
#include "platform/HttpTransport.h"
#include "platform/JsonUtility.h"
#include "serialization/files/FileCryptoHelper.h"
#include "tests/data/DataFixture.h"
#include "tests/net/server/ServerTestSupport.h"
#include "tests/support/FakeGameServer.h"

namespace CloudSaveTests {

using namespace GameFramework;

// A model whose record is one text, written as it is; it counts the times it
// takes a text from its file or the server.
class TextModel : public DataManagerBase {
public:
    std::string text = "{}";
    int reads = 0;
    void OnInit() override { UpdataData(false); }
    void OnSave() override { SaveLocalData(text); }
    void OnRelease() override {}
    void UpdateDataCallBack(const std::string& t) override {
        ++reads;
        if (!t.empty()) text = t;
    }
};
class AModel : public TextModel {};
class BModel : public TextModel {};
class CModel : public TextModel {};
// Kept on the device only.
class LocalModel : public TextModel {};

using Table = std::vector<std::pair<std::string, int>>;

class CloudSaveTest : public DataTest {
protected:
    static constexpr int64_t kUid = 10001;  // the fake server's first user

    void SetUp() override {
        DataTest::SetUp();
        UserDataPrefs::OnInit();
        CLog::ActiveLogTag(static_cast<LogTAG>(-1));
        RegisterNetTypes();
        Engine::HttpTransportOptions options;
        options.connectTimeoutSeconds = 2;
        Engine::HttpTransport::Install(options);
        for (const char* name : {GlobalEventType::LoginSynDataOver, GlobalEventType::HttpWebRequestError,
                                 GlobalEventType::HttpServerErrorCode, GlobalEventType::HttpServerSuccess,
                                 GlobalEventType::ReceiveLogin}) {
            listeners_.push_back(MsgDispatcher::AddScopedEventListener(name, [this, name](ObjectArray* args) {
                messages.push_back({name, args ? *args : ObjectArray{}});
            }));
        }
        HttpManager::Instance().Init(game.BaseUrl(), nullptr);
        ILoginProcedure::accountType = AccountType::Account;
        ModelRegister::Register<AModel>("PuzzleGame");
        ModelRegister::Register<BModel>("PuzzleGame");
        ModelRegister::Register<CModel>("PuzzleGame");
        ModelRegister::Register<LocalModel>("PuzzleGame", false);
    }
    void TearDown() override {
        game.ReleaseStalls();
        if (WebRequestManager::HasInstance()) WebRequestManager::Instance().Shutdown();
        Engine::HttpTransport::Uninstall();
        listeners_.clear();
        DataTest::TearDown();
    }

    static DataManagerPool& pool() { return DataManagerPool::Instance(); }
    static GameDataVersionMgr& mgr() { return GameDataVersionMgr::Instance(); }
    static NetworkDataContainer& queue() { return *pool().networkData; }
    template <class T>
    static T& model() {
        return *pool().GetModel<T>();
    }

    // Logs in to the fake server as the user through the transmitter (the client
    // then sends its token) and waits for "GF_ReceiveLogin".
    void LogIn(const std::string& userId) {
        RequestLogin request;
        request.userId = userId;
        const size_t before = Count(GlobalEventType::ReceiveLogin);
        ASSERT_GT(HttpManager::Instance().GetLoginTransmitter()->Send(3, &request), 0);
        ASSERT_TRUE(ServerTests::PumpUntil([&] { return Count(GlobalEventType::ReceiveLogin) > before; }));
    }
    // The per-user folder of the user as the current one, without a sync.
    static void UseUserFolder(const std::string& userId) {
        GlobalData::SetLoginUserID(userId);
        GamePath::Instance().ReshMineGameDataPath();
    }
    static void WriteVersionFile(const Table& table) {
        std::vector<GameDataVersionInfo> list;
        for (const auto& [key, n] : table) list.push_back({key, n});
        ASSERT_TRUE(FileCryptoHelper::SaveModelFile("GameDataVer", Engine::JsonUtility::ToJson(list), true));
    }
    // The version file of the current per-user folder as a table.
    static Table VersionFile() {
        Table table;
        const auto list = GameDataVersionMgr::ReadVersionList(FileCryptoHelper::ReadModelFile("GameDataVer", true));
        if (list)
            for (const GameDataVersionInfo& v : *list) table.emplace_back(v.dataKey, v.versionNumber);
        return table;
    }
    static Table LocalTable() {
        Table table;
        for (const GameDataVersionInfo& v : mgr().LocalVersions()) table.emplace_back(v.dataKey, v.versionNumber);
        return table;
    }
    // Starts a sync and waits until "GF_LoginSynDataOver" has been heard once more.
    void SyncToEnd(int64_t uid, bool isFocusUpdate, bool isNewPlayer) {
        const size_t before = Count(GlobalEventType::LoginSynDataOver);
        mgr().UserLogin(uid, isFocusUpdate, isNewPlayer);
        ASSERT_TRUE(ServerTests::PumpUntil([&] { return Count(GlobalEventType::LoginSynDataOver) > before; }));
        ServerTests::PumpFrames(5);  // nothing more is to come
    }

    size_t Count(const std::string& name) const {
        size_t n = 0;
        for (const ServerTests::Message& m : messages) n += m.name == name;
        return n;
    }
    // The requests of the path, in the order the server took them.
    std::vector<TestSupport::FakeGameServer::Request> RequestsOf(const std::string& path) const {
        std::vector<TestSupport::FakeGameServer::Request> out;
        for (const auto& r : game.Requests())
            if (r.path == path) out.push_back(r);
        return out;
    }
    // The data keys of an upload request's body, in its order.
    static std::vector<std::string> UploadKeysOf(const TestSupport::FakeGameServer::Request& r) {
        std::vector<std::string> keys;
        boost::system::error_code ec;
        const boost::json::value body = boost::json::parse(r.body, ec);
        if (ec || !body.is_object() || !body.as_object().contains("Datas")) return keys;
        for (const auto& member : body.at("Datas").as_object()) keys.emplace_back(member.key());
        return keys;
    }
    // The sync's analytics events ("login_..."), each as its name and properties.
    std::vector<TestSupport::RecordingReports::JsonEvent> SyncEvents() const {
        std::vector<TestSupport::RecordingReports::JsonEvent> out;
        for (const auto& e : reports.JsonEvents())
            if (e.eventName.starts_with("login_") && e.eventName != "login_nethttperror" &&
                e.eventName != "login_userid_change")
                out.push_back(e);
        return out;
    }

    TestSupport::FakeGameServer game;
    std::vector<ServerTests::Message> messages;

private:
    std::vector<MsgDispatcher::ScopedListener> listeners_;
};

}  // namespace CloudSaveTests
