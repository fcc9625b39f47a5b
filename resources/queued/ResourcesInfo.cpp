#include "resources/queued/ResourcesInfo.h"

#include "core/base/GameFrameworkException.h"
#include "core/log/CLog.h"
#include "platform/GameObject.h"

namespace GameFramework {

std::shared_ptr<Engine::Object> ResourcesInfo::mainObjectInner() {
    if (mainObjectCache_ || !isReady_) return mainObjectCache_;
    if (!assetBundle) {
        CLog::AssetBundlesLog("LoadrID" + bundleName + "异常");
        return nullptr;
    }
    const std::vector<std::string> names = assetBundle->GetAllAssetNames();
    if (names.empty()) return nullptr;
    mainObjectCache_ = assetBundle->LoadAsset(names.front(), "Object");
    return mainObjectCache_;
}

Engine::GameObject* ResourcesInfo::Clone(const std::shared_ptr<Engine::Object>& asset, const Engine::Vector3* position,
                                         const Engine::Quaternion* rotation, bool active) const {
    const auto* original = dynamic_cast<const Engine::GameObject*>(asset.get());
    if (!original) return nullptr;
    Engine::GameObject* clone = position ? Engine::GameObject::Instantiate(original, *position, *rotation)
                                         : Engine::GameObject::Instantiate(original);
    if (!clone) throw GameFrameworkException("Please set the user!");
    clone->SetActive(active);
    clone->setName(original->name());
    return clone;
}

Engine::GameObject* ResourcesInfo::Instantiate(bool active) { return Clone(mainObject(), nullptr, nullptr, active); }

Engine::GameObject* ResourcesInfo::Instantiate(const std::string& assetName, bool active) {
    if (!assetBundle) return nullptr;
    return Clone(assetBundle->LoadAsset(assetName, "Object"), nullptr, nullptr, active);
}

Engine::GameObject* ResourcesInfo::Instantiate(const Engine::Vector3& position, const Engine::Quaternion& rotation,
                                               bool active) {
    return Clone(mainObject(), &position, &rotation, active);
}

void ResourcesInfo::Unload(bool notify) {
    assetBundle.reset();
    mainObjectCache_.reset();
    userArgs_.clear();
    hasArgs_ = false;
    if (notify && onUnloaded) {
        OnUnloadedHandler handler = std::move(onUnloaded);
        onUnloaded = nullptr;
        handler(*this);
    }
    isReleased_ = true;
}

}  // namespace GameFramework
