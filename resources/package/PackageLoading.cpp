#include "resources/package/PackageLoading.h"

#include "core/log/CLog.h"

namespace GameFramework {
namespace {
std::shared_ptr<PackageLoading>& Slot() {
    static std::shared_ptr<PackageLoading> slot;
    return slot;
}
}  // namespace

void PackageLoading::LoadPrefab(const std::string& /*assetName*/, std::function<void(HandlePtr)> completion) {
    CLog::Error(kNotInitialized);
    if (completion) completion(nullptr);
}

Engine::Task<PackageLoading::HandlePtr> PackageLoading::LoadPrefabAsync(std::string /*assetName*/) {
    CLog::Error(kNotInitialized);
    co_return nullptr;
}

void PackageLoading::UnloadUnusedAssets() { CLog::Error(kNotInitialized); }

PackageLoading& PackageLoading::Current() {
    static PackageLoading refusing;
    const auto& installed = Slot();
    return installed ? *installed : refusing;
}

void PackageLoading::Install(std::shared_ptr<PackageLoading> loading) { Slot() = std::move(loading); }

}  // namespace GameFramework
