/*
 * Compares the version number of each model's data on this device with the server's and moves the
 * newer side across. UserLogin sets the flags, loads the local table and asks for the server's
 * versions; the reply leads to CompareVersions, which fills a download and an upload list, and
 * StartTransfers sends both out. Each later reply removes its keys from a list, and once both are
 * empty the table is saved and the completion message is sent. Between syncs AddGameVer raises a
 * key's number after a written save. CloseSynData makes replies ignored until the next login.
 */
#include "data/sync/GameDataVersionMgr.h"

#include <algorithm>
#include <boost/json.hpp>
#include <exception>
#include <filesystem>
#include <memory>

#include "core/base/ErrorText.h"
#include "core/events/GlobalEventType.h"
#include "core/events/MsgDispatcher.h"
#include "core/log/CLog.h"
#include "core/settings/GamePath.h"
#include "core/settings/PathComponent.h"
#include "core/util/UtilityText.h"
#include "data/models/DataManagerPool.h"
#include "data/sync/GameDataSyncReporter.h"
#include "data/sync/PlayerDataServer.h"
#include "data/userdata/GlobalData.h"
#include "platform/JsonUtility.h"
#include "platform/Log.h"
#include "serialization/files/FileCryptoHelper.h"
#include "serialization/files/FileManager.h"

