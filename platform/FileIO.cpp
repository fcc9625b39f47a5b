/*
 * Writes, replaces, reads and sets aside files so that a failure or crash leaves either the old or
 * the new content under a name. ReplaceAtomically runs the full order: temporary file, write,
 * flush, close, rename, folder flush. CreateForWrite and RenameDurably are its two ends, and a
 * caller using them does the steps between. Many operations first ask one process-wide hook,
 * shared under a mutex, whether to fail. Errors are mostly thrown as filesystem_error; Open,
 * Rename and MoveAside report through errno instead.
 */
#include "platform/FileIO.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <mutex>
#include <system_error>

namespace Engine::FileIO {
namespace {

std::mutex& HookMutex() {
    static std::mutex m;
    return m;
}
FaultHook& Hook() {
    static FaultHook hook;
    return hook;
}

// A positive result is an errno value to fail with; 0 means carry on. The hook runs with the mutex
// held, so it must not call SetFaultHook or anything here that asks for a fault, or it would
// deadlock.
int Fault(Op op, const std::string& path) {
    std::lock_guard lock(HookMutex());
    return Hook() ? Hook()(op, path) : 0;
}

// "save.dat" gives ".", "/save.dat" gives "/", and "a/b/save.dat" gives "a/b".
std::string FolderOf(const std::string& path) {
    const size_t cut = path.rfind('/');
    if (cut == std::string::npos) return ".";
    return cut == 0 ? "/" : path.substr(0, cut);
}

// A rename changes the folder, not the file, so it is the folder that must be flushed for the new
// name to survive a power loss.
void FsyncFolder(const std::string& folder) {
    Fd d(Open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!d.valid()) ThrowErrno("open", folder, errno);
    // Some file systems cannot flush a folder; that is no failure of the write.
    try {
        Fsync(d.get(), folder);
    } catch (const std::filesystem::filesystem_error& e) {
        const int err = e.code().value();
        if (err != EINVAL && err != ENOTSUP) throw;
    }
}

// An injected failure looks like a real one, -1 with errno set, so callers need a single error
// path. The hook sees the target name.
int Rename(const std::string& from, const std::string& to) {
    if (const int err = Fault(Op::Rename, to); err > 0) {
        errno = err;
        return -1;
    }
    return ::rename(from.c_str(), to.c_str());
}

}  // namespace

Fd& Fd::operator=(Fd&& o) noexcept {
    if (this != &o) {
        if (fd_ >= 0) ::close(fd_);
        // Release empties the source, so two objects never close the same descriptor.
        fd_ = o.Release();
    }
    return *this;
}

Fd::~Fd() {
    if (fd_ >= 0) ::close(fd_);
}

int Fd::Release() {
    const int f = fd_;
    fd_ = -1;
    return f;
}

void Fd::Close(const std::string& path) {
    // Ownership is dropped before anything can throw; otherwise the destructor would close the
    // number again, by then perhaps in use by another thread's file.
    const int f = Release();
    if (f < 0) return;
    const int err = Fault(Op::Close, path);
    // The descriptor is gone after close() whatever it returns.
    if (::close(f) != 0) ThrowErrno("close", path, errno);
    // An injected error is raised only after the real close, so it leaks no descriptor.
    if (err > 0) ThrowErrno("close", path, err);
}

void SetFaultHook(FaultHook hook) {
    std::lock_guard lock(HookMutex());
    Hook() = std::move(hook);
}

void ThrowErrno(const char* what, const std::string& path, int err) {
    throw std::filesystem::filesystem_error(what, path, std::error_code(err, std::generic_category()));
}

int Open(const std::string& path, int flags, unsigned mode) {
    if (const int err = Fault(Op::Open, path); err > 0) {
        errno = err;
        return -1;
    }
    return ::open(path.c_str(), flags, mode);
}

// Writes head and then body as one continuous stream, going on after short writes. An empty span
// is skipped.
void WriteAll(int fd, const std::string& path, std::span<const uint8_t> head, std::span<const uint8_t> body) {
    for (std::span<const uint8_t> part : {head, body}) {
        const uint8_t* p = part.data();
        size_t left = part.size();
        while (left) {
            size_t ask = left;
            const int fault = Fault(Op::Write, path);
            if (fault > 0) ThrowErrno("write", path, fault);
            // Forces a short write: with 10 bytes left it asks for 5, and the loop must deliver
            // the rest.
            if (fault == WritePartial && ask > 1) ask /= 2;
            const ssize_t n = fault == WriteZero ? 0 : ::write(fd, p, ask);
            if (n < 0) {
                if (errno == EINTR) continue;
                ThrowErrno("write", path, errno);
            }
            // No progress means no room: retrying would loop for ever.
            if (n == 0) ThrowErrno("write", path, ENOSPC);
            p += n;
            left -= static_cast<size_t>(n);
        }
    }
}

void Fsync(int fd, const std::string& path) {
    if (const int err = Fault(Op::Fsync, path); err > 0) ThrowErrno("fsync", path, err);
    if (::fsync(fd) != 0) ThrowErrno("fsync", path, errno);
}

std::string TempPath(const std::string& path) { return path + ".temp"; }

void ReplaceAtomically(const std::string& path, std::span<const uint8_t> head, std::span<const uint8_t> body) {
    const std::string temp = TempPath(path);
    // Whatever stands at the temporary name (a leftover of a killed save, a planted
    // link) goes; unlink() removes a link itself, never what it points to.
    ::unlink(temp.c_str());
    // O_EXCL makes the open fail if the name has come back since the unlink, so the descriptor
    // always belongs to a newly created file.
    Fd f(Open(temp, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (!f.valid()) ThrowErrno("open", temp, errno);
    try {
        WriteAll(f.get(), temp, head, body);
        // The content must be on the disk before the name points at it, else a
        // crash can leave an empty or partial file under the target's name.
        Fsync(f.get(), temp);
        // Closed explicitly because the destructor ignores close errors, and some file systems
        // report a failed write only here.
        f.Close(temp);
        if (Rename(temp, path) != 0) ThrowErrno("rename", path, errno);
    } catch (...) {
        // Closes the descriptor if it is still open, then the temporary file goes. The target has
        // not been touched at this point.
        f = Fd();
        ::unlink(temp.c_str());
        throw;
    }
    // Outside the try block: if this throws, the target already has the new content and only its
    // durability is in doubt.
    FsyncFolder(FolderOf(path));
}

// The caller owns the returned descriptor and must call Fsync and Close on it before
// RenameDurably, which flushes only the folder.
Fd CreateForWrite(const std::string& path) {
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) ThrowErrno("unlink", path, errno);
    const int fd = Open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) ThrowErrno("open", path, errno);
    return Fd(fd);
}

void RenameDurably(const std::string& from, const std::string& to) {
    if (Rename(from, to) != 0) ThrowErrno("rename", to, errno);
    FsyncFolder(FolderOf(to));
}

std::vector<uint8_t> ReadAll(const std::string& path, uint64_t maxBytes) {
    Fd f(Open(path, O_RDONLY | O_CLOEXEC));
    if (!f.valid()) ThrowErrno("open", path, errno);
    struct stat st {};
    if (::fstat(f.get(), &st) != 0) ThrowErrno("fstat", path, errno);
    // The limit is inclusive: a file of exactly maxBytes is read. Refusing here avoids reserving
    // memory for an oversized file.
    if (static_cast<uint64_t>(st.st_size) > maxBytes) ThrowErrno("read", path, EFBIG);
    std::vector<uint8_t> out;
    out.reserve(static_cast<size_t>(st.st_size));
    uint8_t buf[64 * 1024];
    for (;;) {
        if (const int err = Fault(Op::Read, path); err > 0) ThrowErrno("read", path, err);
        const ssize_t n = ::read(f.get(), buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            ThrowErrno("read", path, errno);
        }
        // Only end of file ends the loop; the size from fstat merely sets the reserve, as the file
        // may shrink or grow meanwhile.
        if (n == 0) break;
        // A file that grows while it is read is held to the same bound.
        if (out.size() + static_cast<size_t>(n) > maxBytes) ThrowErrno("read", path, EFBIG);
        out.insert(out.end(), buf, buf + n);
    }
    return out;
}

void MakeFolders(const std::string& folder) {
    if (folder.empty()) return;
    size_t pos = 0;
    for (;;) {
        // The search starts one past the last slash, so a leading "/" is never a part by itself:
        // "/a/b" yields "/a", then "/a/b".
        pos = folder.find('/', pos + 1);
        const std::string part = folder.substr(0, pos);
        if (!part.empty()) {
            struct stat st {};
            if (::stat(part.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
                const int fault = Fault(Op::Mkdir, part);
                if (fault > 0) ThrowErrno("mkdir", part, fault);
                // EEXIST is accepted if a folder is there now, since another process may have made
                // it after the stat above. A plain file of that name still fails.
                if (::mkdir(part.c_str(), 0777) != 0 && !(errno == EEXIST && ::stat(part.c_str(), &st) == 0 &&
                                                         S_ISDIR(st.st_mode)))
                    ThrowErrno("mkdir", part, errno);
            }
        }
        if (pos == std::string::npos) break;
    }
}

// Never overwrites to. On false, errno tells why, and KeepAside relies on EEXIST to try its next
// name.
bool MoveAside(const std::string& from, const std::string& to) {
    if (const int err = Fault(Op::Rename, to); err > 0) {
        errno = err;
        return false;
    }
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // File systems without the no-replace rename: a hard link never replaces
    // anything either.
    if (::link(from.c_str(), to.c_str()) != 0) return false;
    if (::unlink(from.c_str()) != 0) {
        // Saved because the unlink that takes back the new link may overwrite errno.
        const int err = errno;
        ::unlink(to.c_str());
        errno = err;
        return false;
    }
    return true;
}

namespace {
// A file that can't be read or exceeds maxBytes counts as different, so KeepAside won't delete
// anything on an unproven match.
bool SameContent(const std::string& a, const std::string& b, uint64_t maxBytes) {
    try {
        return ReadAll(a, maxBytes) == ReadAll(b, maxBytes);
    } catch (const std::exception&) {
        return false;
    }
}
}  // namespace

// Tries path.bad, path.bad.1 and so on; maxCopies 3 ends at path.bad.2. With all names taken the
// result is Failed with an empty name and err 0.
KeepResult KeepAside(const std::string& path, int maxCopies, uint64_t maxBytes) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return {};
    KeepResult result{KeepResult::Kind::Failed, "", 0};
    for (int i = 0; i < maxCopies; ++i) {
        const std::string bad = i == 0 ? path + ".bad" : path + ".bad." + std::to_string(i);
        struct stat kept {};
        // lstat sees a dangling link as a taken name, where stat would call it free.
        if (::lstat(bad.c_str(), &kept) == 0) {
            // An identical copy is already kept, so path is simply removed; repeated failures with
            // the same content don't use up the names.
            if (S_ISREG(kept.st_mode) && SameContent(path, bad, maxBytes) && ::unlink(path.c_str()) == 0)
                return {KeepResult::Kind::AlreadyKept, bad, 0};
            continue;
        }
        if (MoveAside(path, bad)) return {KeepResult::Kind::Kept, bad, 0};
        // The name was taken between the lstat and the move, so the next one is tried.
        if (errno == EEXIST) continue;
        result.name = bad;
        result.err = errno;
        break;
    }
    return result;
}

std::string FirstLinkBelow(const std::string& base, const std::string& path) {
    std::string b = base;
    while (b.size() > 1 && b.back() == '/') b.pop_back();
    // The slash check keeps "/database/x" from counting as below "/data".
    if (path.size() <= b.size() || path.compare(0, b.size(), b) != 0 || path[b.size()] != '/') return std::string();
    size_t pos = b.size();
    // Tests each longer prefix: base "/data" and path "/data/a/b" check "/data/a", then
    // "/data/a/b". The base itself is not checked, and parts that don't exist are passed over.
    while (pos != std::string::npos && pos < path.size()) {
        const size_t next = path.find('/', pos + 1);
        const std::string part = path.substr(0, next);
        struct stat st {};
        // The size test skips the empty part between doubled slashes.
        if (part.size() > pos + 1 && ::lstat(part.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) return part;
        pos = next;
    }
    return std::string();
}

}  // namespace Engine::FileIO
