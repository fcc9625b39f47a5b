#include "net/NetTypes.h"

#include "data/sync/PlayerDataServer.h"
#include "net/DownloadManager.h"
#include "net/HttpManager.h"
#include "platform/TypeRegistry.h"
#include "resources/task/DownloadHook.h"

namespace GameFramework {

void RegisterNetTypes() {
    Engine::TypeRegistry::Register<DownloadManager, Engine::Component>("GameFramework.DownloadManager");
    PlayerDataServer::UpLoadPlayerDataRoute = [](const std::map<std::string, std::string>& datas) {
        return HttpManager::Instance().UpLoadPlayerData(datas);
    };
    PlayerDataServer::GetPlayerDataRoute = [](const std::vector<std::string>& keys) {
        HttpManager::Instance().GetPlayerData(keys);
    };
    DownloadHook& downloads = DownloadHook::Installed();
    downloads.haveDownTask = [](const std::string& url) { return DownloadManager::Instance().HaveDownTask(url); };
    downloads.addDownload = [](const std::string& localPath, const std::string& url) {
        return DownloadManager::Instance().AddDownload(localPath, url);
    };
    downloads.changeDownTaskPriority = [](int serial, int priority) {
        DownloadManager::Instance().ChangeDownTaskPriority(serial, priority);
    };
}

void NetTypes::ResetForTests() {
    // The transmitter belongs to whoever installed it; nothing else is kept.
}

}  // namespace GameFramework
