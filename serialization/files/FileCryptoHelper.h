#pragma once
// The store of enciphered files. Every file is the XXTEA ciphertext of its plain
// bytes (no header, no marker) under the key of its role:
//   file key          (GameConst::FileKey)          enciphered texts, the keyword map,
//                                                    the bundle list, bundle headers
//   game-data key     (GameConst::GameDataKey)      player data model files
//   default config key (GameConst::DefaultConfigKey) config bundles when no key is given
// Texts are UTF-8 bytes (no byte-order mark). Keys come from the framework settings
// and are never logged. A role whose key is missing or empty enciphers and
// deciphers nothing: one error line names the setting; saves give false, reads
// that swallow errors give "", the others raise the error; no file is read,
// written or kept aside under it.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace GameFramework {

class FileCryptoHelper {
public:
    using Bytes = std::vector<uint8_t>;

    static constexpr int BundleHeaderSize = 512;

    // ---- model files: GamePath::MineGameDataPath() (autoSync) or
    // MineGameDataBasePath(), + dataKey + ".txt".
    static std::string ModelFilePath(const std::string& dataKey, bool autoSync);
    // Enciphers under the game-data key and writes atomically. True when the text
    // reached the disk; every failure is logged (and a failed write reported as
    // client error 1005).
    [[nodiscard]] static bool SaveModelFile(const std::string& dataKey, const std::string& text, bool autoSync);
    // The plain text, "" for a missing file. A file that cannot be read or
    // deciphered gives "", client error 1006 and an error line, and is kept aside
    // (FileManager::KeepUnreadable) so that the next save cannot replace it.
    static std::string ReadModelFile(const std::string& dataKey, bool autoSync);
    static void DeleteModelFile(const std::string& dataKey, bool autoSync);

    // ---- files by path
    // Game-data key. Errors are logged, not raised; true when the file was written.
    [[nodiscard]] static bool SaveGameData(const std::string& path, const std::string& text);
    static std::string ReadGameData(const std::string& path);
    // File key. A failed write shows the save-failure toast (result false); other
    // errors go to the caller.
    [[nodiscard]] static bool SaveEncryptedText(const std::string& path, const std::string& text);
    static std::string ReadDecryptedText(const std::string& path);
    // Enciphers the file in place under the file key (through a temporary file).
    // A missing file or a failed write raises an error.
    static void EncryptFile(const std::string& path);
    // Enciphers the whole file in place under the key, or the default config key
    // when the key is empty. Errors go to the caller.
    static void EncryptWholeFile(const std::string& path, const std::string& key);

    // ---- bytes
    static std::string DecryptToString(std::span<const uint8_t> bytes);
    static Bytes ReadAndEncrypt(const std::string& path);
    static Bytes ReadAndDecrypt(const std::string& path);
    static Bytes DecryptBytes(std::span<const uint8_t> bytes, const std::string& key);

    // ---- packaging and clearing
    // Bundles named "data/..." are enciphered whole (EncryptWholeFile). Any other
    // bundle gets a 512-byte header in front: the first 512 bytes of the XXTEA
    // ciphertext (under the key, or the file key when it is empty) of the reversed
    // 16-fold repetition of the file's MD5 text. The file is replaced through a
    // temporary file. True when the file was enciphered; any failure of either form
    // (a missing file, a missing key, a failed digest, read or write) gives false
    // with two error lines, "加密文件错误：" + path and "异常信息：" + the error,
    // and leaves the file as it was.
    [[nodiscard]] static bool EncryptAssetBundle(const std::string& bundleName, const std::string& path, const std::string& key);
    // Empties (and keeps) the current game's data folder and the user-data folder,
    // then stops the data-model pool from saving.
    static void ClearLocalData();

    // Called by ClearLocalData with true: the data-model pool's switch that refuses
    // saves until the pool is initialised again. The data folder installs it when it
    // registers; without it clearing the local data stops no saves.
    static inline void (*SetGlobalSaveDisabled)(bool disabled) = nullptr;
};

}  // namespace GameFramework
