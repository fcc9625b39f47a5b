#pragma once
// The three encryption services a package build hands each built bundle to, and
// the readers of the forms they store (the package's decryption hook uses them):
//  - offset: N zero bytes (N = the bundle name's length in UTF-16 code units), then
//    the plain bundle; read from the file at byte N;
//  - memory: the whole bundle enciphered with XXTEA under the file key; read by
//    deciphering the whole file;
//  - stream: every byte XORed with the stream key (the framework setting
//    "Package.StreamKey", one byte as a decimal number); read through a stream
//    that XORs every byte it returns.
// ZelEncryption stores configuration and level-data bundles (names holding
// "data_config" or "data_level", case-sensitive) in the memory form and every other
// bundle in the offset form; FileStreamEncryption stores every bundle in the stream
// form; MemoryEncryption every bundle in the memory form. A missing or unreadable
// bundle file raises its file error.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace GameFramework {

enum class BundleLoadMethod { FromFileOffset = 1, FromMemory = 2, FromStream = 3 };

struct BundleFileInfo {
    std::string BundleName;
    std::string FilePath;
};

struct BundleEncryptResult {
    BundleLoadMethod LoadMethod = BundleLoadMethod::FromFileOffset;
    std::vector<uint8_t> EncryptedData;
};

class IBundleEncryptionServices {
public:
    virtual ~IBundleEncryptionServices() = default;
    virtual BundleEncryptResult Encrypt(const BundleFileInfo& file) = 0;
};

class ZelEncryption : public IBundleEncryptionServices {
public:
    BundleEncryptResult Encrypt(const BundleFileInfo& file) override;
    static BundleEncryptResult EncryptWithNameOffset(const BundleFileInfo& file);
};

class FileStreamEncryption : public IBundleEncryptionServices {
public:
    BundleEncryptResult Encrypt(const BundleFileInfo& file) override { return XorEncrypt(file); }
    static BundleEncryptResult XorEncrypt(const BundleFileInfo& file);
};

class MemoryEncryption : public IBundleEncryptionServices {
public:
    BundleEncryptResult Encrypt(const BundleFileInfo& file) override;
};

namespace BundleStoredForm {

constexpr const char* kStreamKeySetting = "Package.StreamKey";

// Where the bundle starts in an offset-form file.
uint64_t NameOffset(std::string_view bundleName);
// The stream key; raises naming the setting when it is missing or no number 0-255.
uint8_t StreamKey();
// The plain bytes of a memory-form file (raises when it does not decipher).
std::vector<uint8_t> ReadMemoryForm(const std::string& path);

// A read-only stream over a stream-form file: every read returns plain bytes.
class XorReadStream {
public:
    // Raises the file error when the file cannot be opened for reading.
    explicit XorReadStream(const std::string& path);
    ~XorReadStream();
    XorReadStream(const XorReadStream&) = delete;
    XorReadStream& operator=(const XorReadStream&) = delete;
    // Up to count bytes into out; 0 at the end. Raises on a read error.
    size_t Read(uint8_t* out, size_t count);
    uint64_t Length() const { return length_; }
    // Moves to a byte position from the start.
    void Seek(uint64_t position);

private:
    std::FILE* file_ = nullptr;
    uint64_t length_ = 0;
    uint8_t key_ = 0;
};

}  // namespace BundleStoredForm

}  // namespace GameFramework
