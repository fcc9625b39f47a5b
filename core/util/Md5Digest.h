#pragma once
// The framework's MD5 digest: fed in pieces, finished as 32 lower-case hex digits.
// Throws std::runtime_error "MD5 digest could not start." / "MD5 digest failed."
// when the cipher library refuses.
#include <cstddef>
#include <memory>
#include <string>

namespace GameFramework {

class Md5Digest {
public:
    Md5Digest();
    ~Md5Digest();
    Md5Digest(const Md5Digest&) = delete;
    Md5Digest& operator=(const Md5Digest&) = delete;

    void Update(const void* data, size_t count);
    // The digest of everything fed so far, as hex; the digest is spent after it.
    std::string FinishHex();

    // The hex digest of one block; null data is the empty block.
    static std::string Hex(const void* data, size_t count);

private:
    struct Context;
    std::unique_ptr<Context> ctx_;
};

}  // namespace GameFramework
