#include "resources/package/BundleEncryption.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

#include "core/base/GameFrameworkException.h"
#include "core/settings/FrameworkSettings.h"
#include "core/util/Encoding.h"
#include "serialization/files/FileCryptoHelper.h"

namespace GameFramework {
namespace BundleEncryptionDetail {

std::vector<uint8_t> ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw GameFrameworkException("Cannot open the bundle file: " + path);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw GameFrameworkException("Cannot read the bundle file: " + path);
    return bytes;
}

bool IsDataBundle(std::string_view name) {
    return name.find("data_level") != std::string_view::npos || name.find("data_config") != std::string_view::npos;
}

}  // namespace BundleEncryptionDetail

BundleEncryptResult ZelEncryption::Encrypt(const BundleFileInfo& file) {
    if (!BundleEncryptionDetail::IsDataBundle(file.BundleName)) return EncryptWithNameOffset(file);
    return {BundleLoadMethod::FromMemory, FileCryptoHelper::ReadAndEncrypt(file.FilePath)};
}

BundleEncryptResult ZelEncryption::EncryptWithNameOffset(const BundleFileInfo& file) {
    const std::vector<uint8_t> plain = BundleEncryptionDetail::ReadWhole(file.FilePath);
    const size_t offset = static_cast<size_t>(BundleStoredForm::NameOffset(file.BundleName));
    std::vector<uint8_t> out(offset + plain.size(), 0);
    std::copy(plain.begin(), plain.end(), out.begin() + static_cast<std::ptrdiff_t>(offset));
    return {BundleLoadMethod::FromFileOffset, std::move(out)};
}

BundleEncryptResult FileStreamEncryption::XorEncrypt(const BundleFileInfo& file) {
    const uint8_t key = BundleStoredForm::StreamKey();
    std::vector<uint8_t> bytes = BundleEncryptionDetail::ReadWhole(file.FilePath);
    for (uint8_t& b : bytes) b ^= key;
    return {BundleLoadMethod::FromStream, std::move(bytes)};
}

BundleEncryptResult MemoryEncryption::Encrypt(const BundleFileInfo& file) {
    return {BundleLoadMethod::FromMemory, FileCryptoHelper::ReadAndEncrypt(file.FilePath)};
}

namespace BundleStoredForm {

uint64_t NameOffset(std::string_view bundleName) { return Encoding::ToUtf16(bundleName).size(); }

uint8_t StreamKey() {
    const std::string text = FrameworkSettings::Has(kStreamKeySetting) ? FrameworkSettings::Get(kStreamKeySetting) : "";
    unsigned value = 256;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value > 255)
        throw GameFrameworkException(std::string("The setting ") + kStreamKeySetting + " must be a number from 0 to 255.");
    return static_cast<uint8_t>(value);
}

std::vector<uint8_t> ReadMemoryForm(const std::string& path) { return FileCryptoHelper::ReadAndDecrypt(path); }

XorReadStream::XorReadStream(const std::string& path) : key_(StreamKey()) {
    file_ = std::fopen(path.c_str(), "rb");
    if (!file_) throw GameFrameworkException("Cannot open the bundle file: " + path + " (" + std::strerror(errno) + ")");
    if (std::fseek(file_, 0, SEEK_END) == 0) {
        const long size = std::ftell(file_);
        length_ = size > 0 ? static_cast<uint64_t>(size) : 0;
    }
    std::fseek(file_, 0, SEEK_SET);
}

XorReadStream::~XorReadStream() {
    if (file_) std::fclose(file_);
}

size_t XorReadStream::Read(uint8_t* out, size_t count) {
    const size_t n = std::fread(out, 1, count, file_);
    if (n < count && std::ferror(file_)) throw GameFrameworkException("Cannot read the bundle stream.");
    // Eight bytes at a time with the key in a local (out may alias the member).
    const uint8_t key = key_;
    const uint64_t wide = 0x0101010101010101ull * key;
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t word;
        std::memcpy(&word, out + i, 8);
        word ^= wide;
        std::memcpy(out + i, &word, 8);
    }
    for (; i < n; ++i) out[i] ^= key;
    return n;
}

void XorReadStream::Seek(uint64_t position) {
    if (std::fseek(file_, static_cast<long>(position), SEEK_SET) != 0)
        throw GameFrameworkException("Cannot seek in the bundle stream.");
}

}  // namespace BundleStoredForm

}  // namespace GameFramework
