/*
 * Computes MD5 digests of texts, byte arrays and files. Texts and arrays go through Digest in one
 * call, while files are fed to Md5Digest in pieces. The text forms log a failure and return an
 * empty string; the file and null-array forms throw.
 */
#include "serialization/crypto/MD5Utils.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <system_error>

#include "core/log/CLog.h"
#include "core/util/Md5Digest.h"

namespace GameFramework {
namespace {

std::string Digest(const void* data, size_t n) { return Md5Digest::Hex(data, n); }

}  // namespace

std::string MD5Utils::MD5(std::string_view text) {
    try {
        return Digest(text.data(), text.size());
    } catch (const std::exception& e) {
        // The text may be player data, so the line names only its length.
        CLog::Error("MD5计算发生异常[len=" + std::to_string(text.size()) + "] [" + e.what() + "]");
        // A real digest has 32 digits, so an empty result can only mean failure.
        return std::string();
    }
}

std::string MD5Utils::MD5(const char* text) {
    // Building a string_view from a null pointer is undefined behaviour, so null must be caught
    // before the call below.
    if (!text) {
        CLog::Error(std::string("MD5计算发生异常[] [Value cannot be null.]"));
        return std::string();
    }
    return MD5(std::string_view(text));
}

std::string MD5Utils::MD5File(const std::string& path, int64_t& length) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw std::filesystem::filesystem_error("MD5File", path, std::error_code(errno, std::generic_category()));
    // Closes the descriptor on every way out, including the throws below.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    // Seeking to the end yields the size; without the seek back, the loop would read nothing and
    // digest an empty input.
    const off_t size = ::lseek(fd, 0, SEEK_END);
    if (size < 0 || ::lseek(fd, 0, SEEK_SET) < 0)
        throw std::filesystem::filesystem_error("MD5File", path, std::error_code(errno, std::generic_category()));
    length = static_cast<int64_t>(size);
    Md5Digest digest;
    std::vector<unsigned char> buf(64 * 1024);
    for (;;) {
        const ssize_t n = ::read(fd, buf.data(), buf.size());
        if (n < 0) {
            // A signal interrupted the read before any data arrived, so it is simply repeated.
            if (errno == EINTR) continue;
            throw std::filesystem::filesystem_error("MD5File", path, std::error_code(errno, std::generic_category()));
        }
        if (n == 0) break;
        digest.Update(buf.data(), static_cast<size_t>(n));
    }
    return digest.FinishHex();
}

std::string MD5Utils::MD5ByteFile(const std::vector<uint8_t>* bytes) {
    if (!bytes) throw std::invalid_argument("Value cannot be null.");
    return MD5ByteFile(std::span<const uint8_t>(*bytes));
}

std::string MD5Utils::MD5ByteFile(std::span<const uint8_t> bytes) { return Digest(bytes.data(), bytes.size()); }

}  // namespace GameFramework
