#include "serialization/files/FileCryptoHelper.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/log/CLog.h"
#include "core/settings/AppSetting.h"
#include "core/settings/GameConst.h"
#include "core/settings/GamePath.h"
#include "core/settings/PathComponent.h"
#include "core/util/Encoding.h"
#include "platform/Log.h"
#include "serialization/crypto/MD5Utils.h"
#include "serialization/crypto/XXTEAHelper.h"
#include "serialization/files/FileErrors.h"
#include "serialization/files/FileManager.h"

namespace fs = std::filesystem;

namespace GameFramework {
namespace {

using Tools::FileManager;
constexpr int32_t kModelFileUnreadable = 1006;

std::span<const uint8_t> AsBytes(const std::string& s) { return {reinterpret_cast<const uint8_t*>(s.data()), s.size()}; }

std::string ToText(const std::vector<uint8_t>& b) { return Encoding::UTF8().GetString(b.data(), b.size()); }

std::vector<uint8_t> ReadExisting(const std::string& path) {
    std::optional<std::vector<uint8_t>> b = FileManager::ReadFileBytes(path);
    if (!b) throw fs::filesystem_error("read", path, std::make_error_code(std::errc::no_such_file_or_directory));
    return std::move(*b);
}

// The whole file straight from the file system.
std::vector<uint8_t> ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw fs::filesystem_error("open", path, std::make_error_code(std::errc::no_such_file_or_directory));
    std::vector<uint8_t> out((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw fs::filesystem_error("read", path, std::make_error_code(std::errc::io_error));
    return out;
}

}  // namespace

std::string FileCryptoHelper::ModelFilePath(const std::string& dataKey, bool autoSync) {
    const GamePath& paths = GamePath::Instance();
    const std::string& folder = autoSync ? paths.MineGameDataPath() : paths.MineGameDataBasePath();
    // Without the game's data folder the path would be relative to the working folder.
    if (folder.empty()) throw std::logic_error("The game data folder is not set.");
    return folder + dataKey + ".txt";
}

bool FileCryptoHelper::SaveModelFile(const std::string& dataKey, const std::string& text, bool autoSync) {
    try {
        const std::string path = ModelFilePath(dataKey, autoSync);
        if (CLog::Passes(LogTAG::GameModel))
            CLog::GameModelLog("Login:存储本地数据文件=savePath:[" + path + "]  str[" + FileErrors::TextSummary(text) + "]");
        const Bytes cipher = XXTEAHelper::Encrypt(AsBytes(text), GameConst::GameDataKey());
        return FileManager::SaveFileAtomic(path, cipher);
    } catch (const std::exception& e) {
        CLog::Error("存储本地文件发生异常：" + FileErrors::FullText(e));
        return false;
    }
}

std::string FileCryptoHelper::ReadModelFile(const std::string& dataKey, bool autoSync) {
    try {
        const std::string path = ModelFilePath(dataKey, autoSync);
        if (!FileManager::IsFileExists(path)) return std::string();
        const Bytes cipher = ReadExisting(path);
        const std::string text = ToText(XXTEAHelper::Decrypt(cipher, GameConst::GameDataKey()));
        if (CLog::Passes(LogTAG::GameModel))
            CLog::GameModelLog("Login:读取本地数据文件=savePath:[" + path + "]  str[" + FileErrors::TextSummary(text) + "]");
        return text;
    } catch (const std::exception& e) {
        FileErrors::ReportClientError(kModelFileUnreadable, "path=" + dataKey + " exceptionName=" + FileErrors::ShortName(e));
        CLog::Error("读取[" + dataKey + "]本地文件发生异常:" + FileErrors::FullText(e));
        return std::string();
    }
}

void FileCryptoHelper::DeleteModelFile(const std::string& dataKey, bool autoSync) {
    try {
        FileManager::DelFile(ModelFilePath(dataKey, autoSync));
    } catch (const std::exception& e) {
        CLog::Error("删除本地文件发生异常" + FileErrors::FullText(e));
    }
}

void FileCryptoHelper::SaveGameData(const std::string& path, const std::string& text) {
    try {
        FileManager::SaveFileBytes(path, XXTEAHelper::Encrypt(AsBytes(text), GameConst::GameDataKey()));
    } catch (const std::exception& e) {
        CLog::Error("存储本地文件发生异常：" + FileErrors::FullText(e));
    }
}

std::string FileCryptoHelper::ReadGameData(const std::string& path) {
    try {
        if (!FileManager::IsFileExists(path)) return std::string();
        return ToText(XXTEAHelper::Decrypt(ReadExisting(path), GameConst::GameDataKey()));
    } catch (const std::exception& e) {
        CLog::Error("读取本地文件[" + path + "]发生异常" + FileErrors::FullText(e));
        return std::string();
    }
}

bool FileCryptoHelper::SaveEncryptedText(const std::string& path, const std::string& text) {
    return FileManager::SaveFileBytes(path, XXTEAHelper::Encrypt(AsBytes(text), GameConst::FileKey()));
}

std::string FileCryptoHelper::ReadDecryptedText(const std::string& path) {
    if (!FileManager::IsFileExists(path)) return std::string();
    return ToText(XXTEAHelper::Decrypt(ReadExisting(path), GameConst::FileKey()));
}

void FileCryptoHelper::EncryptFile(const std::string& path) {
    const Bytes plain = ReadExisting(path);
    FileManager::ReplaceFileAtomically(path, XXTEAHelper::Encrypt(plain, GameConst::FileKey()));
}

void FileCryptoHelper::EncryptWholeFile(const std::string& path, const std::string& key) {
    const Bytes plain = ReadWhole(path);
    const Bytes cipher = XXTEAHelper::Encrypt(plain, key.empty() ? GameConst::DefaultConfigKey() : key);
    FileManager::ReplaceFileAtomically(path, cipher);
}

std::string FileCryptoHelper::DecryptToString(std::span<const uint8_t> bytes) {
    return ToText(XXTEAHelper::Decrypt(bytes, GameConst::FileKey()));
}

FileCryptoHelper::Bytes FileCryptoHelper::ReadAndEncrypt(const std::string& path) {
    return XXTEAHelper::Encrypt(ReadExisting(path), GameConst::FileKey());
}

FileCryptoHelper::Bytes FileCryptoHelper::ReadAndDecrypt(const std::string& path) {
    return XXTEAHelper::Decrypt(ReadExisting(path), GameConst::FileKey());
}

FileCryptoHelper::Bytes FileCryptoHelper::DecryptBytes(std::span<const uint8_t> bytes, const std::string& key) {
    return XXTEAHelper::Decrypt(bytes, key.empty() ? GameConst::DefaultConfigKey() : key);
}

bool FileCryptoHelper::EncryptAssetBundle(const std::string& bundleName, const std::string& path, const std::string& key) {
    if (bundleName.rfind("data/", 0) == 0) {
        Engine::Debug::Log("单独混淆配置文件：" + path);
        EncryptWholeFile(path, key);
        return true;
    }
    int64_t length = 0;
    const std::string digest = MD5Utils::MD5File(path, length);
    const std::string_view t = digest;
    Bytes reversed(BundleHeaderSize);
    for (int i = 0; i < BundleHeaderSize; ++i)
        reversed[static_cast<size_t>(i)] = static_cast<uint8_t>(t[static_cast<size_t>(BundleHeaderSize - 1 - i) % t.size()]);
    try {
        const Bytes cipher = XXTEAHelper::Encrypt(reversed, key.empty() ? GameConst::FileKey() : key);
        const Bytes bundle = ReadWhole(path);
        Bytes out;
        out.reserve(BundleHeaderSize + bundle.size());
        out.insert(out.end(), cipher.begin(), cipher.begin() + BundleHeaderSize);
        out.insert(out.end(), bundle.begin(), bundle.end());
        FileManager::ReplaceFileAtomically(path, out);
        return true;
    } catch (const std::exception& e) {
        Engine::Debug::LogError("加密文件错误：" + path);
        Engine::Debug::LogError("异常信息：" + FileErrors::FullText(e));
        std::error_code ec;
        fs::remove(path + ".temp", ec);
        return false;
    }
}

void FileCryptoHelper::ClearLocalData() {
    const std::string root = GamePath::Instance().RootPath();
    const std::string game = AppSetting::MineGameName();
    // Only whole folders directly inside the root are emptied: a game name that is
    // empty or not one plain path element would reach the root itself or beyond.
    if (root.empty()) {
        CLog::Error(std::string("清空本地数据文件夹失败：数据根目录为空"));
    } else {
        if (IsSafePathComponent(game)) {
            if (!FileManager::DeletDir(root + game)) CLog::Error("清空本地数据文件夹未完成：" + root + game);
        } else {
            CLog::Error("清空本地数据文件夹已拒绝，游戏名称不合法：[" + game + "]");
        }
        if (!FileManager::DeletDir(root + "UserData")) CLog::Error("清空本地数据文件夹未完成：" + root + "UserData");
    }
    if (SetGlobalSaveDisabled) SetGlobalSaveDisabled(true);
    CLog::GFDefaultLog(std::string("清空本地数据文件夹"));
}

}  // namespace GameFramework
