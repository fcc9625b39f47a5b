#include "data/sync/GameDataVersionMgr.h"

#include <memory>

#include "core/log/CLog.h"
#include "net/HttpManager.h"
#include "platform/JsonUtility.h"
#include "serialization/files/FileCryptoHelper.h"

namespace GameFramework {
namespace {
std::unique_ptr<GameDataVersionMgr>& Slot() {
    static std::unique_ptr<GameDataVersionMgr> slot;
    return slot;
}
}  // namespace

GameDataVersionMgr* GameDataVersionMgr::Instance() {
    auto& slot = Slot();
    if (!slot) slot.reset(new GameDataVersionMgr());
    return slot.get();
}

void GameDataVersionMgr::ResetForTests() { Slot().reset(); }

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
    HttpManager::Instance()->GetPlayerData(keys);
}

}  // namespace GameFramework
