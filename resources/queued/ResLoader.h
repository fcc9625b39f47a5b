#pragma once
// The loaders of queued loading: one per bundle name, kept by the module for as
// long as it lives and reused by every later request for that bundle. Requests
// that arrive while it loads share its result, requests after it completed are
// answered from its handle, and once the handle is unloaded it loads again.
// Asset loaders make the handle (ResourcesInfo); scene loaders load a scene from
// its bundle and answer with no handle. Loads run as routines: asset loads on the
// module's ResourcesQorv object, scene loads on the bundle core's object. Main
// thread only.
#include <memory>
#include <string>
#include <vector>

#include "core/events/ObjectArray.h"
#include "platform/Delegate.h"
#include "platform/GameObject.h"
#include "platform/Routine.h"
#include "resources/queued/ResourcesInfo.h"

namespace GameFramework {

class ResourcesModule;
class ResLoader;

// Completion of every request: the handle, or null (a failed load, a scene load).
using LoadAssetCompleteHandler = Engine::Delegate<void(const std::shared_ptr<ResourcesInfo>&)>;
// Progress of a scene load, 0 to 1.
using LoadProgressHandler = Engine::Delegate<void(float)>;
using LoaderCompleteHandler = Engine::Delegate<void(const std::shared_ptr<ResLoader>&)>;

enum class LoadState : int { State_None = 0, State_Loading = 1, State_Error = 2, State_Complete = 3 };

class ResLoader : public std::enable_shared_from_this<ResLoader> {
public:
    ResLoader(ResourcesModule* module, std::string bundleName);
    virtual ~ResLoader() = default;
    ResLoader(const ResLoader&) = delete;
    ResLoader& operator=(const ResLoader&) = delete;

    // Answers the waiting requesters with the handle (callbacks first, in the order
    // added), then reports to the module.
    virtual void Complete();
    virtual bool isComplete() const { return state_ == LoadState::State_Error || state_ == LoadState::State_Complete; }
    // Takes a new id; the kinds add what a start means for them.
    virtual void Start(bool immediately);
    // Answers the waiting requesters with the handle (null when it never completed)
    // and reports the failure to the module; the state stays.
    virtual void Error();
    virtual void LoadBundle() {}
    // Answers the waiting requesters without any report.
    void FireEvent();

    void AddCallback(const LoadAssetCompleteHandler& callback);
    void AddProgress(const LoadProgressHandler& callback);
    // The latest request's arguments replace the earlier ones.
    void SetArgs(const ObjectArray& a) { args = a; }

    const std::string& bundleName() const { return bundleName_; }
    LoadState state() const { return state_; }
    int id() const { return id_; }
    const std::shared_ptr<ResourcesInfo>& info() const { return info_; }
    size_t waitingCallbacks() const { return onComplete_.size(); }
    // The module that owns the loader; null once the module dropped it.
    ResourcesModule* module() const { return module_; }

    ObjectArray args;

    static void ResetForTests() { nextId = 0; }

protected:
    void InvokeCallbacks();
    void InvokeProgress(float progress);
    // Starts the load routine on its host; no host is a failed load.
    void RunLoad(Engine::Behaviour* host, Engine::Routine load);
    static inline int nextId = 0;

    std::shared_ptr<ResourcesInfo> info_;
    ResourcesModule* module_;
    std::string bundleName_;
    LoadState state_ = LoadState::State_None;
    int id_;
    // True from LoadBundle until the load reports (or is abandoned).
    bool loadStarted_ = false;

private:
    friend class ResourcesModule;
    std::vector<LoadAssetCompleteHandler> onComplete_;
    std::vector<LoadProgressHandler> onProgress_;
    // The module's bookkeeping: in the requested list, counted as running, in the
    // waiting list, budget slots taken.
    bool requested_ = false;
    bool running_ = false;
    int waiting_ = 0;
    int slots_ = 0;
};

class AssetResLoader : public ResLoader {
public:
    using ResLoader::ResLoader;

    // Makes the handle at the first completion, copies the latest arguments into it,
    // then answers.
    void Complete() override;
    void Start(bool immediately) override;
    // Answers with null and reports; the next request loads again.
    void Error() override;
    void LoadBundle() override;
    Engine::Routine LoadFromPackage();
    void LoadFromEditor() {}
    // The handle was unloaded: forget it, back to None, drop the bundle reference.
    void OnInfoUnloaded(ResourcesInfo& handle);

    bool _hasError = false;

private:
    friend class ResourcesModule;
    // A load in flight was abandoned (its routine stopped): back to None with the
    // waiting callbacks, the core's reference taken for it given back.
    void Abandon();
    std::shared_ptr<Engine::AssetBundle> _bundle;
    // The core counted a reference for the load in flight.
    bool coreReference_ = false;
};

class SceneLoader : public ResLoader {
public:
    using ResLoader::ResLoader;

    void Complete() override;
    // Every start loads the scene again (joining the waiting list).
    void Start(bool immediately) override;
    void LoadBundle() override;
    Engine::Routine LoadFromPackage();

    std::string sceneName;
    bool isAdditive = false;
};

}  // namespace GameFramework
