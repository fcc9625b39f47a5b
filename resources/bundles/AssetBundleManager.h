#pragma once
// The bundle core under the loading generations: one entry per loaded bundle with a
// reference count, one request per bundle not loaded yet (of its stored kind), the
// dependencies the game's manifest names, load operations that callers wait on,
// and an unload 60 seconds (scaled time) after the last reference is dropped. The
// state is shared by the whole process; a component on the persistent scene object
// "AssetBundleManager" runs the per-frame pass: finished requests, then operations,
// then the unload countdown.
//
// Counting: every top-level load adds one to the bundle and one to each of its
// dependencies (all of them, as the manifest lists them), whether the bundle is
// absent (its request starts with that one), in flight (held as pending until it
// lands) or loaded; UnloadAssetBundle takes exactly that back. A count never goes
// below 0: an extra release writes a warning.
//
// Failures: a request that ends without a bundle records "{0} is not a valid asset
// bundle.", a bundle the list does not hold records "[{0}]本地资源未找到 offset={1}";
// operations waiting for the bundle, or for a bundle one of whose dependencies
// failed, end done with that error. A new load of a failed name clears its error
// and tries again.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "resources/bundles/BundleRequest.h"
#include "resources/bundles/LoadOperations.h"

namespace GameFramework {

struct DebugReport;

enum class LogMode : int { All = 0, JustErrors = 1 };

class AssetBundleManager : public Engine::Behaviour {
public:
    static constexpr const char* kObjectName = "AssetBundleManager";
    static constexpr const char* kManifestAssetName = "AssetBundleManifest";

    static LogMode logMode() { return logMode_; }
    static void setLogMode(LogMode m) { logMode_ = m; }
    static const std::string& BaseDownloadingURL() { return baseDownloadingURL_; }
    static void SetBaseDownloadingURL(std::string url) { baseDownloadingURL_ = std::move(url); }
    static const std::vector<std::string>& ActiveVariants() { return activeVariants_; }
    static void SetActiveVariants(std::vector<std::string> v) { activeVariants_ = std::move(v); }

    // The game's manifest; null until the manifest operation completes.
    static inline std::shared_ptr<Engine::AssetBundleManifest> AssetBundleManifestObject;
    // When on, dropping a reference does nothing (never switched on by the game).
    static inline bool CloseAutoUnLoadAssetBundle = false;
    // The byte offset of the bundle last looked up (0, or 512 when encrypted).
    static uint64_t BundleOffset() { return bundleOffset_; }

    // Creates the persistent scene object that carries the pass.
    static void Initialize();
    // Unloads every bundle, empties every table, resets the manifest and destroys
    // the scene object.
    static void Shutdown();

    static std::shared_ptr<AssetBundleLoadManifestOperation> LoadManifest(const std::string& manifestBundleName);
    // typeName: a type name of Engine::AssetBundle::LoadAsset ("Object" for any).
    static std::shared_ptr<AssetBundleLoadAssetOperation> LoadAssetAsync(const std::string& bundleName,
                                                                         const std::string& assetName,
                                                                         const std::string& typeName);
    static std::shared_ptr<AssetBundleLoadBundleOperation> LoadAssetBundleAsync(const std::string& bundleName);
    static std::shared_ptr<AssetBundleLoadOperation> LoadLevelAsync(const std::string& bundleName,
                                                                    const std::string& levelName, bool isAdditive);
    // Starts the bundle and its dependencies (refused without a manifest unless it
    // is the manifest bundle itself).
    static void LoadAssetBundle(const std::string& bundleName, bool isManifest = false);

    // The entry when the bundle and all its recorded dependencies are loaded; the
    // error text of the bundle or of a failed dependency; dependencyMissing 1 when a
    // dependency is not loaded yet.
    static std::shared_ptr<LoadedAssetBundle> GetLoadedAssetBundle(const std::string& bundleName, std::string& error,
                                                                   int& dependencyMissing);
    static std::shared_ptr<LoadedAssetBundle> GetLoadedAssetBundle(const std::string& bundleName, std::string& error);
    static std::shared_ptr<BundleRequest> GetLoadingRequest(const std::string& bundleName);
    static std::string RemapVariantName(const std::string& bundleName);

    static void UnloadAssetBundle(const std::string& bundleName);
    static void UnloadAssetBundleInternal(const std::string& bundleName);
    static void UnloadDependencies(const std::string& bundleName);
    // Unloads a loaded bundle at once with its objects (no count, no dependencies).
    static void UnloadBundleNow(const std::string& bundleName);
    // Unloads every bundle except the listed ones, the manifest bundle and their
    // dependencies; empties the countdown, the errors and the operations.
    void UnloadAllExcept(std::vector<std::string> keep);

    static DebugReport GetDebugReport();

    static void SetSourceAssetBundleURL(const std::string& address);
    static void SetSourceAssetBundleDirectory(const std::string& relativePath);
    static void SetDevelopmentAssetBundleServer();
    static std::string GetStreamingAssetsPath();

    // Views of the tables (the report, tools and tests).
    static const std::map<std::string, std::shared_ptr<LoadedAssetBundle>>& LoadedAssetBundles();
    static const std::map<std::string, std::string>& LoadErrors();
    static const std::vector<std::shared_ptr<LoadedAssetBundle>>& UnloadCountdown();
    static const std::vector<std::string>* DependencyNames(const std::string& bundleName);
    static int PendingReferences(const std::string& bundleName);
    static size_t OperationCount();
    static Engine::GameObject* ManagerObject();

    // The per-frame pass.
    void Update() override;

    static void ResetForTests();

private:
    static bool LoadAssetBundleInternal(const std::string& bundleName, bool isTopLevel);
    static void LoadDependencies(const std::string& bundleName);
    static void AddReference(LoadedAssetBundle& entry);
    static void RecordError(const std::string& bundleName, std::string error);
    void ProcessUnloadCountdown();
    static void UnloadEntry(const std::shared_ptr<LoadedAssetBundle>& entry);

    static inline LogMode logMode_ = LogMode::All;
    static inline std::string baseDownloadingURL_;
    static inline std::vector<std::string> activeVariants_;
    static inline uint64_t bundleOffset_ = 0;

    std::vector<std::shared_ptr<LoadedAssetBundle>> m_UnloadBatch;
};

}  // namespace GameFramework
