#pragma once
// Handle of a loaded bundle: the asset bundle it holds and the lookup of assets in
// it by name. The configuration reader keeps the config bundle's handle and reads
// its tables through LoadAsset.
#include <any>
#include <memory>
#include <string>
#include <type_traits>

#include "platform/AssetBundle.h"

namespace GameFramework {

class ResourcesInfo {
public:
    ResourcesInfo() = default;
    explicit ResourcesInfo(std::shared_ptr<Engine::AssetBundle> bundle) : assetBundle(std::move(bundle)) {}

    // The asset of that name and type from the held bundle; null when the handle
    // holds no bundle or the bundle has no such asset. The first argument is not
    // used (callers pass none). Text assets are what bundles of this app carry.
    template <class T>
    std::shared_ptr<T> LoadAsset(const std::any& /*unused*/, const std::string& name) const {
        static_assert(std::is_same_v<T, Engine::TextAsset>, "bundles hand out text assets");
        return LoadTextAsset(name);
    }

    std::shared_ptr<Engine::AssetBundle> assetBundle;

private:
    std::shared_ptr<Engine::TextAsset> LoadTextAsset(const std::string& name) const;
};

}  // namespace GameFramework
