#include "resources/package/NewResLoadHelper.h"

#include "core/log/CLog.h"
#include "core/registry/GameFrameEntry.h"
#include "core/settings/AppSetting.h"
#include "platform/AsciiText.h"
#include "resources/queued/ResLoadHelper.h"

namespace GameFramework {

std::shared_ptr<YOResourcesModule> NewResLoadHelper::Module() { return GameFrameEntry::GetModule<YOResourcesModule>(); }

bool NewResLoadHelper::CheckPackageMode() {
    if (AppSetting::UseNewRes()) return true;
    CLog::Error(kRefusal);
    return false;
}

PackageAssetHandlePtr NewResLoadHelper::LoadAsset(const std::string& path, YOResourcesModule::AssetCallback callback,
                                                  const ObjectArray* args) {
    if (!CheckPackageMode()) return nullptr;
    return Module()->LoadAsset(path, std::move(callback), args);
}

PackageAssetHandlePtr NewResLoadHelper::LoadMaterial(const std::string& path,
                                                     YOResourcesModule::AssetCallback callback,
                                                     const ObjectArray* args) {
    if (!CheckPackageMode()) return nullptr;
    return Module()->LoadAsset("Materials/" + path + ".mat", std::move(callback), args);
}

PackageAllAssetsHandlePtr NewResLoadHelper::LoadAllAssets(const std::string& location,
                                                          YOResourcesModule::AllAssetsCallback callback) {
    if (!CheckPackageMode()) return nullptr;
    return Module()->LoadAllAssets(location, std::move(callback));
}

void NewResLoadHelper::UnloadUnusedAssets() { Module()->UnloadUnusedAssets(); }

PackageAssetHandlePtr NewResLoadHelper::LoadPrefab(const std::string& name, YOResourcesModule::AssetCallback callback,
                                                   const ObjectArray* args) {
    if (!CheckPackageMode()) return nullptr;
    return LoadPrefabOri("Prefabs/" + name, std::move(callback), args);
}

PackageAssetHandlePtr NewResLoadHelper::LoadPrefabOri(const std::string& path,
                                                      YOResourcesModule::AssetCallback callback,
                                                      const ObjectArray* args) {
    if (!CheckPackageMode()) return nullptr;
    return Module()->LoadPrefab(path, std::move(callback), args);
}

void NewResLoadHelper::LoadTexture(const std::string& path, YOResourcesModule::AssetCallback callback,
                                   const ObjectArray* args) {
    if (!CheckPackageMode()) return;
    Module()->LoadAsset("Textures/" + path, std::move(callback), args);
}

Engine::Task<PackageAssetHandlePtr> NewResLoadHelper::LoadTextureAsync(std::string name) {
    if (!CheckPackageMode()) co_return nullptr;
    co_return co_await Module()->LoadAssetAsync("Textures/" + name + ".png", "Texture2D");
}

PackageSceneHandlePtr NewResLoadHelper::LoadScene(const std::string& name, YOResourcesModule::SceneCallback callback,
                                                  bool flag, YOResourcesModule::LoadProgressHandler progress) {
    if (!CheckPackageMode()) return nullptr;
    return Module()->LoadScene(name, std::move(callback), flag, std::move(progress), nullptr);
}

Engine::Task<PackageAssetHandlePtr> NewResLoadHelper::LoadSpriteAtlasAsync(std::string name) {
    if (!CheckPackageMode()) co_return nullptr;
    co_return co_await Module()->LoadAssetAsync(Engine::AsciiLower("UIAtlas/" + name + ".spriteatlas"), "SpriteAtlas");
}

PackageAssetHandlePtr NewResLoadHelper::LoadSpriteAtlas(const std::string& name, AtlasCallback callback) {
    if (!CheckPackageMode()) return nullptr;
    return Module()->LoadSpriteAtlas(name, [callback = std::move(callback)](const PackageAssetHandlePtr& handle) {
        if (!callback) return;
        callback(handle ? std::dynamic_pointer_cast<Engine::SpriteAtlas>(handle->AssetObject) : nullptr);
    });
}

Engine::Task<PackageAssetHandlePtr> NewResLoadHelper::LoadAssetAsync(std::string location, std::string typeName) {
    if (!CheckPackageMode()) co_return nullptr;
    co_return co_await Module()->LoadAssetAsync(std::move(location), std::move(typeName));
}

PackageAssetHandlePtr NewResLoadHelper::LoadAssetSync(const std::string& location, const std::string& typeName) {
    return Module()->LoadAssetSync(location, typeName);
}

// ---- load groups ----

void ResLoadGroup::AddResLoad(const std::string& path) {
    const std::string key = Engine::AsciiLower(path);
    if (HasLoad(key)) return;
    auto one = std::make_shared<ResLoadOne>(this, key);
    loadDict_[key] = one;
    one->Start();
}

void ResLoadGroup::ResLoadOne::Start() {
    std::weak_ptr<ResLoadOne> self = weak_from_this();
    if (AppSetting::UseNewRes()) {
        const ObjectArray none;
        packageLoader = NewResLoadHelper::LoadAsset(
            Path,
            [self](const PackageAssetHandlePtr& handle) {
                if (auto me = self.lock()) me->OnLoadCompletePackage(handle);
            },
            &none);
    } else {
        loader = ResLoadHelper::LoadAsset(Path, [self](const std::shared_ptr<ResourcesInfo>& info) {
            if (auto me = self.lock()) me->OnLoadComplete(info);
        });
    }
}

void ResLoadGroup::ResLoadOne::OnLoadComplete(const std::shared_ptr<ResourcesInfo>&) { Group->ReportProgress(); }
void ResLoadGroup::ResLoadOne::OnLoadCompletePackage(const PackageAssetHandlePtr&) { Group->ReportProgress(); }
void ResLoadGroup::OnLoadComplete(const std::string&, const std::shared_ptr<ResourcesInfo>&) { ReportProgress(); }
void ResLoadGroup::OnLoadCompletePackage(const std::string&, const PackageAssetHandlePtr&) { ReportProgress(); }

void ResLoadGroup::ReportProgress() {
    const float progress = ComputeProgress();
    if (ProgressCallback) ProgressCallback(progress);
}

float ResLoadGroup::ComputeProgress() {
    AllComplete = true;
    if (loadDict_.empty()) return 0.0f;
    int finished = 0;
    for (const auto& [path, one] : loadDict_) {
        const bool done = AppSetting::UseNewRes() ? (one->packageLoader && one->packageLoader->isDone())
                                                  : (one->loader && one->loader->isComplete());
        if (done) ++finished;
        else AllComplete = false;
    }
    return static_cast<float>(finished) / static_cast<float>(loadDict_.size());
}

Engine::Task<void> ResLoadGroup::WaiteComplete() {
    ComputeProgress();
    while (!AllComplete) co_await Engine::NextFrame{};
}

}  // namespace GameFramework
