#pragma once
// The queued loading module (priority 119). Requests for assets, object templates
// and scenes become one loader per bundle name; the loaders requested during a
// frame start together at the next tick, no more loads run at once than the load
// budget allows (100), every requester receives the bundle's shared handle through
// its completion callback, and handles are unloaded on request. It also registers
// the bundles carried inside the first pack. Serves only while the package loading
// switch (AppSetting::UseNewRes) is off. Main thread only.
//
// Budget: a slot is taken when a waiting loader starts its load and given back when
// that loader reports (completion or failure); requests answered without a load
// (a loaded bundle, an immediate request) neither take nor give one, so the budget
// never rises above 100.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/registry/GameFrameModule.h"
#include "platform/GameObject.h"
#include "resources/bundles/AssetBundleManager.h"
#include "resources/bundles/BundleServices.h"
#include "resources/queued/ResLoader.h"
#include "resources/queued/ResourcesInfo.h"

namespace GameFramework {

// Hosts the asset loaders' routines; survives scene loads.
class ResourcesQorv : public Engine::Behaviour {
public:
    static constexpr const char* kObjectName = "ResourcesQorv";
    void Awake() override;
};

class ResourcesModule : public GameFrameModule {
public:
    static constexpr int MaxLoadCount = 100;
    static constexpr const char* kFirstPackResource = "firstpack";

    // Where every bundle of the current game lives; set by the version module
    // before the first bundle load.
    static inline std::shared_ptr<IBundleServices> bundleServices;

    ResourcesModule() = default;
    ~ResourcesModule() override;

    int Priority() const override { return 119; }
    // Takes the bundle core's component, creates "ResourcesQorv", then registers the
    // first pack's bundles when the bundle list has one (completion follows the
    // pack's load); a second Init only reports completion.
    void Init(const ObjectArray& args) override;
    void Start() override {}
    // Start pass of the loaders requested since the last tick, then the waiting
    // loaders while slots are free.
    void Update(float elapseSeconds, float realElapseSeconds) override;
    // Drops every loader and handle (no bundle is unloaded) and destroys "ResourcesQorv".
    void Shutdown() override;
    // Kind 0: a scene loader; any other kind: an asset loader.
    virtual std::shared_ptr<ResLoader> CreateLoader(int kind, const std::string& bundleName);

    // Queued requests of the bundle lower(path) + ".vantor3d" (LoadPrefab: of
    // path + ".prefab"; LoadAssetNoExtName: of lower(path)). Nothing starts before
    // the next tick; the result is the loader.
    std::shared_ptr<ResLoader> LoadAsset(const std::string& path, const LoadAssetCompleteHandler& onComplete,
                                         const ObjectArray& args = {});
    std::shared_ptr<ResLoader> LoadPrefab(const std::string& path, const LoadAssetCompleteHandler& onComplete,
                                          const ObjectArray& args = {});
    std::shared_ptr<ResLoader> LoadAssetNoExtName(const std::string& path, const LoadAssetCompleteHandler& onComplete,
                                                  const ObjectArray& args = {});
    // Starts at once, without a slot: a loaded bundle answers inside the call.
    std::shared_ptr<ResLoader> LoadAssetNow(const std::string& path, const LoadAssetCompleteHandler& onComplete,
                                            const ObjectArray& args = {});
    // Queued scene request; null (and an error line) when an asset loader holds the
    // scene's bundle name.
    std::shared_ptr<ResLoader> LoadScene(const std::string& sceneName, const LoadAssetCompleteHandler& onComplete,
                                         bool isAdditive = false, const LoadProgressHandler& onProgress = nullptr);

