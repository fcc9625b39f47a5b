#pragma once
// XXTEA (Corrected Block TEA) over byte arrays. The whole message is one block of
// 32-bit little-endian words followed by a word holding the plain length, so a
// ciphertext of n plain bytes has 4 * (ceil(n / 4) + 1) bytes; there is no header
// or checksum. A key text becomes its UTF-16LE code units; only the first 16 key
// bytes (the first eight characters) take part, shorter keys are zero-extended.
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace GameFramework {

// A ciphertext whose length word is out of range: a wrong key, or damaged or
// foreign bytes. No plaintext is produced.
class XXTEADecryptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class XXTEAHelper {
public:
    using Bytes = std::vector<uint8_t>;

    static Bytes Encrypt(std::span<const uint8_t> data, std::string_view key);
    static Bytes Decrypt(std::span<const uint8_t> data, std::string_view key);
    static Bytes Encrypt(std::span<const uint8_t> data, std::span<const uint8_t> key);
    static Bytes Decrypt(std::span<const uint8_t> data, std::span<const uint8_t> key);
    static Bytes Encrypt(const Bytes& data, std::string_view key) { return Encrypt(std::span<const uint8_t>(data), key); }
    static Bytes Decrypt(const Bytes& data, std::string_view key) { return Decrypt(std::span<const uint8_t>(data), key); }
    static Bytes Encrypt(const Bytes& data, const Bytes& key) {
        return Encrypt(std::span<const uint8_t>(data), std::span<const uint8_t>(key));
    }
    static Bytes Decrypt(const Bytes& data, const Bytes& key) {
        return Decrypt(std::span<const uint8_t>(data), std::span<const uint8_t>(key));
    }

    // The word forms work in place and return their first argument. Fewer than two
    // words are left as they are; of the key words only the first four are used
    // (fewer are zero-extended in a copy).
    static std::vector<uint32_t>& Encrypt(std::vector<uint32_t>& v, const std::vector<uint32_t>& k);
    static std::vector<uint32_t>& Decrypt(std::vector<uint32_t>& v, const std::vector<uint32_t>& k);

    // The key bytes of a key text (UTF-16LE, no byte-order mark).
    static Bytes KeyBytes(std::string_view key);
};

}  // namespace GameFramework
