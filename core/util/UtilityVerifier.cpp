/*
 * Computes CRC-32 checksums of memory and files with a lookup table, and passes MD5 requests on to
 * Md5Digest. A Crc32 object carries its running value in hash_ from one HashCore call to the next,
 * so data can be fed in pieces. HashFinal reads that value without resetting it, whereas
 * ComputeHash resets it after taking the result.
 */
#include <fstream>
#include <stdexcept>

#include "core/util/Md5Digest.h"
#include "core/util/Utility.h"

namespace GameFramework {
namespace Utility {

std::vector<uint32_t> Verifier::Crc32::BuildTable(uint32_t polynomial) {
    std::vector<uint32_t> table(256);
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        // Works from the low bit up, so the polynomial must be given in bit-reversed form. Entry
        // 128 equals the polynomial itself: seven shifts bring it to 1, and the eighth applies the
        // XOR.
        for (int k = 0; k < 8; ++k) c = (c & 1u) ? (c >> 1) ^ polynomial : (c >> 1);
        table[n] = c;
    }
    return table;
}

Verifier::Crc32::Crc32() : Crc32(DefaultPolynomial, DefaultSeed) {}

Verifier::Crc32::Crc32(uint32_t polynomial, uint32_t seed) : seed_(seed), hash_(seed) {
    if (polynomial == DefaultPolynomial) {
        // Built once, shared by every default instance.
        static const std::shared_ptr<const std::vector<uint32_t>> defaultTable =
            std::make_shared<const std::vector<uint32_t>>(BuildTable(DefaultPolynomial));
        table_ = defaultTable;
    } else {
        table_ = std::make_shared<const std::vector<uint32_t>>(BuildTable(polynomial));
    }
}

void Verifier::Crc32::Initialize() { hash_ = seed_; }

void Verifier::Crc32::HashCore(const uint8_t* bytes, size_t start, size_t count) {
    const uint32_t* table = table_->data();
    uint32_t h = hash_;
    const uint8_t* p = bytes + start;
    for (size_t i = 0; i < count; ++i) h = table[(h ^ p[i]) & 0xFFu] ^ (h >> 8);
    hash_ = h;
}

void Verifier::Crc32::HashCore(const Bytes& bytes, int start, int count) {
    // Comparing count with the room left avoids overflow in start + count. With 10 bytes, start 8
    // and count 3 throws, while start 10 and count 0 passes.
    if (start < 0 || count < 0 || static_cast<size_t>(start) > bytes.size() ||
        static_cast<size_t>(count) > bytes.size() - static_cast<size_t>(start))
        throw std::out_of_range("Offset and length were out of bounds for the array.");
    HashCore(bytes.data(), static_cast<size_t>(start), static_cast<size_t>(count));
}

std::array<uint8_t, 4> Verifier::Crc32::HashFinal() {
    // The inverted value goes out high byte first: 0x12345678 becomes 12 34 56 78.
    const uint32_t v = ~hash_;
    return {static_cast<uint8_t>(v >> 24), static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)};
}

std::array<uint8_t, 4> Verifier::Crc32::ComputeHash(const uint8_t* bytes, size_t count) {
    HashCore(bytes, 0, count);
    const auto result = HashFinal();
    Initialize();
    return result;
}

std::array<uint8_t, 4> Verifier::GetCrc32(const Bytes* bytes) {
    if (!bytes) return {0, 0, 0, 0};
    Crc32 crc;
    return crc.ComputeHash(*bytes);
}

std::array<uint8_t, 4> Verifier::GetCrc32(const std::filesystem::path& filePath) {
    std::error_code ec;
    // A missing path or a directory gives four zero bytes; only a file that exists but cannot be
    // opened or read throws.
    if (!std::filesystem::is_regular_file(filePath, ec)) return {0, 0, 0, 0};
    std::ifstream in(filePath, std::ios::binary);
    if (!in) throw std::runtime_error("Could not open file '" + filePath.string() + "'.");
    Crc32 crc;
    char buffer[64 * 1024];
    while (in) {
        in.read(buffer, sizeof buffer);
        // The last read usually comes up short and sets the stream's fail state, yet its bytes
        // still count, so gcount decides and not the stream state.
        const std::streamsize got = in.gcount();
        if (got <= 0) break;
        crc.HashCore(reinterpret_cast<const uint8_t*>(buffer), 0, static_cast<size_t>(got));
    }
    if (in.bad()) throw std::runtime_error("Could not read file '" + filePath.string() + "'.");
    return crc.HashFinal();
}

std::string Verifier::GetMD5(const Bytes& bytes) { return GetMD5(bytes.data(), bytes.size()); }

std::string Verifier::GetMD5(const uint8_t* bytes, size_t count) { return Md5Digest::Hex(bytes, count); }

}  // namespace Utility
}  // namespace GameFramework