    // The first handle whose bundle name equals the text exactly.
    std::shared_ptr<ResourcesInfo> GetBundleInfo(const std::string& bundleName) const;
    void UnloadUnusedBundle(const std::shared_ptr<ResourcesInfo>& info);
    void UnloadUnusedBundle(const std::string& name);
    void UnloadAtlasForce(const std::string& atlasName);
    // Unloads every loader's bundle except the kept ones ("data/config" is always
    // kept). The list form appends to the caller's list.
    void UnloadAllAssetBundle(std::vector<std::string>& keep);
    void UnloadAllAssetBundle(const std::vector<std::string>& keep);

    static void AddABPack(const std::vector<std::string>& names, const std::shared_ptr<Engine::AssetBundle>& pack);
    // Registers one name as carried by the pack; the first registration stays.
    static void AddPackEntry(const std::string& name, const std::shared_ptr<Engine::AssetBundle>& pack);
    static const std::map<std::string, std::shared_ptr<Engine::AssetBundle>>& packBundles() { return packBundles_; }

    bool CheckLocalAssetHave(const std::string& bundleName) const;
    // The download's serial id, or -1 when the bundle is local (or no download
    // manager is installed).
    int DownloadAsset(const std::string& bundleName, int priority);
    void ChangeDownloadPriority(int serialId, int priority);

    // For the loaders.
    void EnqueueLoader(const std::shared_ptr<ResLoader>& loader);
    void OnLoaderFinished(ResLoader& loader);
    void OnLoaderFailed(ResLoader& loader);
    std::shared_ptr<ResourcesInfo> CreateBundleInfo(ResLoader& loader, std::shared_ptr<ResourcesInfo> info,
                                                    std::shared_ptr<Engine::AssetBundle> bundle);
    ResourcesQorv* resourcesQorv() const { return resourcesQorv_.get(); }
    AssetBundleManager* bundleManager() const { return bundleManager_.get(); }

    // Views (tools and tests).
    int loadBudget() const { return loadBudget_; }
    bool isBusy() const { return isBusy_; }
    size_t waitingCount() const { return waitingLoaders_.size() - waitingHead_; }
    size_t requestedCount() const { return requestedLoaders_.size(); }
    int runningCount() const { return runningCount_; }
    const std::map<std::string, std::shared_ptr<ResLoader>>& loaderCache() const { return _loaderCache; }
    const std::map<std::string, std::shared_ptr<ResourcesInfo>>& loadedAssetBundle() const { return _loadedAssetBundle; }

    static void ResetForTests();

private:
    std::shared_ptr<ResLoader> GetOrCreateLoader(const std::string& bundleName, int kind);
    std::shared_ptr<ResLoader> RequestLoader(const std::string& bundleName, const LoadAssetCompleteHandler& onComplete,
                                             const ObjectArray& args);
    void MarkRequested(const std::shared_ptr<ResLoader>& loader);
    void StartRequestedLoaders();
    void StartWaitingLoaders();
    void StartLoader(const std::shared_ptr<ResLoader>& loader);
    void ReleaseBundleInfo(const std::shared_ptr<ResourcesInfo>& info);
    // Stops the asset loads, empties the three lists and restores the budget.
    void ClearLoadLists();
    void ResetLoaders();
    Engine::Routine LoadFirstPack(std::vector<std::string> names);

    Engine::Ref<AssetBundleManager> bundleManager_;
    Engine::Ref<ResourcesQorv> resourcesQorv_;
    int loadBudget_ = MaxLoadCount;
    bool isBusy_ = false;
    std::vector<std::shared_ptr<ResLoader>> waitingLoaders_;
    size_t waitingHead_ = 0;
    std::vector<std::shared_ptr<ResLoader>> requestedLoaders_;
    int runningCount_ = 0;
    std::map<std::string, std::shared_ptr<ResLoader>> _loaderCache;
    std::map<std::string, std::shared_ptr<ResourcesInfo>> _loadedAssetBundle;
    Engine::Coroutine firstPackRoutine_;
    static inline std::map<std::string, std::shared_ptr<Engine::AssetBundle>> packBundles_;
};

}  // namespace GameFramework