namespace GameFramework {

namespace GameDataVersionText {

const char* Bool(bool v) { return v ? "True" : "False"; }

// What a log line writes for a caught error: for a file error its kind and the
// system's message, without the paths (they hold the user's folder).
std::string Error(const std::exception& e) {
    if (const auto* fsError = dynamic_cast<const std::filesystem::filesystem_error*>(&e))
        return ErrorText::ShortName(e) + ": " + fsError->code().message();
    return ErrorText::FullText(e);
}

// The pool's models that take part in server sync, in the pool's order.
std::vector<std::shared_ptr<DataManagerBase>> SyncedModels() {
    // Empty when the pool has not been initialised, so callers need no check of their own.
    std::vector<std::shared_ptr<DataManagerBase>> models;
    if (const auto& registry = DataManagerPool::Instance().dataManagers) {
        for (const auto& [type, model] : *registry)
            if (model && model->AutoSyn) models.push_back(model);
    }
    return models;
}

std::shared_ptr<DataManagerBase> ModelOf(const std::string& dataKey) {
    if (const auto& registry = DataManagerPool::Instance().dataManagers) {
        for (const auto& [type, model] : *registry)
            if (model && model->DataKey() == dataKey) return model;
    }
    return nullptr;
}

}  // namespace GameDataVersionText

void GameDataVersionMgr::ResetForTests() {
    InstanceSlot<GameDataVersionMgr>::ResetForTests();
    // A static member, so replacing the instance does not reset it.
    IsUseOldDataUpload = true;
    GameDataSyncReporter::currentUid.clear();
}

// No value means the text is not a readable table, while "[]" is a valid empty one. A single
// element that is not an object rejects the whole text; an object without a dataKey is only left
// out.
std::optional<std::vector<GameDataVersionInfo>> GameDataVersionMgr::ReadVersionList(std::string_view text) {
    boost::system::error_code ec;
    const boost::json::value root = boost::json::parse(text, ec);
    if (ec || !root.is_array()) return std::nullopt;
    std::vector<GameDataVersionInfo> list;
    for (const boost::json::value& element : root.get_array()) {
        if (!element.is_object()) return std::nullopt;
        GameDataVersionInfo info;
        Engine::JsonUtility::FillFromObject(element.get_object(), info);
        if (!info.dataKey.empty()) list.push_back(std::move(info));
    }
    return list;
}

// The pointer refers into localVersions and is valid only until an entry is added or removed
// there.
GameDataVersionInfo* GameDataVersionMgr::FindLocal(const std::string& dataKey) {
    for (GameDataVersionInfo& v : localVersions)
        if (v.dataKey == dataKey) return &v;
    return nullptr;
}


// ---- login

void GameDataVersionMgr::UserLogin(int64_t userId, bool focusUpdate, bool isNewPlayer) {
    using GameDataVersionText::Bool;
    isClosed = false;
    userLoggedIn = true;
    // Sent before the other reports because it sets the user id they carry.
    GameDataSyncReporter::ReportLoginStartSynData(userId, focusUpdate, isNewPlayer);
    const std::string uid = std::to_string(userId);
    CLog::ReleaseLog(Utility::Text::Format("GameData:开始数据同步：Uid={0} IsNewPlayer={1} IsFocusUpdate={2}",
                                           uid, Bool(isNewPlayer), Bool(focusUpdate)));
    isFocusUpdate = focusUpdate;
    bool refresh = false;
    // Read before SetLoginUserID below replaces it; the comparison decides whether the models in
    // memory belong to another user.
    const std::string previous = GlobalData::LoginUserID();
    if (previous == uid) {
        CLog::ReleaseLog("GameData:和上次登陆ID一样 不用刷新内存数据");
    } else {
        GameDataSyncReporter::ReportLoginSynDataChangeUser(previous);
        CLog::ReleaseLog("GameData:上次登陆的UserID:" + previous);
        refresh = true;
    }
    GlobalData::SetLoginUserID(uid);
    if (focusUpdate) {
        GameDataSyncReporter::ReportLoginFocusUpdate();
        Engine::Debug::LogWarning("GameData:强制下载数据");
        refresh = true;
    }
    GamePath::Instance().ReshMineGameDataPath();
    isForceUpload = false;
    CLog::ReleaseLog("GameData:IsSynLocalData：" + std::to_string(GlobalData::IsSynLocalData()));
    // Only a new player on a device whose local data was not yet bound to an account gets here.
    // This wins over refresh: reloading would replace the very data that is to be uploaded.
    if (GlobalData::IsSynLocalData() == 0 && isNewPlayer) {
        // The models keep what they hold: the data played before the login.
        GameDataSyncReporter::ReportLoginFocusUpload();
        isForceUpload = true;
        Engine::Debug::LogWarning("GameData:强制上传数据");
    } else if (refresh) {
        CLog::ReleaseLog("GameData:刷新一下内存数据");
        // With false each model reads its own file; newer server data follows later, through the
        // version comparison.
        for (const auto& model : GameDataVersionText::SyncedModels()) model->UpdataData(false);
    }
    LoadLocalVersions(uid);
    // Left-over entries would be taken for duplicates of the new reply and compared again. The
    // request comes last because its reply is judged by the flags and the local table prepared
    // above.
    serverVersions.clear();
    PlayerDataServer::RequestGameDataVersion();
}

// Drops the running sync without the completion message. The local version table stays, so
// AddGameVer goes on counting.
void GameDataVersionMgr::CloseSynData() {
    isClosed = true;
    isSyncing = false;
    downloadKeys.clear();
    uploadKeys.clear();
    isFocusUpdate = false;
    isForceUpload = false;
}

// ---- the version file

bool GameDataVersionMgr::ReadLocalVersions() {
    // Set even when the file turns out to be missing or damaged, so AddGameVer does not read it
    // again and discard the numbers counted in memory.
    localLoaded = true;
    localVersions.clear();
    const std::string text = FileCryptoHelper::ReadModelFile(VersionFileKey, true);
    if (text.empty()) return false;
    const std::optional<std::vector<GameDataVersionInfo>> list = ReadVersionList(text);
    if (!list) {
        // A damaged table would otherwise be overwritten by the next save: kept
        // aside, and the keys start again from the models.
        CLog::Error("GameData:版本文件无法读取，按没有版本文件处理 len=" + std::to_string(text.size()));
        const std::string path = FileCryptoHelper::ModelFilePath(VersionFileKey, true);
        (void)Tools::FileManager::KeepUnreadable(path);
        return false;
    }
    for (const GameDataVersionInfo& info : *list) {
        // A key listed twice keeps its first place and takes the last number.
        if (GameDataVersionInfo* known = FindLocal(info.dataKey))
            known->versionNumber = info.versionNumber;
        else
            localVersions.push_back(info);
    }
    return true;
}

void GameDataVersionMgr::LoadLocalVersions(const std::string& userId) {
    GamePath::Instance().CreateUserFolder(userId);
    if (!ReadLocalVersions())
        CLog::Warning("Login:用户[" + userId + "] 本地为拥有版本文件");
    ReconcileLocalVersions();
}

// Brings the table in line with the synced models. With models A and B and a table of A:3 and C:5,
// the result is A:3 and B:-1. The -1 is lower than a server version of 0 or more, so such a key is
// downloaded if the server has it and uploaded if not.
void GameDataVersionMgr::ReconcileLocalVersions() {
    const auto models = GameDataVersionText::SyncedModels();
    std::vector<std::string> keys;
    keys.reserve(models.size());
    // The keys are collected once, as they are needed both to add missing entries and to drop
    // foreign ones.
    for (const auto& model : models) keys.push_back(model->DataKey());
    for (const std::string& key : keys)
        if (!FindLocal(key)) localVersions.push_back(GameDataVersionInfo{key, -1});
    std::erase_if(localVersions, [&](const GameDataVersionInfo& v) {
        return std::find(keys.begin(), keys.end(), v.dataKey) == keys.end();
    });
    SaveLocalVersions();
}

void GameDataVersionMgr::SaveLocalVersions() {
    versionList = localVersions;
    // The store logs and reports a failed write; the versions stay in memory and
    // the next save writes them all again.
    (void)FileCryptoHelper::SaveModelFile(VersionFileKey, Engine::JsonUtility::ToJson(versionList), true);
}

void GameDataVersionMgr::AddGameVer(const std::string& dataKey) {
    if (dataKey.empty()) {
        CLog::Error("GameData:AddGameVer时，DataKey为空");
        return;
    }
    // A save can come before the first login. Without this read, the table written below would
    // hold this key alone and replace the stored one.
    if (!localLoaded) (void)ReadLocalVersions();
    GameDataVersionInfo* info = FindLocal(dataKey);
    if (!info) {
        localVersions.push_back(GameDataVersionInfo{dataKey, -1});
        info = &localVersions.back();
    }
    // A new key starts at -1, so its first written save gives version 0 and the next one 1.
    ++info->versionNumber;
    SaveLocalVersions();
}

void GameDataVersionMgr::RequestPlayerData(const std::vector<std::string>& keys) {
    PlayerDataServer::GetPlayerData(keys);
}

// ---- the server's replies

void GameDataVersionMgr::ReceiveServerVersion(const VersionPairs& versions) {
    if (isClosed) {
        CLog::GameModelLog("数据同步模块被关闭");
        return;
    }
    for (const auto& pair : versions) {
        const std::string& key = pair.first;
        const int version = pair.second;
        const auto known = std::find_if(serverVersions.begin(), serverVersions.end(),
                                        [&](const GameDataVersionInfo& v) { return v.dataKey == key; });
        if (known == serverVersions.end()) {
            serverVersions.push_back(GameDataVersionInfo{key, version});
            continue;
        }
        CLog::Warning(Utility::Text::Format("GameData:服务器版本中数据[{0}]重复，使用后一个版本号[{1}]", key, version));
        known->versionNumber = version;
    }
    // Before the first login of the run there is no user's table to compare with:
    // the versions are only kept.
    if (userLoggedIn) CompareVersions();
}

// The higher version wins and equal ones are left alone. With local A:3, B:5, C:-1 and server A:4,
// B:5, D:2, the downloads are A (3 is below 4) and D (no local entry), and the upload is C (not on
// the server).
void GameDataVersionMgr::CompareVersions() {
    downloadKeys.clear();
    uploadKeys.clear();
    // The forced lists are put in front of the normal comparison, so a key can appear twice: in
    // the example above a focus update gives A, B, D, A, D. The code that removes keys therefore
    // takes out every copy.
    if (isFocusUpdate)
        for (const GameDataVersionInfo& server : serverVersions) downloadKeys.push_back(server.dataKey);
    if (isForceUpload) {
        for (const GameDataVersionInfo& local : localVersions) {
            uploadKeys.push_back(local.dataKey);
            CLog::Warning("GameData:触发老用户数据绑定,强制上传本地数据");
        }
    }
    for (const GameDataVersionInfo& server : serverVersions) {
        const GameDataVersionInfo* local = FindLocal(server.dataKey);
        if (!local || local->versionNumber < server.versionNumber) downloadKeys.push_back(server.dataKey);
    }
    for (const GameDataVersionInfo& local : localVersions) {
        const auto server = std::find_if(serverVersions.begin(), serverVersions.end(),
                                         [&](const GameDataVersionInfo& v) { return v.dataKey == local.dataKey; });
        if (server == serverVersions.end() || server->versionNumber < local.versionNumber)
            uploadKeys.push_back(local.dataKey);
    }
    StartTransfers();
}

void GameDataVersionMgr::StartTransfers() {
    // Must be set before anything is sent, because replies do not shorten the lists while it is
    // false.
    isSyncing = true;
    // With both lists empty the sync completes here, and the rest of the method finds nothing to
    // send.
    CheckSyncEnd();
    if (!downloadKeys.empty()) {
        for (const std::string& key : downloadKeys) CLog::Log("需要下载的数据：" + key);
        GameDataSyncReporter::ReportLoginSynDataNeedUpdateData(downloadKeys);
        RequestPlayerData(downloadKeys);
    }
    if (uploadKeys.empty()) return;
    GameDataSyncReporter::ReportLoginSynDataNeedUploadData(uploadKeys);
    // Two sources for the uploaded text: this branch has the models save from memory into the
    // pool's queue and then pushes it, the other reads each model's file.
    if (IsUseOldDataUpload) {
        // A copy: a confirmation may arrive while the pool queues.
        const std::vector<std::string> keys = uploadKeys;
        DataManagerPool::Instance().UploadKeys(keys);
        DataManagerPool::Instance().PushDataToServer();
        return;
    }
    const std::vector<std::string> keys = uploadKeys;
    for (const std::string& key : keys) {
        const std::shared_ptr<DataManagerBase> model = GameDataVersionText::ModelOf(key);
        if (!model) continue;
        CLog::GameModelLog("Login:需要上传数据[" + key + "]");
        PlayerDataServer::AddUpLoadPlayerData(key, FileCryptoHelper::ReadModelFile(key, model->AutoSyn));
    }
}

void GameDataVersionMgr::ReceivePlayerData(const std::vector<GameDataItem>& items) {
    if (isClosed) {
        CLog::GameModelLog("数据同步模块被关闭");
        return;
    }
    for (const GameDataItem& item : items) {
        // The model takes the data before its key leaves the list, so the completion message is
        // sent only after every awaited model was handed its text.
        DataManagerPool::Instance().ReceiveServerData(item.dataKey, item.JsonData);
        // Data asked for outside a sync, as by UpdataData(true), reaches its model but leaves the
        // version table as it is.
        if (!isSyncing) continue;
        // Searches again after each removal, as erase invalidates the iterator: A, B, A becomes B
        // when A arrives.
        for (auto it = std::find(downloadKeys.begin(), downloadKeys.end(), item.dataKey); it != downloadKeys.end();
             it = std::find(downloadKeys.begin(), downloadKeys.end(), item.dataKey)) {
            downloadKeys.erase(it);
            CLog::Log("收到游戏数据：,还剩" + std::to_string(downloadKeys.size()));
        }
        if (GameDataVersionInfo* local = FindLocal(item.dataKey)) {
            // -1 is the number of an entry that has no version yet, so it is not taken over from
            // the server; the local number stays.
            if (item.versionNumber == -1)
                CLog::Warning(Utility::Text::Format("GameData:数据[{0}]版本号异常[{1}]", item.dataKey, item.versionNumber));
            else
                local->versionNumber = item.versionNumber;
        }
    }
    if (isSyncing) CheckSyncEnd();
}

void GameDataVersionMgr::ReceiveUploadResult(const VersionPairs& versions) {
    if (isClosed) {
        CLog::GameModelLog("数据同步模块被关闭");
        return;
    }
    if (!isSyncing) return;
    for (const auto& [key, version] : versions) {
        CLog::GameModelLog("GameData:数据上传成功" + key);
        std::erase(uploadKeys, key);
        CLog::GameModelLog("GameData:剩余同步数据个数" + std::to_string(uploadKeys.size()));
        GameDataVersionInfo* local = FindLocal(key);
        if (!local) continue;
        // Takes the server's number, so the next comparison finds both sides equal. It reaches the
        // disk when FinishSync saves the table.
        local->versionNumber = version;
        // An ordinary upload is done at this point; only data bound to an account for the first
        // time also needs its file copied.
        if (!isForceUpload) continue;
        // The file written before the login becomes the account's: only for a key
        // of a model of this game whose name is one plain file name.
        if (!GameDataVersionText::ModelOf(key) || !IsSafePathComponent(key)) {
            CLog::Warning("GameData:离线数据覆盖跳过未注册的数据Key len=" + std::to_string(key.size()));
            continue;
        }
        // A failed copy is logged and the loop goes on, since the server has already confirmed
        // this key.
        try {
            const GamePath& paths = GamePath::Instance();
            Tools::FileManager::Instance().CopyFile(paths.MineGameDataBasePath() + key + ".txt",
                                                    paths.MineGameDataPath() + key + ".txt");
        } catch (const std::exception& e) {
            CLog::Error("离线数据覆盖账号数据发生错误：" + GameDataVersionText::Error(e));
        }
    }
    CheckSyncEnd();
}

// Called after each batch of replies and does nothing while either list still holds a key.
void GameDataVersionMgr::CheckSyncEnd() {
    if (!downloadKeys.empty() || !uploadKeys.empty()) return;
    if (isForceUpload) {
        CLog::ReleaseLog("Login:账号数据同步 强制上传数据完成，把本地数据标识成无法再次绑定");
        // From now on UserLogin no longer takes the forced upload branch, so the same local data
        // is not bound to a second account.
        GlobalData::SetIsSynLocalData(1);
    }
    FinishSync();
}

// The flag is cleared and the table saved before the message goes out, so a listener sees a
// finished sync, and one that starts a new sync does not have its state reset afterwards.
void GameDataVersionMgr::FinishSync() {
    GameDataSyncReporter::ReportLoginSynDataActionSucess();
    isSyncing = false;
    SaveLocalVersions();
    CLog::ReleaseLog("Login:同步数据完成");
    MsgDispatcher::SendMessage(GlobalEventType::LoginSynDataOver);
}

}  // namespace GameFramework
