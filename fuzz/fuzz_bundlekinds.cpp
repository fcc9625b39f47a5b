// Fuzz target: the stored bundle kinds over arbitrary bytes: the container and
// its index from memory with every asset loaded by every type (the manifest kind
// included), the 512-byte header form from a file (short files too), and the
// enciphered "data/" form deciphered under the default config key.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "core/settings/FrameworkSettings.h"
#include "core/settings/GameConst.h"
#include "platform/AssetBundle.h"
#include "serialization/files/FileCryptoHelper.h"

namespace {
void LoadEverything(const std::shared_ptr<Engine::AssetBundle>& bundle) {
    if (!bundle) return;
    for (const auto& name : bundle->GetAllAssetNames()) {
        for (const char* type : {"Object", Engine::TextAsset::kTypeName}) (void)bundle->LoadAsset(name, type);
        if (auto manifest = bundle->LoadAsset<Engine::AssetBundleManifest>(name)) (void)manifest->ToJson();
    }
    bundle->Unload(true);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace GameFramework;
    static const bool keyed = [] {
        FrameworkSettings::Set(GameConst::DefaultConfigKeySetting, "FuzzCfgK");
        return true;
    }();
    (void)keyed;
    const std::vector<uint8_t> bytes(data, data + size);
    LoadEverything(Engine::AssetBundle::LoadFromMemory(bytes));
    (void)Engine::AssetBundleManifest::FromJson(std::string_view(reinterpret_cast<const char*>(data), size));

    static const std::string file = "/tmp/fuzz_bundlekinds_" + std::to_string(getpid());
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    LoadEverything(Engine::AssetBundle::LoadFromFile(file, 512));

    try {
        auto plain = FileCryptoHelper::DecryptBytes(bytes, "");
        LoadEverything(Engine::AssetBundle::LoadFromMemory(std::move(plain)));
    } catch (const std::exception&) {
        // Bytes that do not decipher are no bundle.
    }
    return 0;
}
