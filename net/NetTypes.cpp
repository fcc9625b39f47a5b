#include "net/NetTypes.h"

#include "core/lifecycle/GameFrameWorkQorv.h"
#include "data/sync/PlayerDataServer.h"
#include "net/DomainIsolationMgr.h"
#include "net/DomainTable.h"
#include "net/HttpManager.h"
#include "net/RemoteLogManager.h"

namespace GameFramework {

void RegisterNetTypes() {
    PlayerDataServer::UpLoadPlayerDataRoute = [](const std::map<std::string, std::string>& datas) {
        return HttpManager::Instance().UpLoadPlayerData(datas);
    };
    PlayerDataServer::GetPlayerDataRoute = [](const std::vector<std::string>& keys) {
        HttpManager::Instance().GetPlayerData(keys);
    };
    LifecycleHooks::LogRemoteInitInfo = [] { RemoteLogManager::Instance()->LogInitInfo(); };
    LifecycleHooks::DomainTableAddress = [] { return DomainTable::Address(); };
    LifecycleHooks::ReadDomainTable = [](std::span<const uint8_t> bytes) { return DomainTable::Read(bytes); };
}

void NetTypes::ResetForTests() {
    // The transmitter belongs to whoever installed it.
    DomainIsolationMgr::ResetForTests();
    RemoteLogManager::ResetForTests();
}

}  // namespace GameFramework
