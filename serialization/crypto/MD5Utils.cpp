#include "serialization/crypto/MD5Utils.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <system_error>

#include "core/log/CLog.h"

namespace GameFramework {
namespace {

struct CtxDeleter {
    void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};
using Ctx = std::unique_ptr<EVP_MD_CTX, CtxDeleter>;

Ctx NewContext() {
    Ctx ctx(EVP_MD_CTX_new());
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_md5(), nullptr) != 1) throw std::runtime_error("MD5 digest could not start.");
    return ctx;
}

void Update(EVP_MD_CTX* ctx, const void* data, size_t n) {
    if (n && EVP_DigestUpdate(ctx, data, n) != 1) throw std::runtime_error("MD5 digest failed.");
}

std::string Finish(EVP_MD_CTX* ctx) {
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    if (EVP_DigestFinal_ex(ctx, md, &len) != 1 || len != 16) throw std::runtime_error("MD5 digest failed.");
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out(32, '0');
    for (unsigned i = 0; i < 16; ++i) {
        out[2 * i] = kHex[md[i] >> 4];
        out[2 * i + 1] = kHex[md[i] & 15];
    }
    return out;
}

std::string Digest(const void* data, size_t n) {
    Ctx ctx = NewContext();
    Update(ctx.get(), data, n);
    return Finish(ctx.get());
}

}  // namespace

std::string MD5Utils::MD5(std::string_view text) {
    try {
        return Digest(text.data(), text.size());
    } catch (const std::exception& e) {
        // The text may be player data, so the line names only its length.
        CLog::Error("MD5计算发生异常[len=" + std::to_string(text.size()) + "] [" + e.what() + "]");
        return std::string();
    }
}

std::string MD5Utils::MD5(const char* text) {
    if (!text) {
        CLog::Error(std::string("MD5计算发生异常[] [Value cannot be null.]"));
        return std::string();
    }
    return MD5(std::string_view(text));
}

std::string MD5Utils::MD5File(const std::string& path, int64_t& length) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw std::filesystem::filesystem_error("MD5File", path, std::error_code(errno, std::generic_category()));
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    const off_t size = ::lseek(fd, 0, SEEK_END);
    if (size < 0 || ::lseek(fd, 0, SEEK_SET) < 0)
        throw std::filesystem::filesystem_error("MD5File", path, std::error_code(errno, std::generic_category()));
    length = static_cast<int64_t>(size);
    Ctx ctx = NewContext();
    std::vector<unsigned char> buf(64 * 1024);
    for (;;) {
        const ssize_t n = ::read(fd, buf.data(), buf.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            throw std::filesystem::filesystem_error("MD5File", path, std::error_code(errno, std::generic_category()));
        }
        if (n == 0) break;
        Update(ctx.get(), buf.data(), static_cast<size_t>(n));
    }
    return Finish(ctx.get());
}

std::string MD5Utils::MD5ByteFile(const std::vector<uint8_t>* bytes) {
    if (!bytes) throw std::invalid_argument("Value cannot be null.");
    return MD5ByteFile(std::span<const uint8_t>(*bytes));
}

std::string MD5Utils::MD5ByteFile(std::span<const uint8_t> bytes) { return Digest(bytes.data(), bytes.size()); }

}  // namespace GameFramework
