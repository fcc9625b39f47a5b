// Fuzz target: the package manifest and version readers over arbitrary bytes (what
// reads must write back and read again the same); arbitrary bytes opened as a
// bundle through a stream, every asset loaded; and the same bytes stored as a
// package bundle in each stored form (at the name's offset, enciphered whole, and
// as a deciphering stream), opened by an offline package through the package
// loading module's decryption hook, every asset the deciphered bundle lists loaded.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/settings/FrameworkSettings.h"
#include "core/settings/GameConst.h"
#include "platform/AssetBundle.h"
#include "platform/AssetPackage.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/ZipArchive.h"
#include "resources/package/BundleEncryption.h"
#include "resources/package/YOResourcesModule.h"

namespace FuzzPackage {

class MemoryStream : public Engine::Zip::SourceStream {
public:
    explicit MemoryStream(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
    uint64_t Length() const override { return bytes_.size(); }
    void Seek(uint64_t position) override { pos_ = std::min<uint64_t>(position, bytes_.size()); }
    size_t Read(uint8_t* out, size_t count) override {
        const size_t n = std::min<size_t>(count, bytes_.size() - pos_);
        if (n) std::memcpy(out, bytes_.data() + pos_, n);
        pos_ += n;
        return n;
    }

private:
    std::vector<uint8_t> bytes_;
    size_t pos_ = 0;
};

// A folder of its own for the stored bundles, made once.
const std::string& Folder() {
    static const std::string folder = [] {
        char pattern[] = "/tmp/fuzz_package_XXXXXX";
        const char* made = mkdtemp(pattern);
        return std::string(made ? made : "/tmp");
    }();
    return folder;
}

void WriteBytes(const std::string& path, const uint8_t* data, size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// The plain bytes the hook gives for a stored file in a form; empty when it gives none.
std::vector<uint8_t> Deciphered(GameFramework::YOResourcesModule::DecryptionServices& hook, int method,
                                const Engine::DecryptFileInfo& info, const uint8_t* data, size_t size) {
    try {
        if (method == 1) {
            const uint64_t offset = hook.LoadFromFileOffset(info);
            if (offset > size) return {};
            return std::vector<uint8_t>(data + offset, data + size);
        }
        if (method == 2) return hook.LoadFromMemory(info);
        auto stream = hook.LoadFromStream(info);
        std::vector<uint8_t> out, buffer(hook.GetManagedReadBufferSize());
        while (const size_t n = stream->Read(buffer.data(), buffer.size())) out.insert(out.end(), buffer.begin(), buffer.begin() + n);
        return out;
    } catch (const std::exception&) {
        return {};
    }
}

// One offline package whose one bundle is the input stored in the form; every
// asset the deciphered bundle lists (and one it does not) is loaded through it.
void OpenThroughThePackage(int method, const uint8_t* data, size_t size) {
    // The bundle's name sets the offset form's offset (its UTF-16 length): the run of
    // zero bytes the input starts with, written in CJK characters when it is 4.
    size_t zeros = 0;
    while (zeros < size && zeros < 64 && data[zeros] == 0) ++zeros;
    const std::string bundleName = zeros == 4 ? "界面_主" : zeros == 0 ? "a" : std::string(zeros, 'b');
    const std::string root = Folder() + "/form" + std::to_string(method);
    std::filesystem::create_directories(root);
    const std::string file = root + "/stored.bundle";
    WriteBytes(file, data, size);

    GameFramework::YOResourcesModule::DecryptionServices hook;
    Engine::PackageManifest manifest;
    manifest.package = "FuzzPackage";
    manifest.version = "1";
    Engine::PackageBundle bundle;
    bundle.name = bundleName;
    bundle.fileName = "stored.bundle";
    bundle.size = size;
    bundle.md5 = Engine::PackageFiles::Md5Hex(std::vector<uint8_t>(data, data + size));
    bundle.loadMethod = method;
    manifest.bundles.push_back(bundle);
    manifest.assets.push_back({"fuzz/not-listed", "text", bundleName});
    const std::vector<uint8_t> plain = Deciphered(hook, method, {bundleName, file}, data, size);
    if (!plain.empty())
        if (auto listed = Engine::AssetBundle::LoadFromMemory(plain)) {
            for (const auto& info : listed->assets())
                if (!manifest.FindAsset(info.path)) manifest.assets.push_back({info.path, info.type, bundleName});
            listed->Unload(true);
        }
    std::string error;
    if (!Engine::PackageManifest::Parse(manifest.ToJson(), error)) manifest.assets.resize(1);  // listed paths it refuses
    const std::string json = manifest.ToJson();
    WriteBytes(root + "/" + Engine::PackageFiles::ManifestFileName("FuzzPackage", "1"),
               reinterpret_cast<const uint8_t*>(json.data()), json.size());
    WriteBytes(root + "/" + Engine::PackageFiles::VersionFileName("FuzzPackage"), reinterpret_cast<const uint8_t*>("1"),
               1);

    Engine::AssetPackageManager::Destroy();
    Engine::AssetPackageManager::Initialize();
    auto package = Engine::AssetPackageManager::CreatePackage("FuzzPackage");
    Engine::InitializeParameters params;
    params.playMode = Engine::EPlayMode::OfflinePlayMode;
    params.decryptionServices = std::make_shared<GameFramework::YOResourcesModule::DecryptionServices>();
    params.buildinRootDirectory = root;
    auto init = package->InitializeAsync(std::move(params));
    for (int i = 0; i < 4 && !init->IsDone(); ++i) Engine::EngineLoop::Step();
    if (init->Status != Engine::EOperationStatus::Succeed) __builtin_trap();  // the manifest was written to read
    for (const auto& asset : manifest.assets) {
        auto handle = package->LoadAssetSync(asset.location, "Object");
        if (auto* original = dynamic_cast<const Engine::GameObject*>(handle->AssetObject.get()))
            (void)Engine::GameObject::Instantiate(original);
        handle->Release();
    }
    package->UnloadUnusedAssets();
    if (!package->LoadedBundleNames().empty()) __builtin_trap();  // nothing holds the bundle any more
    Engine::AssetPackageManager::Destroy();
}

}  // namespace FuzzPackage

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        Engine::Debug::SetStderrSink(false);
        GameFramework::FrameworkSettings::Set(GameFramework::GameConst::FileKeySetting, "fuzzFileKey");
        GameFramework::FrameworkSettings::Set(GameFramework::BundleStoredForm::kStreamKeySetting, "165");
        return true;
    }();
    (void)ready;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    if (auto manifest = Engine::PackageManifest::Parse(text, error)) {
        for (const auto& b : manifest->bundles)
            if (!Engine::PackageFiles::IsSafeComponent(b.fileName)) __builtin_trap();
        auto again = Engine::PackageManifest::Parse(manifest->ToJson(), error);
        if (!again || again->ToJson() != manifest->ToJson()) __builtin_trap();
    }
    if (auto version = Engine::PackageFiles::ParseVersion(text, error))
        if (!Engine::PackageFiles::IsSafeComponent(*version)) __builtin_trap();
    auto bundle = Engine::AssetBundle::LoadFromStream(
        std::make_unique<FuzzPackage::MemoryStream>(std::vector<uint8_t>(data, data + size)));
    if (bundle) {
        for (const auto& info : bundle->assets()) (void)bundle->LoadAsset(info.path, "Object");
        bundle->Unload(true);
    }
    for (int method = 1; method <= 3; ++method) FuzzPackage::OpenThroughThePackage(method, data, size);
    Engine::EngineLoop::ResetForTests();
    return 0;
}
