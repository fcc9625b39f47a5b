#pragma once
// The framework's single entry to the local file system: texts and bytes, the
// atomic write, deletes, copies, moves, folder walks, and the enciphered reads and
// writes of FileCryptoHelper. Missing files are no error for reads: texts read as
// "", bytes and lines as nothing, sizes as 0.
//
// Writes create the file's folder (with its parents) first. A whole-text write in
// the platform default encoding (UTF-8) starts with the byte-order mark EF BB BF;
// the writes that ask for UTF-8 write none. Recursive deletes never follow
// symbolic links: a link is removed, not what it points to.
//
// Every save that replaces a file goes through a temporary file beside it, put in
// place in one step (Engine::FileIO): a crash or a failed write leaves the old
// content whole. No write opens a link, and a save whose folder below the data
// base folder is a link is refused. Reads are bounded (MaxReadBytes).
//
// Errors are std::filesystem::filesystem_error. For SaveFile and SaveFileBytes,
// errors of access (EACCES, EPERM, EISDIR) go to the caller; every other failure
// of the write is an input/output error, shown as the rate-limited save-failure
// toast and reported through the result.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/FileIO.h"

namespace GameFramework {
class Encoding;
}

namespace GameFramework::Tools {

class FileManager {
public:
    using Bytes = std::vector<uint8_t>;

    static FileManager& Instance();

    // Seconds of the engine's scaled game clock before which no further
    // save-failure toast is shown.
    static inline float nextToastTime = 0;

    // ---- writing
    // Writes the text over the file: utf8 set, UTF-8 without byte-order mark; clear,
    // with it. True when the text reached the file.
    [[nodiscard]] bool SaveFile(const std::string& path, std::string_view text, bool utf8);
    [[nodiscard]] static bool SaveFileBytes(const std::string& path, std::span<const uint8_t> bytes);
    [[nodiscard]] static bool SaveFileBytes(const std::string& path, const Bytes& bytes) {
        return SaveFileBytes(path, std::span<const uint8_t>(bytes));
    }
    // Writes path + ".temp", flushes it to disk, puts it in place of the file in one
    // step and flushes the folder. Every failure is logged ("存储数据发生异常：..."),
    // reported as client error 1005 and leaves the target as it was, with no
    // temporary file. True when the bytes reached the disk.
    [[nodiscard]] static bool SaveFileAtomic(const std::string& path, const Bytes* bytes);
    [[nodiscard]] static bool SaveFileAtomic(const std::string& path, const Bytes& bytes) {
        return SaveFileAtomic(path, &bytes);
    }
    // SaveFile of a UTF-8 text (no byte-order mark) for a file whose every failed
    // save must leave a trace: each failure is logged and reported as SaveFileAtomic
    // does it ("存储数据发生异常：...", client error 1005); an input/output error also
    // shows the toast as SaveFile does, an access error goes no further. The old
    // file stays. True when the text reached the file.
    [[nodiscard]] static bool SaveFileReported(const std::string& path, std::string_view text);

    // An unreadable stored file (it cannot be read, is too large or does not parse)
    // is moved aside, without being read, to the first free name of "<path>.bad",
    // "<path>.bad.1" ... "<path>.bad.<MaxBadCopies - 1>"; the oldest copies stay and
    // nothing standing at those names is replaced. A content equal to a kept copy
    // is dropped. When the file cannot be moved (or every name holds another
    // content) it stays, and no save replaces it in this run (saves report failure
    // and show the save-failure toast). True when the file is out of the way.
    static constexpr int MaxBadCopies = 5;
    [[nodiscard]] static bool KeepUnreadable(const std::string& path);
    // Throws filesystem_error when a save must not replace the path: an unreadable
    // file kept in place, or a data folder on the way that is a symbolic link.
    static void CheckWritable(const std::string& path);
    // Forgets the files kept in place (tests).
    static void ResetForTests();

    // The most bytes one read takes from a file; a larger file is an error
    // (EFBIG) and counts as unreadable. Set in the framework settings as a decimal
    // number of bytes under MaxReadBytesSetting, or here (0: the setting, else the
    // default of 64 MiB).
    static constexpr uint64_t DefaultMaxReadBytes = Engine::FileIO::DefaultMaxReadBytes;
    static constexpr const char* MaxReadBytesSetting = "FileManager.MaxReadBytes";
    static inline uint64_t maxReadBytes = 0;
    static uint64_t MaxReadBytes();
    // Writes the text in the encoding ("utf-8", "utf-16" little-endian or
    // "us-ascii"), starting with its byte-order mark when it has one.
    void SaveFileByCode(const std::string& path, std::string_view text, const Encoding& encoding);
    // Appends the text and "\n", UTF-8 without byte-order mark. The one write that
    // cannot go through a temporary file; it never opens a link either.
    void SaveLine(const std::string& path, std::string_view text);
    // Writes every text followed by "\n", UTF-8 without byte-order mark.
    void SaveAllLines(const std::string& path, const std::vector<std::string>& lines);
    // Folder preparation: the folder part is the text before the last "/" (else
    // before the last "\", else the whole path); with deleteFile set a regular file
    // in its place is deleted; a missing folder is created with its parents.
    static void CheckFileSavePath(const std::string& path, bool deleteFile);
    void CheckDirection(const std::string& folder);

