// Fuzz target: arbitrary bytes as the content server's version reply, read as the
// hot update reads it: the version text (one safe path component, or refused) and
// its number (a signed 64-bit decimal, or none). Whatever the bytes: no crash; a
// text that reads is a safe component; a number written back reads as itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/AssetPackage.h"
#include "resources/package/PatchManager.h"

namespace FuzzPatchVersion {

void Check(bool holds) {
    if (!holds) std::abort();
}

}  // namespace FuzzPatchVersion

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace FuzzPatchVersion;
    using GameFramework::PatchManager;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto version = Engine::PackageFiles::ParseVersion(bytes, error);
    if (!version) {
        Check(!error.empty());
        return 0;
    }
    Check(Engine::PackageFiles::IsSafeComponent(*version));
    const auto number = PatchManager::ParseVersionNumber(*version);
    if (number) Check(PatchManager::ParseVersionNumber(std::to_string(*number)) == number);
    // The raw bytes as a number too (the reply before its white space is dropped).
    if (const auto raw = PatchManager::ParseVersionNumber(bytes))
        Check(PatchManager::ParseVersionNumber(std::to_string(*raw)) == raw);
    return 0;
}
