/*
 * Reads, writes, moves and lists the game's files. Saves make the parent folder, ask
 * CheckWritable, and then replace the target atomically; the exceptions are SaveLine, which
 * appends, and ReplaceFileAtomically, which skips both checks. KeepUnreadable and CheckWritable
 * share the KeptInPlace set, through which a damaged file that could not be moved aside stays
 * protected for the run. Reads go through ReadFileBytes and its size limit, and texts are then
 * decoded by their byte-order mark. The enciphered forms are handed to FileCryptoHelper, which
 * calls back for the disk work.
 */
#include "serialization/files/FileManager.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <set>
#include <system_error>

#include "core/base/GameFrameworkException.h"
#include "core/log/CLog.h"
#include "core/settings/FrameworkTexts.h"
#include "core/settings/FrameworkSettings.h"
#include "core/settings/GamePath.h"
#include "core/util/Encoding.h"
#include "platform/AsciiText.h"
#include "platform/FileIO.h"
#include "platform/Time.h"
#include "serialization/files/FileCryptoHelper.h"
#include "serialization/files/FileErrors.h"
#include "serialization/files/FilePathHelper.h"
#include "serialization/files/FolderWalk.h"

namespace fs = std::filesystem;

namespace GameFramework::Tools {
namespace {

using Bytes = FileManager::Bytes;
using Engine::FileIO::ThrowErrno;
namespace FileIO = Engine::FileIO;

constexpr uint8_t kUtf8Bom[] = {0xEF, 0xBB, 0xBF};
constexpr const char* kSaveErrorTextKey = "GF.SaveDataError";
constexpr int32_t kAtomicSaveFailed = 1005;

// These codes decide what SaveWithToast throws on to its caller; any other file system error
// becomes a toast and false.
bool IsAccessError(const std::error_code& ec) {
    return ec == std::errc::permission_denied || ec == std::errc::operation_not_permitted ||
           ec == std::errc::is_a_directory;
}

// Paths of unreadable files that could not be moved aside: no save replaces them
// in this run.
std::set<std::string>& KeptInPlace() {
    static std::set<std::string> paths;
    return paths;
}

std::span<const uint8_t> AsBytes(std::string_view s) {
    return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

std::string FolderPart(const std::string& path) {
    // "a/b/c.txt" gives "a/b", and "/c.txt" gives an empty string, for which CheckFileSavePath has
    // nothing to create. A backslash counts only when the path has no slash.
    size_t cut = path.rfind('/');
    if (cut == std::string::npos) cut = path.rfind('\\');
    return cut == std::string::npos ? path : path.substr(0, cut);
}

std::string SaveErrorText() {
    // The framework's localised text of the key (the key itself when the table lacks it).
    return FrameworkTexts::Get(kSaveErrorTextKey);
}

// Picks the encoding from the byte-order mark and strips the mark. Without one the bytes are taken
// as UTF-8.
std::string DecodeText(const Bytes& b) {
    const uint8_t* p = b.data();
    const size_t n = b.size();
    auto utf32 = [&](bool little) {
        std::string out;
        // Starts after the four mark bytes and takes whole units only.
        for (size_t i = 4; i + 4 <= n; i += 4) {
            const uint32_t cp = little ? (p[i] | p[i + 1] << 8 | p[i + 2] << 16 | static_cast<uint32_t>(p[i + 3]) << 24)
                                       : (static_cast<uint32_t>(p[i]) << 24 | p[i + 1] << 16 | p[i + 2] << 8 | p[i + 3]);
            // Values above 0x10FFFF and lone surrogates are not characters, so each becomes one
            // replacement character.
            Encoding::AppendUtf8(out, (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) ? U'\uFFFD' : static_cast<char32_t>(cp));
        }
        // The mark is itself four bytes, so n % 4 counts the bytes left over: n = 10 holds one
        // unit and two stray bytes, which add one replacement character.
        if (n % 4) Encoding::AppendUtf8(out, U'\uFFFD');
        return out;
    };
    // Must come before the UTF-16 test: the UTF-32 mark FF FE 00 00 begins with the UTF-16 mark FF
    // FE, and such a file would otherwise be decoded as UTF-16.
    if (n >= 4 && p[0] == 0xFF && p[1] == 0xFE && p[2] == 0 && p[3] == 0) return utf32(true);
    if (n >= 4 && p[0] == 0 && p[1] == 0 && p[2] == 0xFE && p[3] == 0xFF) return utf32(false);
    if (n >= 2 && p[0] == 0xFF && p[1] == 0xFE) return Encoding::Unicode().GetString(p + 2, n - 2);
    if (n >= 2 && p[0] == 0xFE && p[1] == 0xFF) {
        // The decoder expects little-endian units, so each byte pair is swapped in a copy first;
        // an odd last byte stays as it is.
        Bytes swapped(p + 2, p + n);
        for (size_t i = 0; i + 1 < swapped.size(); i += 2) std::swap(swapped[i], swapped[i + 1]);
        return Encoding::Unicode().GetString(swapped.data(), swapped.size());
    }
    if (n >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF) return Encoding::UTF8().GetString(p + 3, n - 3);
    return Encoding::UTF8().GetString(p, n);
}

}  // namespace

FileManager& FileManager::Instance() {
    // Allocated and not deleted, so the instance remains usable while other static objects are
    // being destroyed at exit.
    static FileManager& instance = *new FileManager();
    return instance;
}

uint64_t FileManager::MaxReadBytes() {
    // A non-zero override wins, then the setting, then the built-in default.
    if (maxReadBytes != 0) return maxReadBytes;
    return FrameworkSettings::GetByteCount(MaxReadBytesSetting).value_or(DefaultMaxReadBytes);
}

// ---------------------------------------------------------------- writing

void FileManager::CheckFileSavePath(const std::string& path, bool deleteFile) {
    const std::string folder = FolderPart(path);
    if (folder.empty()) return;
    std::error_code ec;
    // Looks at the entry itself without following links, so with deleteFile only a real regular
    // file standing in the folder's place is removed, not a link.
    const fs::file_status st = fs::symlink_status(folder, ec);
    if (deleteFile && fs::is_regular_file(st)) fs::remove(folder);
    // This check does follow links, so a link to a folder counts as present here; CheckWritable is
    // the step that judges links.
    if (!fs::is_directory(fs::status(folder, ec))) FileIO::MakeFolders(folder);
}

void FileManager::CheckDirection(const std::string& folder) {
    std::error_code ec;
    if (!fs::is_directory(fs::status(folder, ec))) FileIO::MakeFolders(folder);
}

void FileManager::CheckWritable(const std::string& path) {
    // The code file_exists is not an access error, so SaveWithToast answers a refused save with a
    // toast and false instead of an exception.
    if (KeptInPlace().count(path))
        throw fs::filesystem_error("an unreadable file is kept in place; it is not replaced in this run", path,
                                   std::make_error_code(std::errc::file_exists));
    // The data folders are real folders: a link among them would carry the
    // player's files somewhere else.
    const std::string link = FileIO::FirstLinkBelow(GamePath::BaseFolder(), FolderPart(path));
    if (!link.empty())
        throw fs::filesystem_error("a data folder is a symbolic link", link, std::make_error_code(std::errc::too_many_symbolic_link_levels));
}

namespace {
// The trace of a failed save that replaces a file: one error line and client
// error 1005.
void ReportFailedSave(const std::string& path, const std::exception& e) {
    // Both the log line and the report are written here, so a failed save must pass through once
    // only.
    CLog::Error("存储数据发生异常：" + FileErrors::FullText(e));
    FileErrors::ReportClientError(kAtomicSaveFailed, "path=" + path + "  tempFilePath=" + FileIO::TempPath(path) +
                                                         " exceptionName=" + FileErrors::ShortName(e));
}

// SaveFile and SaveFileBytes: the atomic write; access errors go to the caller,
// every other failure (traced first when `trace` is given) shows the toast and
// gives false.
bool SaveWithToast(const std::string& path, std::span<const uint8_t> prefix, std::span<const uint8_t> bytes,
                   void (*trace)(const std::string&, const std::exception&) = nullptr) {
    try {
        // The order matters: the folder must exist before the temporary file can be written, and
        // the checks must pass before the target is replaced.
        FileManager::CheckFileSavePath(path, false);
        FileManager::CheckWritable(path);
        FileIO::ReplaceAtomically(path, prefix, bytes);
        return true;
    } catch (const fs::filesystem_error& e) {
        // Thrown on before the trace, because SaveFileReported traces access errors in its own
        // handler and would otherwise report them twice.
        if (IsAccessError(e.code())) throw;
        if (trace) trace(path, e);
        FileManager::ShowSaveErrorToast();
        return false;
    }
}
}  // namespace

bool FileManager::SaveFile(const std::string& path, std::string_view text, bool utf8) {
    // The flag controls the mark, not the encoding: true writes the text bytes alone, false puts
    // the UTF-8 byte-order mark in front.
    return SaveWithToast(path, utf8 ? std::span<const uint8_t>() : std::span<const uint8_t>(kUtf8Bom), AsBytes(text));
}

bool FileManager::SaveFileBytes(const std::string& path, std::span<const uint8_t> bytes) {
    return SaveWithToast(path, {}, bytes);
}

bool FileManager::SaveFileReported(const std::string& path, std::string_view text) {
    try {
        // Each failure is traced once. Ordinary ones are traced and shown as a toast inside
        // SaveWithToast, which returns false; access errors arrive as exceptions below and get no
        // toast.
        return SaveWithToast(path, {}, AsBytes(text), &ReportFailedSave);
    } catch (const std::exception& e) {
        // An access error, which SaveFile would hand to its caller.
        ReportFailedSave(path, e);
        return false;
    }
}

void FileManager::ReplaceFileAtomically(const std::string& path, std::span<const uint8_t> bytes) {
    // Makes no folder and does not ask CheckWritable, so the folder must already exist.
    // FileCryptoHelper uses it for files it has just read.
    FileIO::ReplaceAtomically(path, bytes);
}

bool FileManager::SaveFileAtomic(const std::string& path, const Bytes* bytes) {
    try {
        CheckFileSavePath(path, false);
        // Thrown inside the try, so a null array is logged and reported like a failed write and
        // the existing file stays as it is.
        if (!bytes) throw std::invalid_argument("Value cannot be null.");
        CheckWritable(path);
        FileIO::ReplaceAtomically(path, *bytes);
        return true;
    } catch (const std::exception& e) {
        ReportFailedSave(path, e);
        // A file that this run must not replace: the player is told the save failed.
        if (KeptInPlace().count(path)) ShowSaveErrorToast();
        return false;
    }
}

bool FileManager::KeepUnreadable(const std::string& path) {
    // The result tells the caller whether the path may be written again: true when nothing is
    // there or a copy has been kept, false when the file remains the only one.
    const FileIO::KeepResult kept = FileIO::KeepAside(path, MaxBadCopies, MaxReadBytes());
    switch (kept.kind) {
        case FileIO::KeepResult::Kind::Absent:
        case FileIO::KeepResult::Kind::AlreadyKept:
            return true;
        case FileIO::KeepResult::Kind::Kept:
            CLog::Error("无法读取的文件已保留为：" + kept.name);
            return true;
        case FileIO::KeepResult::Kind::Failed:
            break;
    }
    // Without an error number there is no system message to log, and only the general line below
    // is written.
    if (kept.err != 0) {
        const std::error_code err(kept.err, std::generic_category());
        CLog::Error("保留无法读取的文件失败：" + kept.name + " " + err.message());
    }
    // From here on CheckWritable refuses this path, so the saves that ask it fail instead of
    // destroying the only copy.
    KeptInPlace().insert(path);
    CLog::Error("无法读取的文件无法保留，本次运行不再覆盖：" + path);
    return false;
}

void FileManager::ResetForTests() { KeptInPlace().clear(); }

void FileManager::SaveFileByCode(const std::string& path, std::string_view text, const Encoding& encoding) {
    CheckFileSavePath(path, true);
    CheckWritable(path);
    // Only the three names below can be written. Any other raises an error with the target
    // unwritten, though the folder step above has already run.
    const std::string_view name = encoding.WebName();
    if (name == "utf-8") {
        FileIO::ReplaceAtomically(path, kUtf8Bom, AsBytes(text));
    } else if (name == "utf-16") {
        const std::u16string units = Encoding::ToUtf16(text);
        Bytes out;
        out.reserve(2 + units.size() * 2);
        // The mark FF FE announces little-endian units, so the text "A" is stored as FF FE 41 00.
        out.push_back(0xFF);
        out.push_back(0xFE);
        for (char16_t u : units) {
            out.push_back(static_cast<uint8_t>(u & 0xFF));
            out.push_back(static_cast<uint8_t>(u >> 8));
        }
        FileIO::ReplaceAtomically(path, out);
    } else if (name == "us-ascii") {
        const std::u16string units = Encoding::ToUtf16(text);
        Bytes out;
        out.reserve(units.size());
        for (size_t i = 0; i < units.size(); ++i) {
            const char16_t u = units[i];
            // ASCII ends at 0x7F, so "aé" is stored as "a?".
            out.push_back(u < 0x80 ? static_cast<uint8_t>(u) : static_cast<uint8_t>('?'));
            // A surrogate pair is one character and becomes one "?".
            if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) ++i;
        }
        FileIO::ReplaceAtomically(path, out);
    } else {
        throw std::invalid_argument("Encoding is not supported for writing: " + std::string(name));
    }
}

void FileManager::SaveLine(const std::string& path, std::string_view text) {
    CheckFileSavePath(path, true);
    CheckWritable(path);
    static constexpr uint8_t lf[] = {'\n'};
    // An append cannot go through a temporary file; it never opens a link.
    FileIO::Fd f(FileIO::Open(path, O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (!f.valid()) ThrowErrno("open", path, errno);
    // The line feed follows the text, so the next call starts on a new line.
    FileIO::WriteAll(f.get(), path, AsBytes(text), lf);
    f.Close(path);
}

void FileManager::SaveAllLines(const std::string& path, const std::vector<std::string>& lines) {
    CheckFileSavePath(path, true);
    CheckWritable(path);
    std::string all;
    for (const std::string& l : lines) {
        all += l;
        // The last line gets its line feed too: "a" and "b" are stored as "a\nb\n", which
        // ReadAllLines splits into the same two lines. An empty list leaves an empty file.
        all.push_back('\n');
    }
    FileIO::ReplaceAtomically(path, AsBytes(all));
}

// ---------------------------------------------------------------- reading

std::optional<Bytes> FileManager::ReadFileBytes(const std::string& path) {
    // Nullopt means that no regular file is there. An empty file gives an empty array instead, so
    // callers can tell the two apart.
    if (!IsFileExists(path)) return std::nullopt;
    return FileIO::ReadAll(path, MaxReadBytes());
}

std::string FileManager::ReadFileText(const std::string& path, bool /*utf8: the default encoding is UTF-8 too*/) {
    std::optional<Bytes> bytes = ReadFileBytes(path);
    // Here a missing file and an empty one give the same result; ReadAllLines keeps them apart.
    if (!bytes) return std::string();
    return DecodeText(*bytes);
}

std::optional<std::vector<std::string>> FileManager::ReadAllLines(const std::string& path) {
    std::optional<Bytes> bytes = ReadFileBytes(path);
    if (!bytes) return std::nullopt;
    const std::string text = DecodeText(*bytes);
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // A carriage return, a line feed or both together end a line.
        if (text[i] != '\r' && text[i] != '\n') continue;
        lines.push_back(text.substr(start, i - start));
        // Skips the second half of a CR LF pair, which would otherwise add an empty line. In
        // "a\r\nb" the break is found at 1, i moves to 2, and the next line starts at 3.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    // Only text after the last break makes another line, so "a\n" gives one line and an empty text
    // gives none.
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

int64_t FileManager::GetFileSize(const std::string& path) {
    // A missing file has size 0, the same as an empty one; a failed size query still throws.
    if (!IsFileExists(path)) return 0;
    return static_cast<int64_t>(fs::file_size(path));
}

bool FileManager::IsFileExists(const std::string& path) {
    std::error_code ec;
    // Follows links, so a link to a regular file counts as a file. With the error code form, a
    // failed query reads as false instead of throwing.
    return !path.empty() && fs::is_regular_file(fs::status(path, ec));
}

bool FileManager::IsDirectoryExists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_directory(fs::status(path, ec));
}

// ---------------------------------------------------------------- deleting, copying, moving

void FileManager::DelFile(const std::string& path) {
    // Folders and missing paths are left alone. For a link to a file, the link is removed and its
    // target stays.
    if (IsFileExists(path)) fs::remove(path);
}

void FileManager::DelFolder(const std::string& folder) {
    if (!IsDirectoryExists(folder)) return;
    // remove_all removes links themselves, never what they point to.
    fs::remove_all(folder);
}

void FileManager::DelDir(const std::string& folder) {
    if (!IsDirectoryExists(folder)) return;
    // A link to a folder is removed itself; what it points to is never touched.
    if (!FolderWalk::IsRealDirectory(folder)) {
        fs::remove(folder);
        return;
    }
    std::vector<std::string> files, folders;
    // Files go first and subfolders after them, depth first, because the final remove only
    // succeeds on an empty folder.
    FolderWalk::List(folder, &files, &folders);
    for (const std::string& f : files) {
        std::error_code ec;
        // Links are skipped here, because changing permissions follows a link and would alter the
        // file it points to. The link itself is still removed below.
        if (fs::is_regular_file(fs::symlink_status(f, ec)))
            fs::permissions(f, fs::perms::owner_write, fs::perm_options::add);
        fs::remove(f);
    }
    for (const std::string& sub : folders) DelDir(sub);
    fs::remove(folder);
}

bool FileManager::DeletDir(const std::string& folder) {
    // A folder that does not exist has nothing to empty, so this counts as success.
    if (!IsDirectoryExists(folder)) return true;
    // DelDir would remove such a link; this method refuses it and leaves it in place.
    if (!FolderWalk::IsRealDirectory(folder)) {
        CLog::Log("删除文件夹发生异常=" + FileErrors::FullText(fs::filesystem_error(
                                                "folder is a symbolic link", folder, std::make_error_code(std::errc::not_a_directory))));
        return false;
    }
    return FolderWalk::EmptyFolderLogged(folder);
}

bool FileManager::RemoveEmptyDirectory(const std::string& folder) {
    // Stands outside the try, so an empty name reaches the caller as an error while later failures
    // only give false.
    if (folder.empty()) throw std::invalid_argument("Directory name is invalid.");
    try {
        if (!FolderWalk::IsRealDirectory(folder)) return false;
        std::vector<std::string> files, folders;
        FolderWalk::List(folder, &files, &folders);
        int kept = 0;
        // Visits every subfolder even after one had to stay. With an empty "a" and a "b" that
        // holds a file, "a" is removed, "b" stays, and kept = 1 keeps the parent.
        for (const std::string& sub : folders)
            if (!RemoveEmptyDirectory(sub)) ++kept;
        if (kept > 0 || !files.empty()) return false;
        fs::remove(folder);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void FileManager::CopyFile(const std::string& source, const std::string& target) {
    if (!IsFileExists(source)) return;
    // Clears a plain file out of the folder's place if needed and creates the folder, so the copy
    // can go to a new location.
    CheckFileSavePath(target, true);
    CheckWritable(target);
    // Through the atomic path: a failed copy leaves the old target whole.
    FileIO::ReplaceAtomically(target, FileIO::ReadAll(source, MaxReadBytes()));
}

void FileManager::MoveFile(const std::string& source, const std::string& target) {
    if (!IsFileExists(source)) return;
    // The target's folder is not created here, so it must exist before the call.
    if (IsFileExists(target)) fs::remove(target);
    std::error_code ec;
    fs::rename(source, target, ec);
    // A rename cannot cross file systems. In that case the content is copied, and the source is
    // removed only once the copy has succeeded.
    if (ec == std::errc::cross_device_link) {
        fs::copy_file(source, target, fs::copy_options::overwrite_existing);
        fs::remove(source);
    } else if (ec) {
        throw fs::filesystem_error("rename", source, target, ec);
    }
}

void FileManager::MoveFolder(const std::string& source, const std::string& target) {
    if (!IsDirectoryExists(source)) return;
    // Creating the target also creates its missing parents; the empty folder itself is removed
    // again below, so that the rename finds the name free.
    if (!IsDirectoryExists(target)) fs::create_directories(target);
    // Fails with "directory not empty" before anything moves.
    fs::remove(target);
    // There is no copy fallback as in MoveFile, so a move to another file system raises an error.
    fs::rename(source, target);
}

// ---------------------------------------------------------------- walking folders

namespace {
std::optional<std::string> ExtensionOf(const std::string& file) { return FilePathHelper::GetExName(file); }

std::string Slashes(std::string s) {
    std::replace(s.begin(), s.end(), '\\', '/');
    return s;
}

// The files directly in the folder whose extension equals the given one exactly
// (include) or differs from it (!include), with "/" separators; empty when missing.
std::vector<std::string> SubFiles(const std::string& folder, const std::string& extension, bool include) {
    if (!FileManager::IsDirectoryExists(folder)) return {};
    std::vector<std::string> out = FolderWalk::Files(folder, false, [&](const std::string& f) {
        const auto e = ExtensionOf(f);
        // A file without an extension equals nothing, so it is left out when including and listed
        // when excluding.
        return (e && *e == extension) == include;
    });
    for (std::string& f : out) f = Slashes(std::move(f));
    return out;
}

// The files below the folder whose extension is (include) or is not (!include) in
// the list, compared without case; the list is lower-cased in place.
std::vector<std::string> FilesByExtensionList(const std::string& folder, std::vector<std::string>& extensions,
                                              bool include) {
    for (std::string& e : extensions) e = Engine::AsciiLower(e);
    return FolderWalk::Files(folder, true, [&](const std::string& f) {
        const auto e = ExtensionOf(f);
        // Both sides are in lower case by now. A file without an extension is never listed, so
        // only the excluding form returns it.
        const bool listed = e && std::find(extensions.begin(), extensions.end(), Engine::AsciiLower(*e)) != extensions.end();
        return listed == include;
    });
}
}  // namespace

std::optional<std::vector<std::string>> FileManager::GetAllFiles(const std::string& folder, const std::string& extension) {
    // Nullopt marks a missing folder, while an empty list means that no file matched.
    if (!IsDirectoryExists(folder)) return std::nullopt;
    // Compared without case; an empty extension lets every file through.
    const std::string ext = Engine::AsciiLower(extension);
    return FolderWalk::Files(folder, true, [&](const std::string& f) {
        if (ext.empty()) return true;
        const auto e = ExtensionOf(f);
        return e && Engine::AsciiLower(*e) == ext;
    });
}

std::optional<std::vector<std::string>> FileManager::GetAllFilesExcept(const std::string& folder, const std::string& extension) {
    if (!IsDirectoryExists(folder)) return std::nullopt;
    return FolderWalk::Files(folder, true, [&](const std::string& f) {
        const auto e = ExtensionOf(f);
        // Compared exactly, unlike GetAllFiles: a file whose extension differs only in case is
        // still returned, and so is one without an extension.
        return !e || *e != extension;
    });
}

std::vector<std::string> FileManager::GetAllFilesIncludeList(const std::string& folder, std::vector<std::string>& extensions) {
    return FilesByExtensionList(folder, extensions, true);
}

std::vector<std::string> FileManager::GetAllFilesExceptList(const std::string& folder, std::vector<std::string>& extensions) {
    return FilesByExtensionList(folder, extensions, false);
}

std::vector<std::string> FileManager::GetSubFiles(const std::string& folder, const std::string& extension) {
    return SubFiles(folder, extension, true);
}

std::vector<std::string> FileManager::GetSubFilesExcept(const std::string& folder, const std::string& extension) {
    return SubFiles(folder, extension, false);
}

std::optional<std::vector<std::string>> FileManager::GetSubFolders(const std::string& folder) {
    if (!IsDirectoryExists(folder)) return std::nullopt;
    std::vector<std::string> folders;
    // The null argument leaves out the files, so only the subfolders directly inside are
    // collected.
    FolderWalk::List(folder, nullptr, &folders);
    for (std::string& f : folders) f = Slashes(f);
    return folders;
}

// ---------------------------------------------------------------- mini-game storage

void FileManager::SaveWebGLFile(const std::string& key, const std::string& value) {
    if (CLog::IsShowLog()) CLog::Log("调用小游戏存储数据：key[" + key + "] value[" + FileErrors::TextSummary(value) + "]");
    // An uninstalled hook and a hook that reports failure raise the same error, so the caller
    // cannot mistake either for a stored value.
    if (!MiniGameSave || !MiniGameSave(key, value)) throw GameFrameworkException("Other platform SDK is invalid.");
}

std::string FileManager::ReadWebGLFile(const std::string& key) {
    // The result has two levels. An empty outer value, from a missing hook or a failed read,
    // raises an error; an empty inner value becomes an empty string.
    auto value = MiniGameRead ? MiniGameRead(key) : std::nullopt;
    if (!value) throw GameFrameworkException("Other platform SDK is invalid.");
    return value->value_or(std::string());
}

// ---------------------------------------------------------------- enciphered files

bool FileManager::SaveFileByEncrypt(const std::string& path, const std::string& text) {
    return FileCryptoHelper::SaveEncryptedText(path, text);
}
std::string FileManager::ReadFilByEncrypt(const std::string& path) { return FileCryptoHelper::ReadDecryptedText(path); }
std::string FileManager::DecryptString(std::span<const uint8_t> bytes) { return FileCryptoHelper::DecryptToString(bytes); }
void FileManager::EncryptFile(const std::string& path) { FileCryptoHelper::EncryptFile(path); }
bool FileManager::SaveGameData(const std::string& path, const std::string& text) {
    return FileCryptoHelper::SaveGameData(path, text);
}
std::string FileManager::ReadGameData(const std::string& path) { return FileCryptoHelper::ReadGameData(path); }
bool FileManager::EncryptAssetBundle(const std::string& bundleName, const std::string& path, const std::string& key) {
    return FileCryptoHelper::EncryptAssetBundle(bundleName, path, key);
}

// ---------------------------------------------------------------- toast

void FileManager::ShowSaveErrorToast() {
    const float clock = static_cast<float>(Engine::Time::time());
    // Limits toasts to one in three seconds, so a burst of failed saves does not flood the player.
    // After a toast at 10.0 the limit is 13.0: a failure at 12.0 stays silent, and one at 13.5
    // shows again.
    if (clock <= nextToastTime) return;
    nextToastTime = clock + 3.0f;
    FileErrors::ShowToast(SaveErrorText());
}

}  // namespace GameFramework::Tools
