#pragma once
// A ready-made pool of scene objects made from object templates. Asked for an
// object by the template's asset name, it hands out a free pooled instance of
// that template, or loads the template and instantiates a new one; returned
// instances are parked, deactivated, under the root node given at creation. It
// loads through whichever generation is on at the call: with AppSetting::UseNewRes
// off, task loading (AssetbundleModule) or, with template caching, queued loading
// keeping each template's bundle handle; with it on, package loading.
//
// Every load failure calls the callback form back with none, so a caller always
// hears back; the awaitable form yields null for a missing instance and fails with
// the load's own failure. Main thread only; loads finishing after the pool is
// destroyed (or the NormalPool is gone) are dropped.
#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/GameObject.h"
#include "platform/Routine.h"
#include "resources/package/PackageLoading.h"
#include "resources/pools/IObjectPool.h"
#include "resources/pools/ObjectBase.h"

namespace GameFramework {

// A pooled scene object: it remembers the parent it had when it was given back
// and is parked under the pool's root while free.
class PooledSceneObject : public ObjectBase {
public:
    static constexpr const char* kFullName = "GameFramework.ObjectPool.PooledSceneObject";

    // A null target fails with "Target '{name}' is invalid.".
    PooledSceneObject(std::string name, std::any userData, Engine::GameObject* target, Engine::Transform* root);

    // Moves the object back under its saved parent (when one was saved and still
    // exists; the world position is not kept) and activates it.
    void OnSpawn() override;
    // Saves the current parent, deactivates the object and parks it under the root.
    void OnUnspawn() override;
    // Destroys the scene object.
    void Release() override;

    Engine::GameObject* GameObject() const;
    Engine::Transform* SavedParent() const { return savedParent_.get(); }
    const std::any& UserData() const { return userData_; }

private:
    std::any userData_;
    Engine::Ref<Engine::Transform> savedParent_;
    Engine::Ref<Engine::Transform> root_;
};

class NormalPool {
public:
    using SpawnCallback = std::function<void(Engine::GameObject*)>;

    NormalPool();
    ~NormalPool();
    NormalPool(const NormalPool&) = delete;
    NormalPool& operator=(const NormalPool&) = delete;

    // Creates the pool of that name in the pool manager (which fails with "Already
    // exist object pool '{0}'." for a name in use) with the capacity, the expire
    // time as expire time and auto-release interval, and priority 0.
    void CreateObjectPool(const std::string& poolName, int capacity, float expireTime, Engine::Transform* root,
                          bool isCache);
    // A free instance at once, else a new one once its template has loaded.
    void Spawn(const std::string& assetName, SpawnCallback callback);
    Engine::Task<Engine::GameObject*> Spawn(std::string assetName);
    // Gives an object back; one the pool does not hold fails with "Can not find
    // target in object pool '{0}'.".
    void UnSpawn(Engine::GameObject* go);
    // Destroys the pool with every instance (in use or free), then the root, then
    // unloads what the pool's caches loaded.
    void DestroyObjectPool();

    const std::shared_ptr<IObjectPool<PooledSceneObject>>& Pool() const;
    size_t CachedBundleCount() const;
    size_t CachedHandleCount() const;

    // The state shared with the loads in flight.
    struct State;

private:
    std::shared_ptr<State> state_;
};

}  // namespace GameFramework
