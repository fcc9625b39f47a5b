#pragma once
// The static front of package loading: short calls with the conventional folders
// over YOResourcesModule, each refusing (an error line, null or nothing) unless
// package loading is switched on (AppSetting::UseNewRes). ResLoadGroup starts a set
// of asset loads over whichever generation is switched on, reports the share of
// finished loads after each completion and can be awaited until all have finished.
// Main thread only.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/Routine.h"
#include "platform/Texture.h"
#include "resources/package/YOResourcesModule.h"
#include "resources/queued/ResLoader.h"

namespace GameFramework {

class NewResLoadHelper {
public:
    static constexpr const char* kRefusal = "当前使用的是旧资源加载，请使用ResLoadHelper";
    using AtlasCallback = std::function<void(const std::shared_ptr<Engine::SpriteAtlas>&)>;

    // False, with the refusal line, while package loading is off.
    static bool CheckPackageMode();

    static PackageAssetHandlePtr LoadAsset(const std::string& path, YOResourcesModule::AssetCallback callback,
                                           const ObjectArray* args = nullptr);
    // "Materials/" + path + ".mat"
    static PackageAssetHandlePtr LoadMaterial(const std::string& path, YOResourcesModule::AssetCallback callback,
                                              const ObjectArray* args = nullptr);
    static PackageAllAssetsHandlePtr LoadAllAssets(const std::string& location,
                                                   YOResourcesModule::AllAssetsCallback callback);
    static void UnloadUnusedAssets();
    // "Prefabs/" + name
    static PackageAssetHandlePtr LoadPrefab(const std::string& name, YOResourcesModule::AssetCallback callback,
                                            const ObjectArray* args = nullptr);
    static PackageAssetHandlePtr LoadPrefabOri(const std::string& path, YOResourcesModule::AssetCallback callback,
                                               const ObjectArray* args = nullptr);
    // "Textures/" + path (no extension added)
    static void LoadTexture(const std::string& path, YOResourcesModule::AssetCallback callback,
                            const ObjectArray* args = nullptr);
    // A texture at "Textures/" + name + ".png", case kept; null when refused.
    static Engine::Task<PackageAssetHandlePtr> LoadTextureAsync(std::string name);
    static PackageSceneHandlePtr LoadScene(const std::string& name, YOResourcesModule::SceneCallback callback,
                                           bool flag, YOResourcesModule::LoadProgressHandler progress);
    // A sprite atlas at the lower-cased "UIAtlas/" + name + ".spriteatlas"; null when refused.
    static Engine::Task<PackageAssetHandlePtr> LoadSpriteAtlasAsync(std::string name);
    // The callback receives the loaded atlas, or null when the load gave no atlas.
    static PackageAssetHandlePtr LoadSpriteAtlas(const std::string& name, AtlasCallback callback);
    static Engine::Task<PackageAssetHandlePtr> LoadAssetAsync(std::string location, std::string typeName);
    template <class T>
    static Engine::Task<PackageAssetHandlePtr> LoadAssetAsync(std::string location) {
        return LoadAssetAsync(std::move(location), T::kTypeName);
    }
    // Not guarded.
    static PackageAssetHandlePtr LoadAssetSync(const std::string& location, const std::string& typeName);
    template <class T>
    static PackageAssetHandlePtr LoadAssetSync(const std::string& location) {
        return LoadAssetSync(location, T::kTypeName);
    }

private:
    static std::shared_ptr<YOResourcesModule> Module();
};

class ResLoadGroup : public std::enable_shared_from_this<ResLoadGroup> {
public:
    class ResLoadOne : public std::enable_shared_from_this<ResLoadOne> {
    public:
        ResLoadOne(ResLoadGroup* group, std::string path) : Group(group), Path(std::move(path)) {}
        // Starts the load over the generation switched on.
        void Start();
        void OnLoadComplete(const std::shared_ptr<ResourcesInfo>& info);
        void OnLoadCompletePackage(const PackageAssetHandlePtr& handle);

        ResLoadGroup* Group;
        std::string Path;
        std::shared_ptr<ResLoader> loader;
        PackageAssetHandlePtr packageLoader;
    };

    explicit ResLoadGroup(std::function<void(float)> progressCallback) : ProgressCallback(std::move(progressCallback)) {}
    ResLoadGroup(const ResLoadGroup&) = delete;
    ResLoadGroup& operator=(const ResLoadGroup&) = delete;

    // One load per lower-cased path.
    void AddResLoad(const std::string& path);
    bool HasLoad(const std::string& path) const { return loadDict_.count(path) > 0; }
    // Ends once every load has finished; at once for an empty group.
    Engine::Task<void> WaiteComplete();
    const std::map<std::string, std::shared_ptr<ResLoadOne>>& LoadDict() const { return loadDict_; }

    void OnLoadComplete(const std::string& name, const std::shared_ptr<ResourcesInfo>& info);
    void OnLoadCompletePackage(const std::string& name, const PackageAssetHandlePtr& handle);

    bool AllComplete = false;
    std::function<void(float)> ProgressCallback;

private:
    friend class ResLoadOne;
    // The share of finished loads (0 for an empty group); refreshes AllComplete.
    float ComputeProgress();
    void ReportProgress();
    std::map<std::string, std::shared_ptr<ResLoadOne>> loadDict_;
};

}  // namespace GameFramework
