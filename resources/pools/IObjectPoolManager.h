#pragma once
// The pool manager as callers see it. A pool is kept under its key: the pooled-object
// type's full name, followed by "." and the pool name when the name is not empty (so
// the unnamed pool of a type and the pool named with the empty text are one pool).
// Every operation comes in a typed form (T, derived from ObjectBase) and a
// type-descriptor form (a registered type, found by Engine::TypeRegistry::Find); a
// pool for a type known only at run time comes from the pool factory registered
// with it (PooledObjectTypes::Register).
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "core/base/GameFrameworkException.h"
#include "core/util/UtilityText.h"
#include "platform/TypeRegistry.h"
#include "resources/pools/ObjectPool.h"

namespace GameFramework {

// The settings of a new pool; every value not given takes the creation default.
struct ObjectPoolOptions {
    std::string name{};
    int capacity = ObjectPoolDefaults::Capacity;
    float expireTime = ObjectPoolDefaults::ExpireTime;
    int priority = ObjectPoolDefaults::Priority;
};

// The pooled-object types known by name, each with the factory of its pool.
class PooledObjectTypes {
public:
    using Factory = std::function<std::shared_ptr<ObjectPoolBase>(const std::string& name, bool allowMultiSpawn,
                                                                  int capacity, float expireTime, int priority)>;

    // Registers T under its full name with the type registry (castable to
    // ObjectBase and to each of Bases) and its pool factory. Registering again with
    // the same name changes nothing.
    template <class T, class... Bases>
    static void Register(const std::string& fullName) {
        static_assert(std::is_base_of_v<ObjectBase, T>, "pooled objects derive from ObjectBase");
        Engine::TypeRegistry::Register<T, ObjectBase, Bases...>(fullName);
        AddFactory(typeid(T), [](const std::string& name, bool allowMultiSpawn, int capacity, float expireTime,
                                 int priority) -> std::shared_ptr<ObjectPoolBase> {
            return std::make_shared<ObjectPool<T>>(name, allowMultiSpawn, capacity, expireTime, priority);
        });
    }

    // The pool factory of a type; null when none is registered.
    static const Factory* Find(std::type_index type);

private:
    static void AddFactory(std::type_index type, Factory factory);
};

class IObjectPoolManager {
public:
    virtual ~IObjectPoolManager() = default;

    // Number of pools.
    virtual int Count() const = 0;

    template <class T>
    bool HasObjectPool(const std::string& name = std::string()) const {
        return FindPool(Utility::Text::GetFullName<T>(name)) != nullptr;
    }
    // A null type fails with "Object type is invalid.".
    bool HasObjectPool(const Engine::TypeInfo* type) const;
    // No check of the type: a type without pools (or none) has no pool.
    bool HasObjectPool(const Engine::TypeInfo* type, const std::string& name) const;

    // The pool of that key, or null.
    template <class T>
    std::shared_ptr<IObjectPool<T>> GetObjectPool(const std::string& name = std::string()) const {
        return std::dynamic_pointer_cast<ObjectPool<T>>(FindPool(Utility::Text::GetFullName<T>(name)));
    }
    // No check of the type: a type without pools (or none) finds none.
    std::shared_ptr<ObjectPoolBase> GetObjectPool(const Engine::TypeInfo* type) const;
    // Checks the type as creation does.
    std::shared_ptr<ObjectPoolBase> GetObjectPool(const Engine::TypeInfo* type, const std::string& name) const;

    // Every pool in creation order.
    virtual std::vector<std::shared_ptr<ObjectPoolBase>> GetAllObjectPools() const = 0;
    // Ordered: by ascending pool priority; otherwise as above.
    std::vector<std::shared_ptr<ObjectPoolBase>> GetAllObjectPools(bool ordered) const;

    // Creates a pool whose objects are handed out to one user at a time. An existing
    // key fails with "Already exist object pool '{key}'."; a negative capacity or
    // expire time fails in the pool's construction and adds no pool.
    template <class T>
    std::shared_ptr<IObjectPool<T>> CreateSingleSpawnObjectPool(const ObjectPoolOptions& options = {}) {
        return CreateTyped<T>(false, options);
    }
    // The type must be registered as a pooled-object type: a null type fails with
    // "Object type is invalid.", any other with "Object type '{full name}' is invalid.".
    std::shared_ptr<ObjectPoolBase> CreateSingleSpawnObjectPool(const Engine::TypeInfo* type,
                                                                const ObjectPoolOptions& options = {});
    // Creates a pool whose objects may be handed out again while in use.
    template <class T>
    std::shared_ptr<IObjectPool<T>> CreateMultiSpawnObjectPool(const ObjectPoolOptions& options = {}) {
        return CreateTyped<T>(true, options);
    }
    std::shared_ptr<ObjectPoolBase> CreateMultiSpawnObjectPool(const Engine::TypeInfo* type,
                                                               const ObjectPoolOptions& options = {});

    // Shuts the pool of that key down (releasing every object) and removes it; false
    // when there is none.
    template <class T>
    bool DestroyObjectPool(const std::string& name = std::string()) {
        return DestroyPool(Utility::Text::GetFullName<T>(name));
    }
    // Checks the type as creation does.
    bool DestroyObjectPool(const Engine::TypeInfo* type);
    bool DestroyObjectPool(const Engine::TypeInfo* type, const std::string& name);
    // The key of the pool's own type and name; a null pool fails with "Object pool
    // is invalid.".
    template <class T>
    bool DestroyObjectPool(const std::shared_ptr<IObjectPool<T>>& pool) {
        if (!pool) throw GameFrameworkException("Object pool is invalid.");
        return DestroyObjectPool<T>(pool->Name());
    }
    bool DestroyObjectPool(const std::shared_ptr<ObjectPoolBase>& pool);

    // Release () (the surplus over each capacity), respectively ReleaseAllUnused (),
    // of every pool, by ascending pool priority.
    virtual void Release() = 0;
    virtual void ReleaseAllUnused() = 0;

protected:
    virtual std::shared_ptr<ObjectPoolBase> FindPool(const std::string& key) const = 0;
    virtual void AddPool(const std::string& key, std::shared_ptr<ObjectPoolBase> pool) = 0;
    virtual bool DestroyPool(const std::string& key) = 0;

private:
    template <class T>
    std::shared_ptr<IObjectPool<T>> CreateTyped(bool allowMultiSpawn, const ObjectPoolOptions& options) {
        std::string key = Utility::Text::GetFullName<T>(options.name);
        ThrowIfExists(key);
        auto pool = std::make_shared<ObjectPool<T>>(options.name, allowMultiSpawn, options.capacity,
                                                    options.expireTime, options.priority);
        AddPool(key, pool);
        return pool;
    }
    std::shared_ptr<ObjectPoolBase> CreateByType(const Engine::TypeInfo* type, bool allowMultiSpawn,
                                                 const ObjectPoolOptions& options);
    void ThrowIfExists(const std::string& key) const;
};

}  // namespace GameFramework
