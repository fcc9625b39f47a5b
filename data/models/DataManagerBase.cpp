#include "data/models/DataManagerBase.h"

#include <exception>

#include "core/log/CLog.h"
#include "data/login/ILoginProcedure.h"
#include "data/models/DataManagerPool.h"
#include "data/sync/GameDataVersionMgr.h"
#include "platform/TypeRegistry.h"
#include "serialization/crypto/MD5Utils.h"
#include "serialization/files/FileCryptoHelper.h"
#include "serialization/files/FileManager.h"
#include "serialization/json/Json.h"

namespace GameFramework {
namespace {
bool LoginInProgress() {
    ILoginProcedure* login = ILoginProcedure::Current();
    return login && login->IsLogining();
}

bool UseServer() { return ILoginProcedure::IsUseServer(); }
}  // namespace

std::string DataManagerBase::DataKey() const { return Engine::TypeRegistry::Name(typeid(*this)); }

std::string DataManagerBase::LocalFilePath() const {
    try {
        return FileCryptoHelper::ModelFilePath(DataKey(), AutoSyn);
    } catch (const std::exception&) {
        return std::string();  // no game data folder
    }
}

void DataManagerBase::SaveLocalData(const std::string& text) {
    const bool loggingIn = LoginInProgress();
    // A save from memory for the pool's UploadKeys: the sync waits for this text,
    // so it is queued even when it has not changed since the last save.
    const bool uploadOnly = !IsSaveLocal;
    std::string digest;
    // While a login is in progress every save goes through and the digest stays.
    if (!loggingIn && !uploadOnly) {
        digest = MD5Utils::MD5(text);
        if (digest == lastSaveMd5) {
            CLog::Log(LogTAG::GameTAG1, "[" + DataKey() + "]数据没有发生变化，不存储");
            return;
        }
    }
    const bool serverMode = (loggingIn && ILoginProcedure::IsLoginInvalid) || UseServer();
    if (IsSaveLocal) {
        // The digest and the version move only once the file is on disk, so a
        // failed (or skipped) write is tried again by the next save.
        if (WriteLocalFile(text)) {
            if (!loggingIn) lastSaveMd5 = digest;
            if (serverMode && AutoSyn) GameDataVersionMgr::Instance().AddGameVer(DataKey());
        }
    }
    if ((serverMode || uploadOnly) && AutoSyn) DataManagerPool::Instance().QueueServerData(DataKey(), text);
}

bool DataManagerBase::WriteLocalFile(const std::string& text) {
    if (static_cast<int32_t>(ILoginProcedure::accountType) <= 9) return false;
    return FileCryptoHelper::SaveModelFile(DataKey(), text, AutoSyn);
}

std::string DataManagerBase::ReadLocalData() {
    // A file that cannot be read or deciphered is kept aside by the store itself.
    std::string text = FileCryptoHelper::ReadModelFile(DataKey(), AutoSyn);
    if (!text.empty() && Json::IsCutShort(text)) {
        // Model files are written whole, so a JSON text that does not reach its
        // closing bracket is damage: kept aside, and the model starts afresh.
        CLog::Error("[" + DataKey() + "]本地数据不完整，无法读取 len=" + std::to_string(text.size()));
        KeepUnreadableFile();
        return std::string();
    }
    return text;
}

void DataManagerBase::KeepUnreadableFile() const {
    const std::string path = LocalFilePath();
    // KeepUnreadable logs its own failure and then keeps the file from being
    // replaced in this run, so the result needs no handling here.
    if (!path.empty()) (void)Tools::FileManager::KeepUnreadable(path);
}

void DataManagerBase::UpdataData(bool fromServer) {
    if (fromServer && UseServer() && AutoSyn) {
        GameDataVersionMgr::Instance().RequestPlayerData({DataKey()});
        return;
    }
    UpdateDataCallBack(ReadLocalData());
}

void DataManagerBase::ApplyServerData(const std::string& text) {
    UpdateDataCallBack(text);
    // A failed write is logged and reported by the store; the model holds the
    // server's data and the next change saves it again.
    (void)WriteLocalFile(text);
}

}  // namespace GameFramework
