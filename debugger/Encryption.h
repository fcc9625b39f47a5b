#pragma once
// The debugger's text cipher: DES in CBC mode with PKCS7 padding over a text's
// UTF-8 bytes, written as standard Base64. The key and the vector are the framework
// settings "Encryption.Key" and "Encryption.IV" (8 bytes each), never logged.
//
// Both operations throw GameFrameworkException on every failure and never return
// a partial text: no input, input that is not Base64, ciphertext whose length is no
// multiple of 8 or whose padding is wrong, a missing setting or one not 8 bytes
// (the message names the setting), a cipher library that will not run DES.
#include <string>
#include <string_view>

namespace GameFramework {

class Encryption {
public:
    static constexpr const char* kKeySetting = "Encryption.Key";
    static constexpr const char* kIvSetting = "Encryption.IV";

    static std::string Encrypt(std::string_view text);
    static std::string Decrypt(std::string_view text);
    // C texts; a null one is a missing text, which fails.
    static std::string Encrypt(const char* text);
    static std::string Decrypt(const char* text);
};

}  // namespace GameFramework
