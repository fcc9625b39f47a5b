#include "data/models/DataManagerBase.h"

#include <exception>
#include <filesystem>
#include <system_error>

#include "core/log/CLog.h"
#include "data/login/ILoginProcedure.h"
#include "data/models/DataManagerPool.h"
#include "data/sync/GameDataVersionMgr.h"
#include "platform/TypeRegistry.h"
#include "serialization/crypto/MD5Utils.h"
#include "serialization/files/FileCryptoHelper.h"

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
    std::string digest;
    // While a login is in progress every save goes through and the digest stays.
    if (!loggingIn) {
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
    if (serverMode && AutoSyn) DataManagerPool::Instance().QueueServerData(DataKey(), text);
}

bool DataManagerBase::WriteLocalFile(const std::string& text) {
    if (static_cast<int32_t>(ILoginProcedure::accountType) <= 9) return false;
    return FileCryptoHelper::SaveModelFile(DataKey(), text, AutoSyn);
}

std::string DataManagerBase::ReadLocalData() {
    std::string text = FileCryptoHelper::ReadModelFile(DataKey(), AutoSyn);
    if (text.empty()) {
        // A file with content that gives no text could not be read or deciphered.
        std::error_code ec;
        const std::string path = LocalFilePath();
        if (!path.empty() && std::filesystem::is_regular_file(path, ec) && std::filesystem::file_size(path, ec) > 0 && !ec)
            KeepUnreadableFile();
    }
    return text;
}

void DataManagerBase::KeepUnreadableFile() const {
    std::error_code ec;
    const std::string path = LocalFilePath();
    if (path.empty() || !std::filesystem::is_regular_file(path, ec)) return;
    const std::string bad = path + ".bad";
    std::filesystem::copy_file(path, bad, std::filesystem::copy_options::overwrite_existing, ec);
    if (ec) CLog::Error("保留无法读取的文件失败：" + bad + " " + ec.message());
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
    WriteLocalFile(text);
}

}  // namespace GameFramework
