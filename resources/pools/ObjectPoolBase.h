#pragma once
// The base through which the pool manager sees every object pool, whatever its
// pooled-object type.
#include <limits>
#include <string>
#include <typeindex>
#include <vector>

#include "resources/pools/ObjectBase.h"

namespace GameFramework {

// The values a pool takes for every setting its creation does not give.
struct ObjectPoolDefaults {
    static constexpr int Capacity = std::numeric_limits<int>::max();
    // Seconds of disuse; the largest finite float stands for never.
    static constexpr float ExpireTime = std::numeric_limits<float>::max();
    static constexpr int Priority = 0;
};

class ObjectPoolBase {
public:
    explicit ObjectPoolBase(std::string name) : name_(std::move(name)) {}
    virtual ~ObjectPoolBase() = default;
    ObjectPoolBase(const ObjectPoolBase&) = delete;
    ObjectPoolBase& operator=(const ObjectPoolBase&) = delete;

    const std::string& Name() const { return name_; }
    // The pooled-object type.
    virtual std::type_index ObjectType() const = 0;
    // Objects in the pool, in use or not.
    virtual int Count() const = 0;
    // Objects that are neither in use nor locked.
    virtual int CanReleaseCount() const = 0;
    virtual bool AllowMultiSpawn() const = 0;
    // Seconds between automatic releases.
    virtual float AutoReleaseInterval() const = 0;
    virtual void SetAutoReleaseInterval(float seconds) = 0;
    virtual int Capacity() const = 0;
    virtual void SetCapacity(int capacity) = 0;
    virtual float ExpireTime() const = 0;
    virtual void SetExpireTime(float seconds) = 0;
    virtual int Priority() const = 0;
    virtual void SetPriority(int priority) = 0;
    // Releases the objects beyond the capacity (and the expired ones).
    virtual void Release() = 0;
    virtual void Release(int toReleaseCount) = 0;
    // Releases every object that is neither in use nor locked.
    virtual void ReleaseAllUnused() = 0;
    virtual std::vector<ObjectInfo> GetAllObjectInfos() const = 0;
    virtual void Update(float elapseSeconds, float realElapseSeconds) = 0;
    // Releases every object, in use or locked alike.
    virtual void Shutdown() = 0;

private:
    std::string name_;
};

}  // namespace GameFramework
