// Fuzz target: the SDK layer's readers over arbitrary bytes: the callback payload
// reader, DataParse, DataParses, DataParseUserInfo, ResolveUserInfo, the address
// form of log lines and the login file's read (the bytes as the deciphered file
// text, and as the enciphered file).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "net/LoginUserData.h"
#include "sdk/Util.h"
#include "serialization/crypto/XXTEAHelper.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace GameFramework;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const CallbackData payload(text);
    for (const char* key : {"code", "gameName", "result"}) {
        (void)payload.Text(key);
        (void)payload.Int(key);
        (void)payload.Bool(key);
    }
    (void)Util::DataParse(text);
    (void)Util::DataParses(text);
    (void)Util::DataParseUserInfo(text);
    (void)Util::RedactedUrl(text);
    (void)Util::ResolveUserInfo(std::string(text));
    (void)Util::LoginUserFromJson(text);
    try {
        const auto plain = XXTEAHelper::Decrypt(std::span<const uint8_t>(data, size), "fuzzKey1");
        (void)Util::LoginUserFromJson(std::string_view(reinterpret_cast<const char*>(plain.data()), plain.size()));
    } catch (const XXTEADecryptError&) {
    }
    return 0;
}
