#include "net/NetTypes.h"

#include <optional>

#include "core/lifecycle/GameFrameWorkQorv.h"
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
