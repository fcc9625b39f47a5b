// Fuzz target: the debugger's text cipher. Arbitrary text through Decrypt (an
// error or a text, never a crash), the strict Base64 reader, and round trips.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/base/GameFrameworkException.h"
#include "core/settings/FrameworkSettings.h"
#include "core/util/Base64.h"
#include "debugger/Encryption.h"
#include "platform/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace GameFramework;
    static const bool ready = [] {
        Engine::Debug::SetStderrSink(false);
        FrameworkSettings::Set(Encryption::kKeySetting, "Rb7%Tq4!");
        FrameworkSettings::Set(Encryption::kIvSetting, "Hs3&Vd6?");
        return true;
    }();
    (void)ready;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        (void)Encryption::Decrypt(text);
    } catch (const GameFrameworkException&) {
    }
    if (const auto bytes = Base64::Decode(text); bytes && Base64::Encode(*bytes) != text) std::abort();
    // The reader drops a leading byte-order mark of the plain text.
    const std::string_view back = text.starts_with("\xEF\xBB\xBF") ? text.substr(3) : text;
    if (Encryption::Decrypt(Encryption::Encrypt(text)) != back) std::abort();
    return 0;
}
