#include "data/sync/GameDataVersionMgr.h"

#include <memory>

#include "core/log/CLog.h"
#include "data/models/DataManagerPool.h"
#include "data/sync/PlayerDataServer.h"
#include "platform/JsonUtility.h"
#include "serialization/files/FileCryptoHelper.h"

namespace GameFramework {

void GameDataVersionMgr::ResetForTests() { InstanceSlot<GameDataVersionMgr>::ResetForTests(); }

void GameDataVersionMgr::AddGameVer(const std::string& dataKey) {
    if (dataKey.empty()) {
        CLog::Error("GameData:AddGameVer时，DataKey为空");
        return;
    }
    GameDataVersionInfo* info = nullptr;
    for (GameDataVersionInfo& v : localVersions)
        if (v.dataKey == dataKey) info = &v;
    if (!info) {
        localVersions.push_back(GameDataVersionInfo{dataKey, -1});
        info = &localVersions.back();
    }
    ++info->versionNumber;
    SaveLocalVersions();
}

void GameDataVersionMgr::SaveLocalVersions() {
    // The store logs and reports a failed write; the versions stay in memory and
    // the next raise writes them all again.
    (void)FileCryptoHelper::SaveModelFile(VersionFileKey, Engine::JsonUtility::ToJson(localVersions), true);
}

void GameDataVersionMgr::RequestPlayerData(const std::vector<std::string>& keys) {
    PlayerDataServer::GetPlayerData(keys);
}

void GameDataVersionMgr::ReceiveServerVersion(const std::map<std::string, int>& versions) {
    for (const auto& [key, version] : versions) serverVersions.push_back(GameDataVersionInfo{key, version});
}

void GameDataVersionMgr::ReceivePlayerData(const std::vector<GameDataItem>& items) {
    for (const GameDataItem& item : items) DataManagerPool::Instance().ReceiveServerData(item.dataKey, item.JsonData);
}

void GameDataVersionMgr::ReceiveUploadResult(const std::map<std::string, int>& versions) { (void)versions; }

}  // namespace GameFramework
