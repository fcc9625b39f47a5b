// Fuzz target: the package manifest and version readers over arbitrary bytes (what
// reads must write back and read again the same), and arbitrary bytes opened as a
// bundle through a stream, every asset loaded.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/AssetBundle.h"
#include "platform/AssetPackage.h"
#include "platform/ZipArchive.h"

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

}  // namespace FuzzPackage

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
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
    return 0;
}
