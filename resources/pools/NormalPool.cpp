/*
 * Serves scene object instances by asset name, reusing a free one before it loads a template. Both
 * Spawn forms ask the object pool first; on a miss they load, instantiate and register the result
 * through State::Wrap. The callback form picks one of four load paths from the caching flag and
 * AppSetting::UseNewRes, while the awaitable form never uses the template caches. Load callbacks
 * hold the shared state weakly and the coroutine holds it strongly, so a load may end after the
 * NormalPool is gone. CreateObjectPool has to run before either form can give an instance.
 */
#include "resources/pools/NormalPool.h"

#include "core/log/CLog.h"
#include "core/registry/GameFrameEntry.h"
#include "core/settings/AppSetting.h"
#include "core/util/Utils.h"
#include "resources/pools/ObjectPoolManager.h"
#include "resources/queued/ResLoadHelper.h"
#include "resources/queued/ResourcesInfo.h"
#include "resources/queued/ResourcesModule.h"
#include "resources/task/AssetbundleModule.h"

namespace GameFramework {
namespace {

// Joins the ownership the object already has; a fresh shared_ptr on the raw pointer would start a
// second count and delete it twice. Null passes through, so that ObjectBase's constructor raises
// its invalid target error.
std::shared_ptr<Engine::GameObject> Owned(Engine::GameObject* go) {
    if (!go) return nullptr;
    return std::static_pointer_cast<Engine::GameObject>(go->shared_from_this());
}

}  // namespace

// ----- PooledSceneObject -----

PooledSceneObject::PooledSceneObject(std::string name, std::any userData, Engine::GameObject* target,
                                     Engine::Transform* root)
    : ObjectBase(std::move(name), Owned(target)), userData_(std::move(userData)), root_(root) {}

// The target pointer keeps the C++ object in memory, but the scene object may have been destroyed
// elsewhere, so each use checks again and gets null then.
Engine::GameObject* PooledSceneObject::GameObject() const {
    auto* go = static_cast<Engine::GameObject*>(Target().get());
    return Engine::IsAlive(go) ? go : nullptr;
}

void PooledSceneObject::OnSpawn() {
    Engine::GameObject* go = GameObject();
    if (!go) return;
    // On the first spawn, which PoolEntry's constructor runs, no parent has been saved yet and the
    // instance stays where instantiation put it.
    if (Engine::Transform* parent = savedParent_.get()) go->transform()->SetParent(parent, false);
    go->SetActive(true);
}

void PooledSceneObject::OnUnspawn() {
    Engine::GameObject* go = GameObject();
    if (!go) return;
    // Has to be read before the move below, or the pool's root would be saved as the parent to
    // return to.
    savedParent_ = Engine::Ref<Engine::Transform>(go->transform()->parent());
    go->SetActive(false);
    go->transform()->SetParent(root_.get(), false);
}

void PooledSceneObject::Release() { UIFormHelper::ReleaseUIForm(this, GameObject()); }

// ----- NormalPool -----

struct NormalPool::State {
    // Null until CreateObjectPool and again after DestroyObjectPool; Wrap and both Spawn forms
    // test it.
    std::shared_ptr<IObjectPool<PooledSceneObject>> pool;
    Engine::Ref<Engine::Transform> root;
    // Filled by the caching path with UseNewRes on, keyed by asset name; bundleCache is its
    // counterpart with the setting off.
    std::map<std::string, PackageLoading::HandlePtr> handleCache;
    std::map<std::string, std::shared_ptr<ResourcesInfo>> bundleCache;
    // Kept because DestroyObjectPool finds the pool in the manager by this name.
    std::string poolName;
    bool isCache = false;

