#include "net/NetTypes.h"

#include <optional>

#include "ads_analytics/ReportManager.h"
#include "core/lifecycle/GameFrameWorkQorv.h"
#include "data/sync/GameDataSyncReporter.h"
#include "data/sync/PlayerDataServer.h"
#include "net/DomainIsolationMgr.h"
#include "net/DomainTable.h"
#include "net/DownloadManager.h"
#include "net/RemoteLogManager.h"
#include "net/ai/AIMgr.h"
#include "net/download/VantorWebRequestDownloadAgentHelper.h"
#include "net/server/HttpManager.h"
#include "net/server/HttpNetAcion.h"
#include "net/server/HttpUrl.h"
#include "net/server/ServerTimeSync.h"
#include "net/web/VantorWebRequestAgentHelper.h"
#include "net/web/WebRequestManager.h"
#include "platform/TypeRegistry.h"
#include "resources/queued/DownloadQueue.h"
#include "sdk/SdkNetHooks.h"

namespace GameFramework {

namespace NetSyncReports {

// Fills the cached record of the class with the sync's fields and sends it.
template <class Record, class Forward>
void Fill(ReportManager& report, const GameDataSyncReport& fields, Forward forward) {
    auto record = report.GetNewReportJsonData<Record>(true);
    record->login_uid = fields.login_uid;
    if constexpr (requires { record->login_lastuid; }) {
        if (fields.login_lastuid) record->login_lastuid = *fields.login_lastuid;
    }
    if constexpr (requires { record->login_keys; }) {
        if (fields.login_keys) record->login_keys = *fields.login_keys;
    }
    if constexpr (requires { record->login_isfocusupdate; }) {
        if (fields.login_isfocusupdate) record->login_isfocusupdate = *fields.login_isfocusupdate;
    }
    if constexpr (requires { record->login_isnewplayer; }) {
        if (fields.login_isnewplayer) record->login_isnewplayer = *fields.login_isnewplayer;
    }
    (report.*forward)(record.get());
}

void Send(const GameDataSyncReport& fields) {
    ReportManager* report = ReportManager::Instance();
    if (!report) return;
    using namespace JsonProperties;
    const std::string& name = fields.record;
    if (name == "login_startsyndata")
        Fill<login_startsyndata>(*report, fields, &ReportManager::NewReport_login_startsyndata);
    else if (name == "login_SynDatachangeuser")
        Fill<login_SynDatachangeuser>(*report, fields, &ReportManager::NewReport_login_SynDatachangeuser);
    else if (name == "login_focusupdate")
        Fill<login_focusupdate>(*report, fields, &ReportManager::NewReport_login_focusupdate);
    else if (name == "login_focusupload")
        Fill<login_focusupload>(*report, fields, &ReportManager::NewReport_login_focusupload);
    else if (name == "login_synData_needUpdateData")
        Fill<login_synData_needUpdateData>(*report, fields, &ReportManager::NewReport_login_synData_needUpdateData);
    else if (name == "login_syndata_needuploaddata")
        Fill<login_syndata_needuploaddata>(*report, fields, &ReportManager::NewReport_login_syndata_needuploaddata);
    else if (name == "login_syndata_actionsuccess")
        Fill<login_syndata_actionsuccess>(*report, fields, &ReportManager::NewReport_login_syndata_actionsuccess);
}

}  // namespace NetSyncReports

void RegisterNetTypes() {
    Engine::TypeRegistry::Register<DownloadManager, Engine::Component>("GameFramework.DownloadManager");
    Engine::TypeRegistry::Register<WebRequestManager, Engine::Component>("GameFramework.WebRequestManager");
    Engine::TypeRegistry::Register<VantorWebRequestAgentHelper, Engine::Component>(
        "GameFramework.VantorWebRequestAgentHelper");
    Engine::TypeRegistry::Register<VantorWebRequestDownloadAgentHelper, Engine::Component>(
        "GameFramework.VantorWebRequestDownloadAgentHelper");
    Engine::TypeRegistry::Register<HttpManager, Engine::Component>("GameFramework.HttpManager");
    PlayerDataServer::UpLoadPlayerDataRoute = [](const std::map<std::string, std::string>& datas) {
        return HttpManager::Instance().UpLoadPlayerData(datas);
    };
    PlayerDataServer::GetPlayerDataRoute = [](const std::vector<std::string>& keys) {
        HttpManager::Instance().GetPlayerData(keys);
    };
    PlayerDataServer::AddUpLoadPlayerDataRoute = [](const std::string& dataKey, const std::string& json) {
        HttpManager::Instance().AddUpLoadPlayerData(dataKey, json);
    };
    PlayerDataServer::RequestGameDataVersionRoute = [] { HttpManager::Instance().RequestGameDataVersion(); };
    GameDataSyncReporter::Sink = &NetSyncReports::Send;
    SdkNetHooks::GetGameDonmain = [](const std::string& gameKey, const std::string& bizKey) {
        return DomainIsolationMgr::GetGameDonmain(gameKey, bizKey);
    };
    LifecycleHooks::LogRemoteInitInfo = [] { RemoteLogManager::Instance()->LogInitInfo(); };
    LifecycleHooks::DomainTableAddress = [] { return DomainTable::Address(); };
    LifecycleHooks::DecipherDomainTable = [](std::span<const uint8_t> bytes) { return DomainTable::Decipher(bytes); };
    LifecycleHooks::ParseDomainTable = [](const std::string& text) { return DomainTable::Parse(text); };
    DownloadQueue& downloads = DownloadQueue::Hook();
    downloads.HaveDownTask = [](const std::string& url) -> std::optional<int> {
        const int serial = DownloadManager::Instance().HaveDownTask(url);
        return serial < 0 ? std::nullopt : std::optional<int>(serial);
    };
    downloads.AddDownload = [](const std::string& localPath, const std::string& url) {
        return DownloadManager::Instance().AddDownload(localPath, url);
    };
    downloads.ChangeDownTaskPriority = [](int serial, int priority) {
        DownloadManager::Instance().ChangeDownTaskPriority(serial, priority);
    };
}

void NetTypes::ResetForTests() {
    // The client's stand-in belongs to whoever installed it.
    DomainIsolationMgr::ResetForTests();
    AIMgr::ResetForTests();
    ServerTimeSync::ResetForTests();
    HttpNetAcion::ClearResponseActions();
    RemoteLogManager::ResetForTests();
    HttpUrl::ResetForTests();
}

}  // namespace GameFramework
