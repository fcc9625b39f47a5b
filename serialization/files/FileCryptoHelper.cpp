/*
 * Moves texts and bundles between plain form in memory and XXTEA ciphertext on disk. The saves and
 * reads fetch their role's key before they touch the file; then text goes through AsBytes and
 * XXTEAHelper to a FileManager write, and comes back through ReadExisting, Decrypt and ToText. The
 * model and game-data methods turn failures into false or an empty string, while the file-key
 * methods mostly pass them to the caller. FileManager in turn forwards its own enciphered-file
 * methods here.
 */
#include "serialization/files/FileCryptoHelper.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/log/CLog.h"
#include "core/settings/AppSetting.h"
#include "core/settings/FrameworkSettings.h"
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

// A role whose key is missing or empty: nothing is enciphered or deciphered.
class MissingCipherKey : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The key of a role. A missing or empty key is never used as a key (files written
// under it would be lost at the next start with the right key): one error line
// names the setting, never a value, and the operation fails.
std::string KeyOf(const char* setting) {
    std::string key = FrameworkSettings::Get(setting);
    if (!key.empty()) return key;
    CLog::Error(std::string("加密密钥设置缺失或为空，不加解密文件：") + setting);
    // The separate type lets callers tell this case from other failures: the setting is already
    // logged, so their handlers return without a second line.
    throw MissingCipherKey(std::string("The cipher key setting is missing or empty: ") + setting);
}
std::string FileKey() { return KeyOf(GameConst::FileKeySetting); }
std::string GameDataKey() { return KeyOf(GameConst::GameDataKeySetting); }
std::string DefaultConfigKey() { return KeyOf(GameConst::DefaultConfigKeySetting); }

// The span only points into the string, so the string must outlive it.
std::span<const uint8_t> AsBytes(const std::string& s) { return {reinterpret_cast<const uint8_t*>(s.data()), s.size()}; }

std::string ToText(const std::vector<uint8_t>& b) { return Encoding::UTF8().GetString(b.data(), b.size()); }

std::vector<uint8_t> ReadExisting(const std::string& path) {
    // Reads through FileManager, so its size limit applies. A missing file comes back as nullopt
    // and is turned into an error here, because callers need the bytes.
    std::optional<std::vector<uint8_t>> b = FileManager::ReadFileBytes(path);
    if (!b) throw fs::filesystem_error("read", path, std::make_error_code(std::errc::no_such_file_or_directory));
    return std::move(*b);
}

// The whole file straight from the file system.
std::vector<uint8_t> ReadWhole(const std::string& path) {
    // Opened directly, so FileManager's size limit does not apply to whole bundles read this way.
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
    // No separator is added, so the folder must already end with one: "/d/" and "Bag" give
    // "/d/Bag.txt".
    return folder + dataKey + ".txt";
}

bool FileCryptoHelper::SaveModelFile(const std::string& dataKey, const std::string& text, bool autoSync) {
    try {
        const std::string key = GameDataKey();
        const std::string path = ModelFilePath(dataKey, autoSync);
        if (CLog::Passes(LogTAG::GameModel))
            CLog::GameModelLog("Login:存储本地数据文件=savePath:[" + path + "]  str[" + FileErrors::TextSummary(text) + "]");
        // An empty text enciphers to zero bytes, so an empty file is written, and ReadModelFile
        // accepts that as an empty text.
        const Bytes cipher = XXTEAHelper::Encrypt(AsBytes(text), key);
        return FileManager::SaveFileAtomic(path, cipher);
    } catch (const MissingCipherKey&) {
        return false;
    } catch (const std::exception& e) {
        CLog::Error("存储本地文件发生异常：" + FileErrors::FullText(e));
        return false;
    }
}

std::string FileCryptoHelper::ReadModelFile(const std::string& dataKey, bool autoSync) {
    // Declared outside the try so that the handler can tell whether the failure came before or
    // after the path was known.
    std::string path;
    try {
        const std::string key = GameDataKey();
        path = ModelFilePath(dataKey, autoSync);
        // A player without a saved file is the normal first start, so it returns before anything
        // could count as an error.
        if (!FileManager::IsFileExists(path)) return std::string();
        const Bytes cipher = ReadExisting(path);
        // A wrong key can by chance produce a length word of 0, which Decrypt accepts as an empty
        // result. The check below turns that into an error, so a damaged file does not pass for an
        // empty save.
        const std::string text = ToText(XXTEAHelper::Decrypt(cipher, key));
        // Only an empty file holds an empty text.
        if (text.empty() && !cipher.empty()) throw XXTEADecryptError("The file deciphers to no text.");
        if (CLog::Passes(LogTAG::GameModel))
            CLog::GameModelLog("Login:读取本地数据文件=savePath:[" + path + "]  str[" + FileErrors::TextSummary(text) + "]");
        return text;
    } catch (const MissingCipherKey&) {
        // Leaves before KeepUnreadable runs: a missing key says nothing about the file, which must
        // stay where it is.
        return std::string();
    } catch (const std::exception& e) {
        FileErrors::ReportClientError(kModelFileUnreadable, "path=" + dataKey + " exceptionName=" + FileErrors::ShortName(e));
        CLog::Error("读取[" + dataKey + "]本地文件发生异常:" + FileErrors::FullText(e));
        // The next save would replace what the player had: the file is kept aside
        // (or, failing that, kept from being replaced; KeepUnreadable logs why).
        if (!path.empty()) (void)FileManager::KeepUnreadable(path);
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

bool FileCryptoHelper::SaveGameData(const std::string& path, const std::string& text) {
    try {
        // SaveFileBytes handles an ordinary write failure itself with a toast and false; access
        // errors are thrown and end in the logging handler below.
        return FileManager::SaveFileBytes(path, XXTEAHelper::Encrypt(AsBytes(text), GameDataKey()));
    } catch (const MissingCipherKey&) {
        return false;
    } catch (const std::exception& e) {
        CLog::Error("存储本地文件发生异常：" + FileErrors::FullText(e));
        return false;
    }
}

// Unlike ReadModelFile, a failure here is only logged: no client error is reported and the file is
// not moved aside. The caller gets an empty string for a missing file and for a failed read alike.
std::string FileCryptoHelper::ReadGameData(const std::string& path) {
    try {
        const std::string key = GameDataKey();
        if (!FileManager::IsFileExists(path)) return std::string();
        return ToText(XXTEAHelper::Decrypt(ReadExisting(path), key));
    } catch (const MissingCipherKey&) {
        return std::string();
    } catch (const std::exception& e) {
        CLog::Error("读取本地文件[" + path + "]发生异常" + FileErrors::FullText(e));
        return std::string();
    }
}

bool FileCryptoHelper::SaveEncryptedText(const std::string& path, const std::string& text) {
    std::string key;
    try {
        // Only the key lookup is guarded; errors from enciphering or from denied access leave this
        // method.
        key = FileKey();
    } catch (const MissingCipherKey&) {
        return false;
    }
    return FileManager::SaveFileBytes(path, XXTEAHelper::Encrypt(AsBytes(text), key));
}

std::string FileCryptoHelper::ReadDecryptedText(const std::string& path) {
    // The key comes first, so a missing key raises an error even when the file does not exist.
    const std::string key = FileKey();
    if (!FileManager::IsFileExists(path)) return std::string();
    return ToText(XXTEAHelper::Decrypt(ReadExisting(path), key));
}

void FileCryptoHelper::EncryptFile(const std::string& path) {
    const std::string key = FileKey();
    const Bytes plain = ReadExisting(path);
    // The ciphertext is complete before the file is replaced. Nothing marks a file as enciphered,
    // so a second call would encipher it again and one decipher would no longer restore it.
    FileManager::ReplaceFileAtomically(path, XXTEAHelper::Encrypt(plain, key));
}

void FileCryptoHelper::EncryptWholeFile(const std::string& path, const std::string& key) {
    // The key is settled before the file is read, so a missing default key fails with the file
    // unread.
    const std::string useKey = key.empty() ? DefaultConfigKey() : key;
    const Bytes plain = ReadWhole(path);
    const Bytes cipher = XXTEAHelper::Encrypt(plain, useKey);
    FileManager::ReplaceFileAtomically(path, cipher);
}

std::string FileCryptoHelper::DecryptToString(std::span<const uint8_t> bytes) {
    // This is where the keyword map's decipher hook ends up, by way of FileManager::DecryptString.
    return ToText(XXTEAHelper::Decrypt(bytes, FileKey()));
}

FileCryptoHelper::Bytes FileCryptoHelper::ReadAndEncrypt(const std::string& path) {
    const std::string key = FileKey();
    return XXTEAHelper::Encrypt(ReadExisting(path), key);
}

FileCryptoHelper::Bytes FileCryptoHelper::ReadAndDecrypt(const std::string& path) {
    const std::string key = FileKey();
    return XXTEAHelper::Decrypt(ReadExisting(path), key);
}

FileCryptoHelper::Bytes FileCryptoHelper::DecryptBytes(std::span<const uint8_t> bytes, const std::string& key) {
    return XXTEAHelper::Decrypt(bytes, key.empty() ? DefaultConfigKey() : key);
}

bool FileCryptoHelper::EncryptAssetBundle(const std::string& bundleName, const std::string& path, const std::string& key) {
    // Every failure of either form (a missing file, a missing key, a failed read or
    // write) is written to the error log and leaves the file as it was.
    try {
        // Searching backwards from position 0 is a prefix test: "data/a" matches, "mydata/a" does
        // not.
        if (bundleName.rfind("data/", 0) == 0) {
            Engine::Debug::Log("单独混淆配置文件：" + path);
            EncryptWholeFile(path, key);
            return true;
        }
        int64_t length = 0;
        // The digest covers the bundle as it is before the header is put in front.
        const std::string digest = MD5Utils::MD5File(path, length);
        const std::string_view t = digest;
        Bytes reversed(BundleHeaderSize);
        // With 32 digits, i = 0 takes t[511 % 32], the last digit, i = 31 takes t[0], and i = 32
        // starts again at the last digit.
        for (int i = 0; i < BundleHeaderSize; ++i)
            reversed[static_cast<size_t>(i)] =
                static_cast<uint8_t>(t[static_cast<size_t>(BundleHeaderSize - 1 - i) % t.size()]);
        // The 512 bytes become 128 data words and a length word, 516 bytes in all. The copy below
        // takes the first 512, so the header has a fixed size but is not a complete ciphertext.
        const Bytes cipher = XXTEAHelper::Encrypt(reversed, key.empty() ? FileKey() : key);
        const Bytes bundle = ReadWhole(path);
        Bytes out;
        out.reserve(BundleHeaderSize + bundle.size());
        out.insert(out.end(), cipher.begin(), cipher.begin() + BundleHeaderSize);
        // The bundle itself follows unchanged, so its content starts at offset 512.
        out.insert(out.end(), bundle.begin(), bundle.end());
        FileManager::ReplaceFileAtomically(path, out);
        return true;
    } catch (const std::exception& e) {
        Engine::Debug::LogError("加密文件错误：" + path);
        Engine::Debug::LogError("异常信息：" + FileErrors::FullText(e));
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
            // The names are joined without a separator, so the root path must end with one.
            if (!FileManager::DeletDir(root + game)) CLog::Error("清空本地数据文件夹未完成：" + root + game);
        } else {
            CLog::Error("清空本地数据文件夹已拒绝，游戏名称不合法：[" + game + "]");
        }
        // Runs whatever became of the game folder, so one failure does not keep the other folder
        // from being emptied.
        if (!FileManager::DeletDir(root + "UserData")) CLog::Error("清空本地数据文件夹未完成：" + root + "UserData");
    }
    // Set even if a folder could not be emptied; otherwise the pool could write its old models
    // back after the clearing.
    if (SetGlobalSaveDisabled) SetGlobalSaveDisabled(true);
    CLog::GFDefaultLog(std::string("清空本地数据文件夹"));
}

}  // namespace GameFramework
