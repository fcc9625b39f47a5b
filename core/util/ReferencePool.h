#pragma once
// ReferencePool: per-type pools of small plain objects (IReference) handed out with
// Acquire and taken back with Release (cleared first), with usage counters per type.
//
// References are shared pointers: the pool owns the free ones, a caller owns what
// it acquired until it releases it. Types chosen at run time are Engine::TypeInfo
// entries of the type registry (registered castable to IReference, e.g.
// TypeRegistry::Register<MyRef, IReference>("GameFramework.MyRef")); the typed
// forms need no registration.
//
// Locks: the table lock guards the table of collections; each collection has a lock
// on its free queue. The order is always table first, then queue. Counters are
// atomic, so they stay exact when one collection is used from several threads.
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "core/base/GameFrameworkException.h"
#include "platform/TypeRegistry.h"

namespace GameFramework {

// An object that can be pooled: Clear resets it for reuse.
class IReference {
public:
    virtual ~IReference() = default;
    virtual void Clear() = 0;
};

// The counters of one collection at one moment.
class ReferencePoolInfo {
public:
    ReferencePoolInfo(std::type_index type, int32_t unusedReferenceCount, int32_t usingReferenceCount,
                      int32_t acquireReferenceCount, int32_t releaseReferenceCount, int32_t addReferenceCount,
                      int32_t removeReferenceCount)
        : type_(type),
          unused_(unusedReferenceCount),
          using_(usingReferenceCount),
          acquire_(acquireReferenceCount),
          release_(releaseReferenceCount),
          add_(addReferenceCount),
          remove_(removeReferenceCount) {}

    std::type_index Type() const { return type_; }
    int32_t UnusedReferenceCount() const { return unused_; }
    int32_t UsingReferenceCount() const { return using_; }
    int32_t AcquireReferenceCount() const { return acquire_; }
    int32_t ReleaseReferenceCount() const { return release_; }
    int32_t AddReferenceCount() const { return add_; }
    int32_t RemoveReferenceCount() const { return remove_; }

private:
    std::type_index type_;
    int32_t unused_, using_, acquire_, release_, add_, remove_;
};

// The free references of one type and its counters.
class ReferenceCollection {
public:
    // `create` makes a new instance for the untyped forms (null when the type has no
    // registered factory).
    ReferenceCollection(std::type_index referenceType, std::function<std::shared_ptr<IReference>()> create);

    std::type_index ReferenceType() const { return referenceType_; }
    // The current length of the free queue.
    int32_t UnusedReferenceCount() const;
    int32_t UsingReferenceCount() const { return using_.load(); }
    int32_t AcquireReferenceCount() const { return acquire_.load(); }
    int32_t ReleaseReferenceCount() const { return release_.load(); }
    int32_t AddReferenceCount() const { return add_.load(); }
    int32_t RemoveReferenceCount() const { return remove_.load(); }

    template <class T>
    std::shared_ptr<T> Acquire() {
        CheckType(std::type_index(typeid(T)));
        return std::static_pointer_cast<T>(AcquireWith([] { return std::static_pointer_cast<IReference>(std::make_shared<T>()); }));
    }
    std::shared_ptr<IReference> Acquire();

    // Clears the reference and puts it at the end of the free queue. With the strict
    // check on, a reference already in the queue raises "The reference has been
    // released." (after Clear has run).
    void Release(const std::shared_ptr<IReference>& reference);

    template <class T>
    void Add(int count) {
        CheckType(std::type_index(typeid(T)));
        AddWith(count, [] { return std::static_pointer_cast<IReference>(std::make_shared<T>()); });
    }
    void Add(int count);

    // Drops up to count free references from the head of the queue.
    void Remove(int count);
    void RemoveAll();

private:
    void CheckType(std::type_index type) const;
    std::shared_ptr<IReference> AcquireWith(const std::function<std::shared_ptr<IReference>()>& create);
    void AddWith(int count, const std::function<std::shared_ptr<IReference>()>& create);
    std::shared_ptr<IReference> CreateUntyped() const;

    const std::type_index referenceType_;
    const std::function<std::shared_ptr<IReference>()> create_;
    mutable std::mutex queueMutex_;
    std::deque<std::shared_ptr<IReference>> references_;
    std::atomic<int32_t> using_{0};
    std::atomic<int32_t> acquire_{0};
    std::atomic<int32_t> release_{0};
    std::atomic<int32_t> add_{0};
    std::atomic<int32_t> remove_{0};
};

class ReferencePool {
public:
    // Turns the type check of the run-time forms and the double-release check on or
    // off (off at start).
    static bool EnableStrictCheck();
    static void EnableStrictCheck(bool value);

    // Number of types in the table.
    static int Count();
    // One record per collection, in the order the types were first used.
    static std::vector<ReferencePoolInfo> GetAllReferencePoolInfos();
    // Every collection drops its free references, then the table is emptied.
    static void ClearAll();

    template <class T>
    static std::shared_ptr<T> Acquire() {
        static_assert(std::is_base_of_v<IReference, T> && !std::is_abstract_v<T> && std::is_default_constructible_v<T>,
                      "a pooled type is a non-abstract IReference with a parameterless constructor");
        return GetReferenceCollection(std::type_index(typeid(T)), nullptr)->template Acquire<T>();
    }
    // For a type chosen at run time (the type check runs first when strict).
    static std::shared_ptr<IReference> Acquire(const Engine::TypeInfo* referenceType);

    // Back to the collection of its run-time type; null raises "Reference is invalid.".
    static void Release(const std::shared_ptr<IReference>& reference);

    template <class T>
    static void Add(int count) {
        static_assert(std::is_base_of_v<IReference, T> && !std::is_abstract_v<T> && std::is_default_constructible_v<T>,
                      "a pooled type is a non-abstract IReference with a parameterless constructor");
        GetReferenceCollection(std::type_index(typeid(T)), nullptr)->template Add<T>(count);
    }
    static void Add(const Engine::TypeInfo* referenceType, int count);

    template <class T>
    static void Remove(int count) {
        GetReferenceCollection(std::type_index(typeid(T)), nullptr)->Remove(count);
    }
    static void Remove(const Engine::TypeInfo* referenceType, int count);

    template <class T>
    static void RemoveAll() {
        GetReferenceCollection(std::type_index(typeid(T)), nullptr)->RemoveAll();
    }
    static void RemoveAll(const Engine::TypeInfo* referenceType);

private:
    static void InternalCheckReferenceType(const Engine::TypeInfo* referenceType);
    // The type's collection, created on first use; `info` supplies the factory of
    // the untyped forms (looked up in the registry when null).
    static std::shared_ptr<ReferenceCollection> GetReferenceCollection(std::type_index type, const Engine::TypeInfo* info);
    static std::shared_ptr<ReferenceCollection> GetReferenceCollection(const Engine::TypeInfo* info);
};

}  // namespace GameFramework
