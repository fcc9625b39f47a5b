#pragma once
// Text encodings for turning bytes into the framework's texts (UTF-8 std::string).
// Decoding never fails: a byte sequence that is not valid in the encoding becomes
// U+FFFD, so a text is always valid UTF-8.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace GameFramework {

class Encoding {
public:
    virtual ~Encoding() = default;
    // The encoding's name ("utf-8", "utf-16", "us-ascii").
    virtual std::string_view WebName() const = 0;
    // The bytes decoded to a UTF-8 text.
    virtual std::string GetString(const uint8_t* bytes, size_t count) const = 0;

    static const Encoding& UTF8();
    // UTF-16, little-endian.
    static const Encoding& Unicode();
    // 7-bit ASCII; bytes above 0x7F become "?".
    static const Encoding& ASCII();

    // UTF-8 bytes as a valid UTF-8 text: every ill-formed sequence (maximal subpart)
    // becomes one U+FFFD. A valid input is copied as it is.
    static std::string SanitizeUtf8(const uint8_t* bytes, size_t count);
    // The UTF-16 code units of a UTF-8 text (ill-formed sequences become U+FFFD; a
    // surrogate encoded on its own, ED A0..BF xx, gives that unit).
    static std::u16string ToUtf16(std::string_view text);
    // Appends one code point as UTF-8.
    static void AppendUtf8(std::string& out, char32_t cp);
    // The UTF-8 text without white space at either end (ASCII and Unicode white space).
    static std::string_view TrimWhiteSpace(std::string_view text);
};

}  // namespace GameFramework
