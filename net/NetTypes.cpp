#include "net/NetTypes.h"

#include "data/sync/PlayerDataServer.h"
#include "net/HttpManager.h"

namespace GameFramework {

void RegisterNetTypes() {
    PlayerDataServer::UpLoadPlayerDataRoute = [](const std::map<std::string, std::string>& datas) {
        return HttpManager::Instance().UpLoadPlayerData(datas);
    };
    PlayerDataServer::GetPlayerDataRoute = [](const std::vector<std::string>& keys) {
        HttpManager::Instance().GetPlayerData(keys);
    };
}

void NetTypes::ResetForTests() {
    // The transmitter belongs to whoever installed it; nothing else is kept.
}

}  // namespace GameFramework
