/*
 * Turns byte arrays into XXTEA ciphertext and back. The byte forms pack data into words with
 * ToWords, run EncryptWords or DecryptWords over them in place, and unpack with FromWords; a key
 * text first passes through KeyBytes. Both directions must agree on word order, padding and the
 * length word, or existing files could no longer be read.
 */
#include "serialization/crypto/XXTEAHelper.h"

#include <array>
#include <bit>
#include <cstring>

#include "core/util/Encoding.h"

namespace GameFramework {
namespace {

constexpr uint32_t kDelta = 0x9E3779B9u;

inline uint32_t Mx(uint32_t sum, uint32_t y, uint32_t z, uint32_t p, uint32_t e, const uint32_t* k) {
    // The index (p & 3) ^ e stays within 0 to 3, because e does too; p = 5 and e = 2 pick k[1 ^
    // 2], which is k[3].
    return (((z >> 5) ^ (y << 2)) + ((y >> 3) ^ (z << 4))) ^ ((sum ^ y) + (k[(p & 3) ^ e] ^ z));
}

void EncryptWords(uint32_t* v, size_t n, const uint32_t* k) {
    if (n < 2) return;
    // Short blocks get more rounds: 2 words give 32, 10 words give 11, and 53 or more give 6.
    // DecryptWords must derive the same count.
    uint32_t rounds = 6 + 52 / static_cast<uint32_t>(n);
    uint32_t sum = 0, z = v[n - 1], y;
    do {
        sum += kDelta;
        const uint32_t e = (sum >> 2) & 3;
        size_t p = 0;
        for (; p < n - 1; ++p) {
            y = v[p + 1];
            z = v[p] += Mx(sum, y, z, static_cast<uint32_t>(p), e, k);
        }
        // The block is a ring: the last word's right neighbour is the first word, which this round
        // has already changed.
        y = v[0];
        z = v[n - 1] += Mx(sum, y, z, static_cast<uint32_t>(p), e, k);
    } while (--rounds);
}

void DecryptWords(uint32_t* v, size_t n, const uint32_t* k) {
    if (n < 2) return;
    uint32_t rounds = 6 + 52 / static_cast<uint32_t>(n);
    // Starts from the sum at which EncryptWords stopped, wrapping modulo 2^32 in the same way, and
    // counts down.
    uint32_t sum = rounds * kDelta, y = v[0], z;
    do {
        const uint32_t e = (sum >> 2) & 3;
        size_t p = n - 1;
        // Walks backwards, so each word sees the neighbour values it was mixed with during
        // encryption.
        for (; p > 0; --p) {
            z = v[p - 1];
            y = v[p] -= Mx(sum, y, z, static_cast<uint32_t>(p), e, k);
        }
        z = v[n - 1];
        y = v[0] -= Mx(sum, y, z, 0, e, k);
        sum -= kDelta;
    } while (--rounds);
}

inline uint32_t LoadWord(const uint8_t* p, size_t avail) {
    uint32_t w = 0;
    for (size_t i = 0; i < 4 && i < avail; ++i) w |= static_cast<uint32_t>(p[i]) << (8 * i);
    return w;
}

// Bytes to little-endian words; a final partial word is zero-filled.
void ToWords(std::span<const uint8_t> bytes, uint32_t* out) {
    const size_t full = bytes.size() / 4;
    if constexpr (std::endian::native == std::endian::little) {
        if (full) std::memcpy(out, bytes.data(), full * 4);
    } else {
        for (size_t i = 0; i < full; ++i) out[i] = LoadWord(bytes.data() + 4 * i, 4);
    }
    // Bytes 01 02 03 become the word 0x00030201. The output needs room for this extra word.
    if (bytes.size() % 4) out[full] = LoadWord(bytes.data() + 4 * full, bytes.size() % 4);
}

void FromWords(const uint32_t* words, size_t byteCount, uint8_t* out) {
    if constexpr (std::endian::native == std::endian::little) {
        if (byteCount) std::memcpy(out, words, byteCount);
    } else {
        for (size_t i = 0; i < byteCount; ++i) out[i] = static_cast<uint8_t>(words[i / 4] >> (8 * (i % 4)));
    }
}

std::array<uint32_t, 4> KeyWords(std::span<const uint8_t> key) {
    std::array<uint32_t, 4> k{};
    const std::span<const uint8_t> used = key.first(key.size() < 16 ? key.size() : 16);
    ToWords(used, k.data());
    return k;
}

}  // namespace

XXTEAHelper::Bytes XXTEAHelper::KeyBytes(std::string_view key) {
    const std::u16string units = Encoding::ToUtf16(key);
    Bytes out(units.size() * 2);
    for (size_t i = 0; i < units.size(); ++i) {
        out[2 * i] = static_cast<uint8_t>(units[i] & 0xFF);
        out[2 * i + 1] = static_cast<uint8_t>(units[i] >> 8);
    }
    return out;
}

XXTEAHelper::Bytes XXTEAHelper::Encrypt(std::span<const uint8_t> data, std::string_view key) {
    const Bytes k = KeyBytes(key);
    return Encrypt(data, std::span<const uint8_t>(k));
}

XXTEAHelper::Bytes XXTEAHelper::Decrypt(std::span<const uint8_t> data, std::string_view key) {
    const Bytes k = KeyBytes(key);
    return Decrypt(data, std::span<const uint8_t>(k));
}

XXTEAHelper::Bytes XXTEAHelper::Encrypt(std::span<const uint8_t> data, std::span<const uint8_t> key) {
    if (data.empty()) return Bytes();
    if (data.size() > 0x7FFFFFFFu) throw std::length_error("XXTEA input is too long.");
    // Five bytes need two data words plus the length word, so n is 3 and the ciphertext has 12
    // bytes.
    const size_t n = (data.size() + 3) / 4 + 1;
    std::vector<uint32_t> v(n);
    ToWords(data, v.data());
    v[n - 1] = static_cast<uint32_t>(data.size());
    const auto k = KeyWords(key);
    EncryptWords(v.data(), n, k.data());
    Bytes out(n * 4);
    FromWords(v.data(), out.size(), out.data());
    return out;
}

XXTEAHelper::Bytes XXTEAHelper::Decrypt(std::span<const uint8_t> data, std::span<const uint8_t> key) {
    if (data.empty()) return Bytes();
    const size_t n = (data.size() + 3) / 4;
    std::vector<uint32_t> v(n);
    ToWords(data, v.data());
    const auto k = KeyWords(key);
    DecryptWords(v.data(), n, k.data());
    // The length is read as a signed 32-bit value, which is why Encrypt refuses more than
    // 0x7FFFFFFF bytes.
    const int64_t m = static_cast<int32_t>(v[n - 1]);
    if (m < 0 || static_cast<uint64_t>(m) > 4 * static_cast<uint64_t>(n))
        throw XXTEADecryptError("XXTEA length word out of range: wrong key or damaged data.");
    // Cutting at m drops the zero padding and the length word: 12 cipher bytes holding length 5
    // give back 5 bytes.
    Bytes out(static_cast<size_t>(m));
    FromWords(v.data(), out.size(), out.data());
    return out;
}

std::vector<uint32_t>& XXTEAHelper::Encrypt(std::vector<uint32_t>& v, const std::vector<uint32_t>& k) {
    std::array<uint32_t, 4> key{};
    for (size_t i = 0; i < 4 && i < k.size(); ++i) key[i] = k[i];
    // This form adds no length word, so the word count stays the same and the caller keeps track
    // of any padding.
    EncryptWords(v.data(), v.size(), key.data());
    return v;
}

std::vector<uint32_t>& XXTEAHelper::Decrypt(std::vector<uint32_t>& v, const std::vector<uint32_t>& k) {
    std::array<uint32_t, 4> key{};
    for (size_t i = 0; i < 4 && i < k.size(); ++i) key[i] = k[i];
    DecryptWords(v.data(), v.size(), key.data());
    return v;
}

}  // namespace GameFramework
