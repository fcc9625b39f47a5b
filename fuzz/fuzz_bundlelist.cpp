// Fuzz target: the bundle list reader over arbitrary texts (the list and its
// older form), and the lookups of the streaming services over what it read.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "resources/bundles/BundleServices.h"
#include "resources/bundles/PatchManifest.h"
#include "resources/bundles/VersionMondule.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace GameFramework;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (auto manifest = PatchManifest::Parse(text)) {
        for (const auto& [name, e] : manifest->DicPatchInfo()) {
            if (!PatchManifest::IsSafeStoredName(e.ObfuscatorName)) __builtin_trap();
            auto again = PatchManifest::Parse("1|v\n" + e.GetFileString());
            if (again && manifest->CheckVer(e) != 0) __builtin_trap();
        }
        StreamingBundleServices services;
        services.ReadStreamingPatchManifest(text);
        if (!manifest->DicPatchInfo().empty())
            (void)services.GetAssetBundleInfo(manifest->DicPatchInfo().begin()->first);
    }
    ABResInfo older(text, size % 2 == 0);
    return 0;
}
