#pragma once
// The load operations the bundle core hands out, and its entry per loaded bundle.
// The core ticks every operation once per pass (Update) until it answers false,
// then drops it; the caller waits until IsDone (MoveNext is the routine step, so
// a routine can wait with Engine::WaitUntil{[op] { return !op->MoveNext(); }}).
// The first tick comes with the core's next pass, so even an operation for a
// loaded bundle completes only after that pass. A bundle error (a recorded error
// text) makes the operation done, writes its text to the error log once, and takes
// the operation off the core's list.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/AssetBundle.h"
#include "platform/AsyncOperation.h"

namespace GameFramework {

class BundleRequest;

class LoadedAssetBundle {
public:
    LoadedAssetBundle(std::shared_ptr<Engine::AssetBundle> bundle, std::string name, float spawnTime)
        : m_AssetBundle(std::move(bundle)), m_assetBundleName(std::move(name)), m_SpawnTime(spawnTime) {}

    std::shared_ptr<Engine::AssetBundle> m_AssetBundle;
    int32_t m_ReferencedCount = 1;
    std::string m_assetBundleName;
    // Seconds left before unloading while the count is 0; 2^31 while referenced.
    float m_retrieveStartTime = 2147483648.0f;
    // The engine's real time since start-up when the bundle landed.
    float m_SpawnTime = 0;
};

class AssetBundleLoadOperation {
public:
    virtual ~AssetBundleLoadOperation() = default;
    bool MoveNext() { return !IsDone(); }
    // One tick by the core; false: no further tick is needed.
    virtual bool Update() = 0;
    virtual bool IsDone() = 0;
    virtual float Progress() = 0;

protected:
    // A recorded error ends the wait: true after writing it to the engine's error
    // log (once per operation); false when there is none.
    bool EndsWithError(const std::string& error);

private:
    bool errorReported_ = false;
};

class AssetBundleLoadAssetOperation : public AssetBundleLoadOperation {
public:
    // The loaded asset as T; null until done, and null when the asset is no T.
    template <class T>
    std::shared_ptr<T> GetAsset() {
        return std::dynamic_pointer_cast<T>(GetAssetObject());
    }
    virtual std::shared_ptr<Engine::Object> GetAssetObject() = 0;
};

class AssetBundleLoadBundleOperation : public AssetBundleLoadOperation {
public:
    virtual std::shared_ptr<LoadedAssetBundle> GetAssetBundle() = 0;
};

// Loads a registered scene once its bundle is loaded; done when the scene load is
// done and its activation is allowed.
class AssetBundleLoadLevelOperation : public AssetBundleLoadOperation {
public:
    AssetBundleLoadLevelOperation(std::string bundleName, std::string levelName, bool isAdditive);
    bool Update() override;
    bool IsDone() override;
    float Progress() override { return m_Request ? m_Request->progress() : 0.0f; }
    // The engine's scene load, once started (its activation flag may be set).
    const Engine::AsyncOperationPtr& request() const { return m_Request; }
    const std::string& error() const { return m_DownloadingError; }

private:
    std::string m_AssetBundleName;
    std::string m_LevelName;
    bool m_IsAdditive;
    std::string m_DownloadingError;
    Engine::AsyncOperationPtr m_Request;
};

// Loads one asset of a type (a type name of Engine::AssetBundle::LoadAsset) from
// the bundle once the bundle and its dependencies are loaded.
class AssetBundleLoadAssetOperationFull : public AssetBundleLoadAssetOperation {
public:
    AssetBundleLoadAssetOperationFull(std::string bundleName, std::string assetName, std::string typeName);
    bool Update() override;
    bool IsDone() override;
    float Progress() override { return m_Request ? m_Request->progress() : 0.0f; }
    std::shared_ptr<Engine::Object> GetAssetObject() override;
    const std::string& error() const { return m_DownloadingError; }

protected:
    std::string m_AssetBundleName;
    std::string m_AssetName;
    std::string m_DownloadingError;
    std::string m_Type;
    std::shared_ptr<Engine::AssetBundle::AssetRequest> m_Request;
};

// The game's manifest: on completion it becomes the core's manifest object.
class AssetBundleLoadManifestOperation : public AssetBundleLoadAssetOperationFull {
public:
    using AssetBundleLoadAssetOperationFull::AssetBundleLoadAssetOperationFull;
    bool Update() override;
};

// Waits for a bundle (and its dependencies); the result is the loaded entry.
class AssetBundleLoadOperationFull : public AssetBundleLoadBundleOperation {
public:
    // Takes the request in flight from the core.
    explicit AssetBundleLoadOperationFull(std::string bundleName);
    bool Update() override;
    bool IsDone() override;
    float Progress() override;
    std::shared_ptr<LoadedAssetBundle> GetAssetBundle() override { return bundle; }
    const std::string& error() const { return m_DownloadingError; }

private:
    std::string m_AssetBundleName;
    std::string m_DownloadingError;
    std::shared_ptr<BundleRequest> m_request;
    std::shared_ptr<LoadedAssetBundle> bundle;
};

// Ready-made operations over one object (nothing creates them in the game).
class AssetBundleLoadAssetOperationSimulation : public AssetBundleLoadAssetOperation {
public:
    explicit AssetBundleLoadAssetOperationSimulation(std::shared_ptr<Engine::Object> asset)
        : asset_(std::move(asset)) {}
    bool Update() override { return false; }
    bool IsDone() override { return true; }
    float Progress() override { return 1.0f; }
    std::shared_ptr<Engine::Object> GetAssetObject() override { return asset_; }

private:
    std::shared_ptr<Engine::Object> asset_;
};

class AssetBundleLoadOperationSimulation : public AssetBundleLoadBundleOperation {
public:
    explicit AssetBundleLoadOperationSimulation(std::shared_ptr<Engine::Object> asset) : asset_(std::move(asset)) {}
    bool Update() override { return false; }
    bool IsDone() override { return true; }
    float Progress() override { return 1.0f; }
    std::shared_ptr<LoadedAssetBundle> GetAssetBundle() override { return nullptr; }

private:
    std::shared_ptr<Engine::Object> asset_;
};

}  // namespace GameFramework
