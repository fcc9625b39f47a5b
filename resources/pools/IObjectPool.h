#pragma once
// An object pool of one pooled-object type T (derived from ObjectBase) as its users
// see it: register objects, hand them out by name, take them back by object, by
// target or by hash code, lock them, change their priorities and release them.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "resources/pools/ObjectBase.h"

namespace GameFramework {

// Chooses the objects to release: (free unlocked candidates in pool order, how many
// to release, expire cutoff) -> the objects to release, in release order. It may
// change the candidate list it is given.
template <class T>
using ReleaseObjectFilterCallback = std::function<std::vector<std::shared_ptr<T>>(
    std::vector<std::shared_ptr<T>>& candidates, int toReleaseCount, PoolDateTime expireTime)>;

template <class T>
class IObjectPool {
public:
    virtual ~IObjectPool() = default;

    virtual const std::string& Name() const = 0;
    virtual int Count() const = 0;
    virtual int CanReleaseCount() const = 0;
    virtual bool AllowMultiSpawn() const = 0;
    virtual float AutoReleaseInterval() const = 0;
    virtual void SetAutoReleaseInterval(float seconds) = 0;
    virtual int Capacity() const = 0;
    virtual void SetCapacity(int capacity) = 0;
    virtual float ExpireTime() const = 0;
    virtual void SetExpireTime(float seconds) = 0;
    virtual int Priority() const = 0;
    virtual void SetPriority(int priority) = 0;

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
    virtual void Release() = 0;
    virtual void Release(int toReleaseCount) = 0;
    virtual void Release(const ReleaseObjectFilterCallback<T>& filter) = 0;
    virtual void Release(int toReleaseCount, const ReleaseObjectFilterCallback<T>& filter) = 0;
    virtual void ReleaseAllUnused() = 0;
};

}  // namespace GameFramework