    // ---- reading and testing
    // The whole file as text ("" when missing); a byte-order mark (UTF-8, UTF-16,
    // UTF-32) selects the decoding and is dropped; otherwise UTF-8.
    std::string ReadFileText(const std::string& path, bool utf8);
    [[nodiscard]] static std::optional<Bytes> ReadFileBytes(const std::string& path);
    // The lines without their ends (CR LF, LF or CR).
    [[nodiscard]] std::optional<std::vector<std::string>> ReadAllLines(const std::string& path);
    int64_t GetFileSize(const std::string& path);
    static bool IsFileExists(const std::string& path);
    static bool IsDirectoryExists(const std::string& path);

    // ---- deleting, copying, moving
    static void DelFile(const std::string& path);
    void DeleteFile(const std::string& path) { DelFile(path); }
    // Deletes the folder with everything in it.
    void DelFolder(const std::string& folder);
    // Deletes the files of the folder (clearing read-only first), then its
    // subfolders the same way, then the folder.
    void DelDir(const std::string& folder);
    // Empties the folder and keeps it. Goes on past an entry that cannot be
    // deleted, logging "删除文件夹发生异常=..." for each; true when everything went.
    [[nodiscard]] static bool DeletDir(const std::string& folder);
    // Removes the folder's tree of empty folders; true when the folder itself went.
    // An empty path raises std::invalid_argument("Directory name is invalid.").
    [[nodiscard]] bool RemoveEmptyDirectory(const std::string& folder);
    void CopyFile(const std::string& source, const std::string& target);
    void MoveFile(const std::string& source, const std::string& target);
    // A non-empty existing target fails before anything moves.
    void MoveFolder(const std::string& source, const std::string& target);

    // ---- walking folders (extensions as FilePathHelper::GetExName gives them)
    [[nodiscard]] std::optional<std::vector<std::string>> GetAllFiles(const std::string& folder, const std::string& extension);
    [[nodiscard]] std::optional<std::vector<std::string>> GetAllFilesExcept(const std::string& folder, const std::string& extension);
    // Lower-cases the caller's extensions in place. A missing folder is an error.
    std::vector<std::string> GetAllFilesIncludeList(const std::string& folder, std::vector<std::string>& extensions);
    std::vector<std::string> GetAllFilesExceptList(const std::string& folder, std::vector<std::string>& extensions);
    std::vector<std::string> GetSubFiles(const std::string& folder, const std::string& extension);
    std::vector<std::string> GetSubFilesExcept(const std::string& folder, const std::string& extension);
    [[nodiscard]] std::optional<std::vector<std::string>> GetSubFolders(const std::string& folder);

    // ---- mini-game storage: the other-platform SDK's key-value storage, reached
    // through the hooks the SDK layer installs. While no other-platform SDK is set
    // (a hook answers false / none, or none is installed) both raise
    // GameFrameworkException. A missing key reads as "".
    void SaveWebGLFile(const std::string& key, const std::string& value);
    std::string ReadWebGLFile(const std::string& key);
    static inline std::function<bool(const std::string& key, const std::string& value)> MiniGameSave;
    static inline std::function<std::optional<std::optional<std::string>>(const std::string& key)> MiniGameRead;

    // ---- enciphered files (FileCryptoHelper)
    [[nodiscard]] bool SaveFileByEncrypt(const std::string& path, const std::string& text);
    std::string ReadFilByEncrypt(const std::string& path);
    std::string DecryptString(std::span<const uint8_t> bytes);
    void EncryptFile(const std::string& path);
    [[nodiscard]] bool SaveGameData(const std::string& path, const std::string& text);
    std::string ReadGameData(const std::string& path);
    [[nodiscard]] bool EncryptAssetBundle(const std::string& bundleName, const std::string& path, const std::string& key);

    // Shows the save-failure toast unless one was shown in the last 3 s of game time.
    static void ShowSaveErrorToast();

    // Writes the bytes to path + ".temp", flushes it, renames it over the path and
    // flushes the folder. Throws std::filesystem::filesystem_error; a failure
    // leaves the target as it was and no temporary file.
    static void ReplaceFileAtomically(const std::string& path, std::span<const uint8_t> bytes);

private:
    FileManager() = default;
};

}  // namespace GameFramework::Tools
