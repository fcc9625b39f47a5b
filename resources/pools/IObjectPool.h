#pragma once
// An object pool of one pooled-object type T (derived from ObjectBase) as its users
// see it: register objects, hand them out by name, take them back by object, by
// target or by hash code, lock them, change their priorities and release them.
// A target is found by its address: pass a pointer of the type the pooled object
// was made with (ObjectBase::Target().get() is always right).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "resources/pools/ObjectBase.h"
#include "resources/pools/ObjectPoolBase.h"

namespace GameFramework {

// Chooses the objects to release: (free unlocked candidates in pool order, how many
// to release, expire cutoff) -> the objects to release, in release order. It may
// change the candidate list it is given.
template <class T>
using ReleaseObjectFilterCallback = std::function<std::vector<std::shared_ptr<T>>(
    std::vector<std::shared_ptr<T>>& candidates, int toReleaseCount, PoolDateTime expireTime)>;

// Every pool is also an ObjectPoolBase, through which the manager sees it.
template <class T>
class IObjectPool : public ObjectPoolBase {
public:
    using ObjectPoolBase::Release;
    using ObjectPoolBase::SetPriority;

    // Adds the object at the end of the pool, in use when spawned.
    virtual void Register(const std::shared_ptr<T>& object, bool spawned) = 0;
    virtual bool CanSpawn() = 0;
    virtual bool CanSpawn(const std::string& name) = 0;
    // The first usable object of that name, now in use; null when there is none.
    virtual std::shared_ptr<T> Spawn() = 0;
    virtual std::shared_ptr<T> Spawn(const std::string& name) = 0;
    virtual void Unspawn(const std::shared_ptr<T>& object) = 0;
    virtual void Unspawn(const void* target) = 0;
    virtual void SetLocked(const std::shared_ptr<T>& object, bool locked) = 0;
    virtual void SetLocked(const void* target, bool locked) = 0;
    virtual void SetPriority(const std::shared_ptr<T>& object, int priority) = 0;
    virtual void SetPriority(const void* target, int priority) = 0;
    virtual void Release(const ReleaseObjectFilterCallback<T>& filter) = 0;
    virtual void Release(int toReleaseCount, const ReleaseObjectFilterCallback<T>& filter) = 0;

protected:
    explicit IObjectPool(std::string name) : ObjectPoolBase(std::move(name)) {}
};

}  // namespace GameFramework
