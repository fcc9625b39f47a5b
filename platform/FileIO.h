#pragma once
// The small POSIX layer under every file the app keeps: a file-descriptor guard,
// a write loop, the atomic replace, a bounded whole-file read, folder creation and
// the move of a file aside without replacing anything.
//
// Rules it keeps for every write:
//   - a temporary file is created with O_CREAT|O_EXCL|O_NOFOLLOW beside its target
//     (target + ".temp"; whatever stood at that name, a planted link included, is
//     unlinked first, never opened), so no write goes through a link;
//   - a write() that returns 0 is a full disk (ENOSPC), never a reason to retry;
//   - the content reaches the disk before the name points at it.
// Every failure is a std::filesystem::filesystem_error carrying the errno.
//
// A process-wide fault hook lets tests fail any step (open, read, write, fsync,
// close, rename, mkdir) with a chosen errno, a partial write or a write of 0.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace Engine::FileIO {

// Owns one file descriptor; closes it when it goes out of scope.
class Fd {
public:
    Fd() = default;
    explicit Fd(int fd) : fd_(fd) {}
    Fd(Fd&& o) noexcept : fd_(o.Release()) {}
    Fd& operator=(Fd&& o) noexcept;
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd();
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    int Release();
    // Closes now; throws on a failed close (the last buffered write may be lost).
    void Close(const std::string& path);

private:
    int fd_ = -1;
};

enum class Op { Open, Read, Write, Fsync, Close, Rename, Mkdir };

// What a fault hook returns for an operation: 0 lets it run; a positive errno
// fails it with that errno; WriteZero makes a write return 0; WritePartial makes
// it write half of what it was given (at least one byte).
inline constexpr int WriteZero = -1;
inline constexpr int WritePartial = -2;
using FaultHook = std::function<int(Op op, const std::string& path)>;
// Installs the hook (an empty one removes it). Tests only.
void SetFaultHook(FaultHook hook);

[[noreturn]] void ThrowErrno(const char* what, const std::string& path, int err);

// Opens through the fault hook; -1 with errno set on failure.
int Open(const std::string& path, int flags, unsigned mode = 0);
// Writes every byte of the parts in order.
void WriteAll(int fd, const std::string& path, std::span<const uint8_t> head, std::span<const uint8_t> body = {});
void Fsync(int fd, const std::string& path);

// The temporary name of a target: target + ".temp".
std::string TempPath(const std::string& path);
// Writes head + body to the temporary file, flushes it, renames it over the path
// and flushes the folder. On failure the temporary file is removed and the target
// keeps what it had.
void ReplaceAtomically(const std::string& path, std::span<const uint8_t> head, std::span<const uint8_t> body = {});

// Creates (or truncates) a file for writing without following a link at its name:
// whatever stands there (a planted link included) is unlinked first, then the file
// is made with O_CREAT|O_EXCL|O_NOFOLLOW. Throws on failure.
Fd CreateForWrite(const std::string& path);
// Renames `from` onto `to` (replacing it) and flushes the folder of `to`.
void RenameDurably(const std::string& from, const std::string& to);

// The whole file. A file larger than maxBytes fails with EFBIG before anything is
// allocated for it.
std::vector<uint8_t> ReadAll(const std::string& path, uint64_t maxBytes);
// The read bound of stored files unless the framework settings give another.
inline constexpr uint64_t DefaultMaxReadBytes = uint64_t{64} << 20;

// Creates the folder and its missing parents (mode 0777 before the umask).
void MakeFolders(const std::string& folder);

// Renames the file to the new name unless something already stands there (that
// something, even a link, is never replaced). False (errno set) on failure.
bool MoveAside(const std::string& from, const std::string& to);

// Keeps a file that cannot be used under the first free name of "<path>.bad",
// "<path>.bad.1" ... "<path>.bad.<maxCopies - 1>": moved, not copied, so a file that
// cannot be read is kept too, and nothing that stands at a name is ever replaced
// (the oldest copies stay). A file whose content equals a kept copy (compared up to
// maxBytes) is removed instead of kept twice.
struct KeepResult {
    enum class Kind { Absent, Kept, AlreadyKept, Failed } kind = Kind::Absent;
    std::string name;  // the copy's name (Kept, AlreadyKept), or the name that failed
    int err = 0;       // the errno of a failed move (0 when every name was taken)
};
KeepResult KeepAside(const std::string& path, int maxCopies, uint64_t maxBytes);

// The first element of `path` below `base` that is a symbolic link, or "" when
// there is none (base itself is not checked; a path outside base gives "").
std::string FirstLinkBelow(const std::string& base, const std::string& path);

}  // namespace Engine::FileIO
