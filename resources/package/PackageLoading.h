#pragma once
// The package loading generation (used while AppSetting::UseNewRes is on) as the
// other resource parts call it: template loads answered with an asset-package
// handle, the handle's instantiation, and the unload of unused assets. Until that
// generation is built and installed here, every call writes "not Initialize" as an
// error and answers none.
#include <functional>
#include <memory>
#include <string>

#include "platform/GameObject.h"
#include "platform/Routine.h"

namespace GameFramework {

// A loaded template of the package generation.
class AssetPackageHandle {
public:
    virtual ~AssetPackageHandle() = default;
    // A new instance of the held template; null when it holds none.
    virtual Engine::GameObject* InstantiateSync() = 0;
};

class PackageLoading {
public:
    using HandlePtr = std::shared_ptr<AssetPackageHandle>;
    static constexpr const char* kNotInitialized = "not Initialize";

    virtual ~PackageLoading() = default;
    // The completion receives the template's handle, or null.
    virtual void LoadPrefab(const std::string& assetName, std::function<void(HandlePtr)> completion);
    virtual Engine::Task<HandlePtr> LoadPrefabAsync(std::string assetName);
    virtual void UnloadUnusedAssets();

    // The installed generation (the refusing stand-in until one is installed).
    static PackageLoading& Current();
    // Installs a generation; null puts the refusing stand-in back.
    static void Install(std::shared_ptr<PackageLoading> loading);
};

}  // namespace GameFramework
