/*
 * Forwards short-name load requests to the queued ResourcesModule, after CheckQueuedMode has
 * confirmed that package loading is off. Sprite atlases take another route, through
 * AssetbundleModule. A refused call logs an error and returns without running the completion
 * callback, so callers must not wait for one. GetIntactBundleName is separate from loading: it
 * searches a bundle's asset names and remembers both the name lists and the matches until
 * ClearNameCaches.
 */
#include "resources/queued/ResLoadHelper.h"

#include "core/log/CLog.h"
#include "core/registry/GameFrameEntry.h"
#include "core/settings/AppSetting.h"
#include "platform/AsciiText.h"
#include "resources/queued/BundleNames.h"
#include "resources/task/AssetbundleModule.h"

namespace GameFramework {

bool ResLoadHelper::CheckQueuedMode() {
    if (!AppSetting::UseNewRes()) return true;
    CLog::Error("当前使用的是新资源加载，请使用NewResLoadHelper");
    return false;
}

void ResLoadHelper::LoadSpriteAtlas(const std::string& atlasName,
                                    std::function<void(std::shared_ptr<Engine::SpriteAtlas>)> callback) {
    if (CheckQueuedMode()) GameFrameEntry::GetModule<AssetbundleModule>()->SynLoadSpriteAtlas(atlasName, std::move(callback));
}

// The name is taken by value because the coroutine can outlive the caller's string.
Engine::Task<std::shared_ptr<Engine::SpriteAtlas>> ResLoadHelper::LoadSpriteAtlasAsync(std::string atlasName) {
    if (!CheckQueuedMode()) co_return nullptr;
    // "ui/Icons" loads the path "UIAtlas/ui/Icons.spriteatlas" and asks for the asset "Icons" in
    // it.
    auto load = AssetbundleModule::LoadAsset<Engine::SpriteAtlas>(BundleNames::AtlasPath(atlasName),
                                                                  BundleNames::LastPart(atlasName));
    co_return co_await load;
}

std::shared_ptr<ResourcesModule> ResLoadHelper::Module() { return GameFrameEntry::GetModule<ResourcesModule>(); }

std::shared_ptr<ResLoader> ResLoadHelper::LoadAsset(const std::string& path, const LoadAssetCompleteHandler& onComplete,
                                                    const ObjectArray& args) {
    // A null loader means the request was refused; onComplete has not been called and will not be.
    if (!CheckQueuedMode()) return nullptr;
    return Module()->LoadAsset(path, onComplete, args);
}

void ResLoadHelper::LoadAssetNow(const std::string& path, const LoadAssetCompleteHandler& onComplete,
                                 const ObjectArray& args) {
    if (CheckQueuedMode()) Module()->LoadAssetNow(path, onComplete, args);
}

void ResLoadHelper::LoadAssetNoExtName(const std::string& path, const LoadAssetCompleteHandler& onComplete,
                                       const ObjectArray& args) {
    if (CheckQueuedMode()) Module()->LoadAssetNoExtName(path, onComplete, args);
}

void ResLoadHelper::LoadPrefab(const std::string& name, const LoadAssetCompleteHandler& onComplete,
                               const ObjectArray& args) {
    // The mode check is left to LoadPrefabOri, so a refusal is logged once.
    LoadPrefabOri("Prefabs/" + name, onComplete, args);
}

void ResLoadHelper::LoadPrefabOri(const std::string& path, const LoadAssetCompleteHandler& onComplete,
                                  const ObjectArray& args) {
    if (CheckQueuedMode()) Module()->LoadPrefab(path, onComplete, args);
}

void ResLoadHelper::LoadModelPrefab(const std::string& name, const LoadAssetCompleteHandler& onComplete,
                                    const ObjectArray& args) {
    if (CheckQueuedMode()) Module()->LoadPrefab("Model/" + name, onComplete, args);
}

void ResLoadHelper::LoadTexture(const std::string& name, const LoadAssetCompleteHandler& onComplete,
                                const ObjectArray& args) {
    if (CheckQueuedMode()) Module()->LoadAsset("Textures/" + name, onComplete, args);
}

void ResLoadHelper::LoadMaterial(const std::string& name, const LoadAssetCompleteHandler& onComplete,
                                 const ObjectArray& args) {
    // The extension is added here, so callers pass the bare name: "Stone" becomes
    // "Materials/Stone.mat".
    if (CheckQueuedMode()) Module()->LoadAsset("Materials/" + name + ".mat", onComplete, args);
}

void ResLoadHelper::LoadScene(const std::string& scenePath, const LoadAssetCompleteHandler& onComplete,
                              bool isAdditive, const LoadProgressHandler& onProgress) {
    if (CheckQueuedMode()) Module()->LoadScene(scenePath, onComplete, isAdditive, onProgress);
}

// Looks in the match cache first, then scans the bundle's asset names. Only a unique match is
// cached; a missing or ambiguous name is searched for and logged again on each call.
std::string ResLoadHelper::GetIntactBundleName(const std::string& shortName, Engine::AssetBundle& bundle) {
    // The bundle name is part of the key because the same short name can stand for different
    // assets in different bundles. The short name keeps its case here, so "Hero" and "hero" are
    // cached separately though they resolve alike.
    const std::string key = shortName + "_" + bundle.bundleName();
    if (auto cached = intactNameCache_.find(key); cached != intactNameCache_.end()) {
        CLog::Log("[" + shortName + "]使用缓存的信息:[" + cached->second + "]");
        return cached->second;
    }
    // operator[] creates an empty list for a bundle seen for the first time, and the empty list is
    // what triggers the fetch. The reference also stores the fetched names in the cache, so later
    // lookups in this bundle skip GetAllAssetNames.
    std::vector<std::string>& names = assetNamesCache_[bundle.bundleName()];
    if (names.empty()) names = bundle.GetAllAssetNames();
    const std::string lowered = Engine::AsciiLower(shortName);
    // With "Hero.prefab" the tail is "/hero.prefab", which matches "assets/ui/hero.prefab". Only
    // the short name is lower-cased, so a listed name containing capitals in that part does not
    // match.
    const std::string tail = "/" + lowered;
    const std::string* match = nullptr;
    for (const auto& name : names) {
        // A match ends at a path boundary: "hero" matches ".../hero", not ".../superhero".
        const bool matches = name == lowered || (name.size() > tail.size() &&
                                                 name.compare(name.size() - tail.size(), tail.size(), tail) == 0);
        if (!matches) continue;
        // A second match makes the name ambiguous, so the scan stops and neither candidate is
        // chosen. With "a/hero.prefab" and "b/hero.prefab" in one bundle, "hero.prefab" comes back
        // as it is; passing "a/hero.prefab" resolves it.
        if (match) {
            CLog::Log("获取完整的ab名称错误，给定的assetBundle[" + lowered + "]有重复");
            return lowered;
        }
        // Points into the cached list, which is not changed during the scan.
        match = &name;
    }
    if (!match) {
        CLog::Log("资源名称[" + lowered + "]异常，未找到对应的资源");
        return lowered;
    }
    intactNameCache_[key] = *match;
    return *match;
}

void ResLoadHelper::ClearNameCaches() {
    // Both caches go together, since the matches were derived from the name lists.
    intactNameCache_.clear();
    assetNamesCache_.clear();
}

}  // namespace GameFramework
