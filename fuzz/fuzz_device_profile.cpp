// Fuzz target: the stand-in Android library's device profile from arbitrary text.
// Each input is read as the profile; when it reads, every method of the call table
// is called once with the zero values of its parameter kinds (answered from the
// profile, which also fires its "after" callbacks), then a few frames run so that
// the scenario's callbacks are delivered (to no object: their lines only).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/AndroidBridge.h"
#include "platform/AndroidLibrary.h"
#include "platform/Engine.h"
#include "platform/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace Engine;
    static const bool quiet = [] {
        Debug::SetStderrSink(false);
        return true;
    }();
    (void)quiet;
    EngineLoop::ResetForTests();
    AndroidLibrary::ResetForTests();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    if (!AndroidLibrary::LoadProfile(text, &error)) return 0;
    (void)AndroidLibrary::GameName();
    const AndroidObject library(AndroidLibrary::kClassName);
    for (const AndroidMethod& m : AndroidLibrary::Methods()) {
        std::vector<AndroidValue> args;
        for (AndroidKind k : m.params) args.push_back(ZeroOf(k));
        try {
            (void)library.CallStatic(m.name, m.result, args);
        } catch (const AndroidException&) {
            // An answer of another kind than the method's is refused, as on the phone.
        }
    }
    EngineLoop::RunFrames(3);
    return 0;
}
