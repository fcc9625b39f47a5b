#include "debugger/Encryption.h"

#include <openssl/evp.h>
#include <openssl/provider.h>

#include <memory>
#include <vector>

#include "core/base/GameFrameworkException.h"
#include "core/settings/FrameworkSettings.h"
#include "core/util/Base64.h"

namespace GameFramework {
namespace EncryptionDetail {

// DES lives in OpenSSL's legacy provider: both providers are loaded once into a
// library context of our own (the process's default context stays as it is), and
// the cipher is fetched once from it.
struct DesCipher {
    OSSL_LIB_CTX* context = nullptr;
    EVP_CIPHER* cipher = nullptr;
    DesCipher() {
        context = OSSL_LIB_CTX_new();
        if (!context) return;
        if (!OSSL_PROVIDER_load(context, "legacy") || !OSSL_PROVIDER_load(context, "default")) return;
        cipher = EVP_CIPHER_fetch(context, "DES-CBC", nullptr);
    }
    // Kept for the life of the process (other threads may still cipher at exit).
};

const EVP_CIPHER& Des() {
    static const DesCipher* des = new DesCipher();
    if (!des->cipher) throw GameFrameworkException("Encryption: the DES cipher is not available.");
    return *des->cipher;
}

// The 8 bytes of a setting.
std::string Block(const char* setting) {
    const std::string value = FrameworkSettings::Has(setting) ? FrameworkSettings::Get(setting) : "";
    if (value.size() != 8) throw GameFrameworkException(std::string("Encryption: the setting ") + setting + " must be 8 bytes.");
    return value;
}

struct ContextFree {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};

// One pass of the cipher over the bytes with a fresh context.
std::vector<uint8_t> Run(const uint8_t* data, size_t size, bool encrypt) {
    const std::string key = Block(Encryption::kKeySetting);
    const std::string iv = Block(Encryption::kIvSetting);
    const EVP_CIPHER& des = Des();
    if (size > static_cast<size_t>(INT32_MAX) - 16) throw GameFrameworkException("Encryption: the text is too long.");
    std::unique_ptr<EVP_CIPHER_CTX, ContextFree> ctx(EVP_CIPHER_CTX_new());
    if (!ctx) throw GameFrameworkException("Encryption: the cipher could not start.");
    if (EVP_CipherInit_ex2(ctx.get(), &des, reinterpret_cast<const unsigned char*>(key.data()),
                           reinterpret_cast<const unsigned char*>(iv.data()), encrypt ? 1 : 0, nullptr) != 1)
        throw GameFrameworkException("Encryption: the cipher could not start.");
    std::vector<uint8_t> out(size + 16);
    int written = 0, last = 0;
    if (EVP_CipherUpdate(ctx.get(), out.data(), &written, data, static_cast<int>(size)) != 1)
        throw GameFrameworkException("Encryption: the cipher failed.");
    if (EVP_CipherFinal_ex(ctx.get(), out.data() + written, &last) != 1)
        throw GameFrameworkException(encrypt ? "Encryption: the cipher failed."
                                             : "Encryption: the ciphertext is damaged or made with another key.");
    out.resize(static_cast<size_t>(written + last));
    return out;
}

}  // namespace EncryptionDetail

std::string Encryption::Encrypt(std::string_view text) {
    const auto bytes = EncryptionDetail::Run(reinterpret_cast<const uint8_t*>(text.data()), text.size(), true);
    return Base64::Encode(bytes);
}

std::string Encryption::Decrypt(std::string_view text) {
    const auto bytes = Base64::Decode(text);
    if (!bytes) throw GameFrameworkException("Encryption: the text is not Base64.");
    if (bytes->size() % 8 != 0) throw GameFrameworkException("Encryption: the ciphertext is not whole blocks.");
    const auto plain = EncryptionDetail::Run(bytes->data(), bytes->size(), false);
    std::string_view out(reinterpret_cast<const char*>(plain.data()), plain.size());
    // A leading byte-order mark is not part of the text.
    if (out.starts_with("\xEF\xBB\xBF")) out.remove_prefix(3);
    return std::string(out);
}

std::string Encryption::Encrypt(const char* text) {
    if (!text) throw GameFrameworkException("Encryption: no text.");
    return Encrypt(std::string_view(text));
}

std::string Encryption::Decrypt(const char* text) {
    if (!text) throw GameFrameworkException("Encryption: no text.");
    return Decrypt(std::string_view(text));
}

}  // namespace GameFramework
