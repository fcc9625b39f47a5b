#pragma once
// MD5 digests (RFC 1321) as 32 lower-case hexadecimal digits, over OpenSSL.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace GameFramework {

class MD5Utils {
public:
    // The digest of the text's UTF-8 bytes. Never throws: a null text (or a failure
    // of the digest) writes the error line "MD5计算发生异常[<text>] [<error>]" and
    // gives "". The line carries "len=<bytes>" in place of a non-null text.
    static std::string MD5(std::string_view text);
    static std::string MD5(const char* text);
    static std::string MD5(const std::string& text) { return MD5(std::string_view(text)); }
    // The digest of the whole file; length receives its size in bytes. A missing or
    // unreadable file raises std::filesystem::filesystem_error.
    static std::string MD5File(const std::string& path, int64_t& length);
    // The digest of the bytes; a null array raises std::invalid_argument.
    static std::string MD5ByteFile(const std::vector<uint8_t>* bytes);
    static std::string MD5ByteFile(std::span<const uint8_t> bytes);
    static std::string MD5ByteFile(const std::vector<uint8_t>& bytes) { return MD5ByteFile(std::span<const uint8_t>(bytes)); }
};

}  // namespace GameFramework