    // Registers a new instance as spawned; the instance, or null when there is none
    // or the pool is gone.
    Engine::GameObject* Wrap(const std::string& assetName, Engine::GameObject* instance) {
        if (!Engine::IsAlive(instance)) return nullptr;
        if (!pool) {
            // The pool was destroyed while the template loaded: nothing would ever
            // take the instance back, so it goes too.
            Engine::Object::Destroy(instance);
            return nullptr;
        }
        auto wrapper = std::make_shared<PooledSceneObject>(assetName, std::any(), instance, root.get());
        // Registering as spawned sets the count to 1 and runs OnSpawn before Register's own
        // release pass, so that pass can't take this instance. With capacity 2 and two free
        // unlocked objects, the count becomes 3 and one of the free ones is released.
        pool->Register(wrapper, true);
        return wrapper->GameObject();
    }
    // The caching paths: a template that gives no instance is skipped with a warning.
    Engine::GameObject* WrapCached(const std::string& assetName, Engine::GameObject* instance) {
        if (!Engine::IsAlive(instance)) {
            CLog::Warning("NormalPool '" + poolName + "': template '" + assetName + "' gave no instance");
            return nullptr;
        }
        return Wrap(assetName, instance);
    }
};

NormalPool::NormalPool() : state_(std::make_shared<State>()) {}
NormalPool::~NormalPool() = default;

const std::shared_ptr<IObjectPool<PooledSceneObject>>& NormalPool::Pool() const { return state_->pool; }
size_t NormalPool::CachedBundleCount() const { return state_->bundleCache.size(); }
size_t NormalPool::CachedHandleCount() const { return state_->handleCache.size(); }

void NormalPool::CreateObjectPool(const std::string& poolName, int capacity, float expireTime, Engine::Transform* root,
                                  bool isCache) {
    auto manager = GameFrameEntry::GetModule<ObjectPoolManager>();
    // Without the manager the state stays as it was, so a NormalPool that never had a pool keeps
    // answering null.
    if (!manager) return;
    state_->poolName = poolName;
    state_->root = Engine::Ref<Engine::Transform>(root);
    state_->isCache = isCache;
    ObjectPoolOptions options;
    options.name = poolName;
    state_->pool = manager->CreateSingleSpawnObjectPool<PooledSceneObject>(options);
    state_->pool->SetAutoReleaseInterval(expireTime);
    state_->pool->SetCapacity(capacity);
    state_->pool->SetExpireTime(expireTime);
    state_->pool->SetPriority(0);
    state_->handleCache.clear();
    state_->bundleCache.clear();
}

// The callback may run before this returns (no pool, a pooled hit or a cached template) or later,
// when a load ends, so callers must be ready for both.
void NormalPool::Spawn(const std::string& assetName, SpawnCallback callback) {
    // Calling an empty std::function would throw, so a caller that passes none is simply not told.
    auto answer = [callback](Engine::GameObject* go) {
        if (callback) callback(go);
    };
    if (!state_->pool) return answer(nullptr);
    // OnSpawn has already run on a hit, so the object is active again when the callback gets it.
    if (auto free = state_->pool->Spawn(assetName)) return answer(free->GameObject());

    // A strong pointer in the callbacks would keep the state, with its pool and caches, alive for
    // as long as a load is pending.
    std::weak_ptr<State> weak = state_;
    const bool useNewRes = AppSetting::UseNewRes();
    if (state_->isCache && useNewRes) {
        // Shared by the cache hit and the finished load, so both instantiate and register alike.
        auto fromHandle = [weak, assetName, answer](const PackageLoading::HandlePtr& handle) {
            auto state = weak.lock();
            if (!state || !handle) return answer(nullptr);
            answer(state->WrapCached(assetName, handle->InstantiateSync()));
        };
        // Spawning "a" twice while the first instance is in use finds no free object the second
        // time, but its handle is here, so a second instance is made without another load.
        if (auto it = state_->handleCache.find(assetName); it != state_->handleCache.end())
            return fromHandle(it->second);
        PackageLoading::Current().LoadPrefab(assetName, [weak, assetName, fromHandle](PackageLoading::HandlePtr handle) {
            // Stored before the answer, so a spawn made inside the callback already finds it. When
            // two loads of one name overlap, emplace keeps the first handle.
            if (auto state = weak.lock(); state && handle) state->handleCache.emplace(assetName, handle);
            fromHandle(handle);
        });
        return;
    }
    if (state_->isCache) {
        auto fromInfo = [weak, assetName, answer](const std::shared_ptr<ResourcesInfo>& info) {
            auto state = weak.lock();
            if (!state || !info || !info->MyAssetBundle()) return answer(nullptr);
            const std::string fullName = ResLoadHelper::GetIntactBundleName(assetName + ".prefab", *info->MyAssetBundle());
            answer(state->WrapCached(assetName, info->Instantiate(fullName, false)));
        };
        if (auto it = state_->bundleCache.find(assetName); it != state_->bundleCache.end()) return fromInfo(it->second);
        GameFrameEntry::GetModule<ResourcesModule>()->LoadPrefab(
            assetName, LoadAssetCompleteHandler([weak, assetName, fromInfo](const std::shared_ptr<ResourcesInfo>& info) {
                // A failed load leaves no entry, so the next spawn of that name loads again.
                if (auto state = weak.lock(); state && info) state->bundleCache.emplace(assetName, info);
                fromInfo(info);
            }));
        return;
    }
    // Without caching, every miss goes back to the loader, and a missing instance gives null with
    // no warning.
    if (useNewRes) {
        PackageLoading::Current().LoadPrefab(assetName, [weak, assetName, answer](PackageLoading::HandlePtr handle) {
            auto state = weak.lock();
            answer(state && handle ? state->Wrap(assetName, handle->InstantiateSync()) : nullptr);
        });
        return;
    }
    GameFrameEntry::GetModule<AssetbundleModule>()->SynLoadPrefab(
        assetName, [weak, assetName, answer](Engine::GameObject* instance) {
            auto state = weak.lock();
            answer(state ? state->Wrap(assetName, instance) : nullptr);
        });
}

// Takes the name by value because the coroutine still needs it after suspending, when a caller's
// string could be gone. With no pool the load still runs; Wrap then destroys the instance and the
// result is null.
Engine::Task<Engine::GameObject*> NormalPool::Spawn(std::string assetName) {
    // Code after a co_await must go through this copy, not the members, since the NormalPool may
    // have been destroyed meanwhile.
    std::shared_ptr<State> state = state_;
    if (state->pool)
        if (auto free = state->pool->Spawn(assetName)) co_return free->GameObject();
    Engine::GameObject* instance = nullptr;
    if (AppSetting::UseNewRes()) {
        auto handle = co_await PackageLoading::Current().LoadPrefabAsync(assetName);
        if (handle) instance = handle->InstantiateSync();
    } else {
        instance = co_await GameFrameEntry::GetModule<AssetbundleModule>()->LoadPrefab(assetName);
    }
    co_return state->Wrap(assetName, instance);
}

// The pool looks the entry up by target address. While a pool exists, null throws "Target is
// invalid." and an object that is already free only brings a warning.
void NormalPool::UnSpawn(Engine::GameObject* go) {
    if (!state_->pool) return;
    state_->pool->Unspawn(static_cast<const void*>(go));
}

void NormalPool::DestroyObjectPool() {
    if (auto manager = GameFrameEntry::GetModule<ObjectPoolManager>())
        manager->DestroyObjectPool<PooledSceneObject>(state_->poolName);
    // Loads that end from here on find no pool, so Wrap destroys their instances instead of
    // registering them.
    state_->pool.reset();
    // Comes after the pool's own release, because free instances are parked under this node and
    // would be destroyed with it.
    if (Engine::Transform* root = state_->root.get()) Engine::Object::Destroy(root->gameObject());
    if (AppSetting::UseNewRes()) {
        PackageLoading::Current().UnloadUnusedAssets();
    } else if (!state_->bundleCache.empty()) {
        auto resources = GameFrameEntry::GetModule<ResourcesModule>();
        // Bundles go last, once the instances made from them have been released.
        for (const auto& [name, info] : state_->bundleCache) resources->UnloadUnusedBundle(info);
    }
    state_->bundleCache.clear();
}

}  // namespace GameFramework
