/*
 * Computes an MD5 digest with OpenSSL and returns it as 32 lower-case hex digits. The constructor
 * starts the digest, Update may follow any number of times, and FinishHex ends it; nothing here
 * starts it again, so FinishHex is the last call on an object.
 */
#include "core/util/Md5Digest.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace GameFramework {

struct Md5Digest::Context {
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    ~Context() { EVP_MD_CTX_free(ctx); }
};

Md5Digest::Md5Digest() : ctx_(std::make_unique<Context>()) {
    // ctx_ is already built here, so a throw still frees the OpenSSL context.
    if (!ctx_->ctx || EVP_DigestInit_ex(ctx_->ctx, EVP_md5(), nullptr) != 1)
        throw std::runtime_error("MD5 digest could not start.");
}

Md5Digest::~Md5Digest() = default;

void Md5Digest::Update(const void* data, size_t count) {
    if (count && EVP_DigestUpdate(ctx_->ctx, data, count) != 1) throw std::runtime_error("MD5 digest failed.");
}

std::string Md5Digest::FinishHex() {
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    if (EVP_DigestFinal_ex(ctx_->ctx, md, &len) != 1 || len != 16) throw std::runtime_error("MD5 digest failed.");
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out(32, '0');
    for (unsigned i = 0; i < 16; ++i) {
        out[2 * i] = kHex[md[i] >> 4];
        out[2 * i + 1] = kHex[md[i] & 15];
    }
    return out;
}

std::string Md5Digest::Hex(const void* data, size_t count) {
    Md5Digest digest;
    // Null data gives the digest of empty input, whatever count says.
    if (data) digest.Update(data, count);
    return digest.FinishHex();
}

}  // namespace GameFramework
