#pragma once
// Base of every pooled object: a named wrapper around the resource it stands for
// (its target), with the values a pool decides releases by (locked, priority, last
// use time). A pool hands the object out (OnSpawn), takes it back (OnUnspawn) and,
// when it drops it, frees the target for good through Release.
#include <atomic>
#include <chrono>
#include <concepts>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

#include "core/base/GameFrameworkException.h"
#include "platform/Object.h"

namespace GameFramework {

// A date and time on the device's local clock, to the millisecond.
using PoolDateTime = std::chrono::local_time<std::chrono::milliseconds>;

struct PoolClock {
    // Now on the engine's local clock (settable in tests through Engine::Clock), read
    // at the system tick's resolution: every spawn and unspawn stamps it, and a
    // precise read would cost several times the rest of the work.
    static PoolDateTime Now();
    // The smallest date and time the clock type holds.
    static constexpr PoolDateTime MinValue() { return PoolDateTime::min(); }

    // Every last use time comes from Now. While Now has not gone back in time, no
    // value it gives is earlier than the last one given, so a pool may keep a lower
    // bound on its free objects' last use times for as long as StepsBack stays the
    // same. LastValue is MinValue before the first read.
    static uint64_t StepsBack() { return stepsBack_.load(std::memory_order_relaxed); }
    static PoolDateTime LastValue() {
        return PoolDateTime(std::chrono::milliseconds(lastMillis_.load(std::memory_order_relaxed)));
    }

private:
    static inline std::atomic<int64_t> lastMillis_{PoolDateTime::min().time_since_epoch().count()};
    static inline std::atomic<uint64_t> stepsBack_{0};
};

namespace PoolHash {
// An identity value of an object at that address; never 0 for a set address.
int Identity(const void* address);

// How many hash codes have been set through ObjectBase::SetHashCode: a pool that
// keys its objects by hash code reads them again once this changes.
inline std::atomic<uint64_t> changes{0};

// The target's own hash code: its GetHashCode() when it has one, the instance id of
// an engine object, otherwise its identity.
template <class U>
int Of(const void* address) {
    if constexpr (std::is_void_v<U>) {
        return Identity(address);
    } else {
        const U& target = *static_cast<const U*>(address);
        if constexpr (requires { { target.GetHashCode() } -> std::convertible_to<int>; }) {
            return static_cast<int>(target.GetHashCode());
        } else if constexpr (std::is_base_of_v<Engine::Object, U>) {
            return target.GetInstanceID();
        } else {
            return Identity(address);
        }
    }
}
}  // namespace PoolHash

template <class T>
class PoolEntry;

class ObjectBase {
public:
    virtual ~ObjectBase() = default;
    ObjectBase(const ObjectBase&) = delete;
    ObjectBase& operator=(const ObjectBase&) = delete;

    const std::string& Name() const { return name_; }
    const std::shared_ptr<void>& Target() const { return target_; }
    // A locked object is never released by a pool's release passes.
    bool Locked() const { return locked_; }
    void SetLocked(bool locked) { locked_ = locked; }
    // Lower priorities are released first.
    int Priority() const { return priority_; }
    void SetPriority(int priority) { priority_ = priority; }
    // Set at construction and by the pool at every spawn and unspawn.
    PoolDateTime LastUseTime() const { return lastUseTime_; }

    // The cached hash code; while it is 0 the target's own hash code is taken and
    // cached (a target whose hash code is 0 is asked again at every read).
    virtual int HashCode() {
        if (hashCode_ == 0) hashCode_ = targetHash_(target_.get());
        return hashCode_;
    }
    virtual void SetHashCode(int hashCode) {
        hashCode_ = hashCode;
        PoolHash::changes.fetch_add(1, std::memory_order_relaxed);
    }
    // Called when the object is handed out.
    virtual void OnSpawn() {}
    // Called when the object comes back.
    virtual void OnUnspawn() {}
    // Frees the target for good; called once, when the pool drops the object.
    virtual void Release() = 0;

protected:
    // A null target fails with "Target '{name}' is invalid.".
    template <class U>
    explicit ObjectBase(std::shared_ptr<U> target) : ObjectBase(std::string(), std::move(target), false, 0) {}
    template <class U>
    ObjectBase(std::string name, std::shared_ptr<U> target) : ObjectBase(std::move(name), std::move(target), false, 0) {}
    template <class U>
    ObjectBase(std::string name, std::shared_ptr<U> target, bool locked)
        : ObjectBase(std::move(name), std::move(target), locked, 0) {}
    template <class U>
    ObjectBase(std::string name, std::shared_ptr<U> target, int priority)
        : ObjectBase(std::move(name), std::move(target), false, priority) {}
    template <class U>
    ObjectBase(std::string name, std::shared_ptr<U> target, bool locked, int priority)
        : ObjectBase(std::move(name), std::const_pointer_cast<void>(std::static_pointer_cast<const void>(target)),
                     &PoolHash::Of<std::remove_cv_t<U>>, locked, priority) {}

private:
    template <class T>
    friend class PoolEntry;

    ObjectBase(std::string name, std::shared_ptr<void> target, int (*targetHash)(const void*), bool locked,
               int priority);

    std::string name_;
    std::shared_ptr<void> target_;
    int (*targetHash_)(const void*);
    int hashCode_ = 0;
    bool locked_;
    int priority_;
    PoolDateTime lastUseTime_;
};

// A snapshot of one pooled object, as a pool reports it.
class ObjectInfo {
public:
    ObjectInfo(std::string name, bool locked, int priority, PoolDateTime lastUseTime, int spawnCount)
        : name_(std::move(name)), locked_(locked), priority_(priority), lastUseTime_(lastUseTime),
          spawnCount_(spawnCount) {}

    const std::string& Name() const { return name_; }
    bool Locked() const { return locked_; }
    int Priority() const { return priority_; }
    PoolDateTime LastUseTime() const { return lastUseTime_; }
    int SpawnCount() const { return spawnCount_; }
    bool IsInUse() const { return spawnCount_ > 0; }

private:
    std::string name_;
    bool locked_;
    int priority_;
    PoolDateTime lastUseTime_;
    int spawnCount_;
};

}  // namespace GameFramework
