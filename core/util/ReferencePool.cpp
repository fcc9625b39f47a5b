/*
 * Recycles objects through one first-in, first-out queue per concrete type. A static ReferencePool
 * call finds or creates the type's collection under the table lock, lets go of that lock, then has
 * the collection work under its own queue lock. Acquire takes the oldest free object or makes a
 * new one; Release clears an object and queues it under its run-time type. Typed calls bring their
 * own maker, while run-time calls depend on the factory captured when the collection was created.
 */
#include "core/util/ReferencePool.h"

#include <algorithm>
#include <unordered_map>

#include "core/util/UtilityText.h"

namespace GameFramework {
namespace {

// Both containers hold the same collections, one for listing order and one for lookup, so they
// must change together under the mutex.
struct PoolTable {
    std::mutex mutex;
    // In the order the types were first used.
    std::vector<std::shared_ptr<ReferenceCollection>> ordered;
    std::unordered_map<std::type_index, std::shared_ptr<ReferenceCollection>> byType;
};

PoolTable& Table() {
    static PoolTable table;
    return table;
}

std::atomic<bool> g_enableStrictCheck{false};

// The registry's factory of the type as an IReference maker (null when the type
// cannot be made or is no IReference).
std::function<std::shared_ptr<IReference>()> FactoryOf(const Engine::TypeInfo* info) {
    if (!info || !info->create) return nullptr;
    auto cast = info->casts.find(std::type_index(typeid(IReference)));
    // A null result becomes an empty create_, which CreateUntyped reports when an instance is
    // actually needed.
    if (cast == info->casts.end()) return nullptr;
    // Copied into the closure, so the factory doesn't depend on the lifetime of info.
    auto create = info->create;
    auto toReference = cast->second;
    return [create, toReference] { return std::static_pointer_cast<IReference>(toReference(create())); };
}

}  // namespace

// ---- ReferenceCollection ----

ReferenceCollection::ReferenceCollection(std::type_index referenceType, std::function<std::shared_ptr<IReference>()> create)
    : referenceType_(referenceType), create_(std::move(create)) {}

int32_t ReferenceCollection::UnusedReferenceCount() const {
    std::lock_guard<std::mutex> lock(queueMutex_);
    return static_cast<int32_t>(references_.size());
}

// Guards the typed forms, whose static pointer cast to T makes no run-time check of its own.
void ReferenceCollection::CheckType(std::type_index type) const {
    if (type != referenceType_) throw GameFrameworkException("Type is invalid.");
}

std::shared_ptr<IReference> ReferenceCollection::CreateUntyped() const {
    if (!create_) {
        const std::string name = Engine::TypeRegistry::FullName(referenceType_);
        throw std::invalid_argument("Cannot create an instance of '" + name +
                                    "': it is not a registered non-abstract IReference type with a parameterless constructor.");
    }
    return create_();
}

// Example: after Add(2), three calls take two queued objects and make one, leaving using 3,
// acquire 3, add 3 and an empty queue. One Release then gives using 2, release 1 and one free
// object.
std::shared_ptr<IReference> ReferenceCollection::AcquireWith(const std::function<std::shared_ptr<IReference>()>& create) {
    using_.fetch_add(1);
    acquire_.fetch_add(1);
    {
        std::lock_guard<std::mutex> lock(queueMutex_);
        if (!references_.empty()) {
            std::shared_ptr<IReference> reference = std::move(references_.front());
            references_.pop_front();
            return reference;
        }
    }
    // The queue lock is already released here, so a constructor may itself use this collection
    // without deadlock.
    add_.fetch_add(1);
    return create();
}

// The factory is needed just when the queue is empty; a queued object is handed out even for a
// type without one.
std::shared_ptr<IReference> ReferenceCollection::Acquire() {
    return AcquireWith([this] { return CreateUntyped(); });
}

void ReferenceCollection::Release(const std::shared_ptr<IReference>& reference) {
    // Runs before the lock is taken, so Clear may release nested references, even of the same
    // type, and no thread can acquire a half-cleared object.
    reference->Clear();
    {
        std::lock_guard<std::mutex> lock(queueMutex_);
        // The search is linear in the queue length and is skipped when the check is off. A throw
        // here leaves the release and using counters untouched.
        if (ReferencePool::EnableStrictCheck() &&
            std::find(references_.begin(), references_.end(), reference) != references_.end())
            throw GameFrameworkException("The reference has been released.");
        references_.push_back(reference);
    }
    release_.fetch_add(1);
    using_.fetch_sub(1);
}

void ReferenceCollection::AddWith(int count, const std::function<std::shared_ptr<IReference>()>& create) {
    std::lock_guard<std::mutex> lock(queueMutex_);
    add_.fetch_add(count);
    for (int i = 0; i < count; ++i) references_.push_back(create());
}

void ReferenceCollection::Add(int count) {
    AddWith(count, [this] { return CreateUntyped(); });
}

void ReferenceCollection::Remove(int count) {
    std::lock_guard<std::mutex> lock(queueMutex_);
    // Popping an empty deque is undefined, so count is capped: Remove(5) with 3 free objects drops
    // 3 and adds 3 to the remove counter.
    if (count > static_cast<int>(references_.size())) count = static_cast<int>(references_.size());
    remove_.fetch_add(count);
    for (int i = 0; i < count; ++i) references_.pop_front();
}

void ReferenceCollection::RemoveAll() {
    std::lock_guard<std::mutex> lock(queueMutex_);
    // Counted before clear, while the size is still known.
    remove_.fetch_add(static_cast<int32_t>(references_.size()));
    references_.clear();
}

// ---- ReferencePool ----

bool ReferencePool::EnableStrictCheck() { return g_enableStrictCheck.load(); }
void ReferencePool::EnableStrictCheck(bool value) { g_enableStrictCheck.store(value); }

int ReferencePool::Count() {
    PoolTable& t = Table();
    std::lock_guard<std::mutex> lock(t.mutex);
    return static_cast<int>(t.ordered.size());
}

std::vector<ReferencePoolInfo> ReferencePool::GetAllReferencePoolInfos() {
    PoolTable& t = Table();
    std::lock_guard<std::mutex> lock(t.mutex);
    std::vector<ReferencePoolInfo> infos;
    infos.reserve(t.ordered.size());
    for (const auto& c : t.ordered)
        infos.emplace_back(c->ReferenceType(), c->UnusedReferenceCount(), c->UsingReferenceCount(), c->AcquireReferenceCount(),
                           c->ReleaseReferenceCount(), c->AddReferenceCount(), c->RemoveReferenceCount());
    return infos;
}

void ReferencePool::ClearAll() {
    PoolTable& t = Table();
    std::lock_guard<std::mutex> lock(t.mutex);
    // Takes each queue lock while holding the table lock, the order GetAllReferencePoolInfos also
    // follows. A type used afterwards gets a new collection with its counters at 0.
    for (const auto& c : t.ordered) c->RemoveAll();
    t.ordered.clear();
    t.byType.clear();
}

void ReferencePool::InternalCheckReferenceType(const Engine::TypeInfo* referenceType) {
    // With the check off, a null type is still refused by GetReferenceCollection, and a type
    // without a factory fails once an object has to be made.
    if (!EnableStrictCheck()) return;
    if (!referenceType) throw GameFrameworkException("Reference type is invalid.");
    if (!referenceType->create) throw GameFrameworkException("Reference type is not a non-abstract class type.");
    if (referenceType->casts.find(std::type_index(typeid(IReference))) == referenceType->casts.end())
        throw GameFrameworkException(Utility::Text::Format("Reference type '{0}' is invalid.", referenceType->fullName));
}

// Returns a shared pointer, so the caller's collection stays alive even if ClearAll empties the
// table before the caller uses it.
std::shared_ptr<ReferenceCollection> ReferencePool::GetReferenceCollection(std::type_index type, const Engine::TypeInfo* info) {
    PoolTable& t = Table();
    std::lock_guard<std::mutex> lock(t.mutex);
    auto it = t.byType.find(type);
    if (it != t.byType.end()) return it->second;
    // Looked up once, when the collection is created; a type must be registered by then for its
    // run-time forms to make objects.
    if (!info) info = Engine::TypeRegistry::Find(type);
    auto collection = std::make_shared<ReferenceCollection>(type, FactoryOf(info));
    t.byType.emplace(type, collection);
    t.ordered.push_back(collection);
    return collection;
}

std::shared_ptr<ReferenceCollection> ReferencePool::GetReferenceCollection(const Engine::TypeInfo* info) {
    if (!info) throw GameFrameworkException("ReferenceType is invalid.");
    return GetReferenceCollection(info->type, info);
}

std::shared_ptr<IReference> ReferencePool::Acquire(const Engine::TypeInfo* referenceType) {
    InternalCheckReferenceType(referenceType);
    return GetReferenceCollection(referenceType)->Acquire();
}

void ReferencePool::Release(const std::shared_ptr<IReference>& reference) {
    if (!reference) throw GameFrameworkException("Reference is invalid.");
    // The object's own type is always a concrete IReference, so the type check has
    // nothing to reject here.
    const IReference& object = *reference;
    // typeid on a polymorphic object gives its dynamic type, so an object released through a base
    // pointer returns to its own type's queue. The typed Acquire relies on this for its cast.
    GetReferenceCollection(std::type_index(typeid(object)), nullptr)->Release(reference);
}

void ReferencePool::Add(const Engine::TypeInfo* referenceType, int count) {
    InternalCheckReferenceType(referenceType);
    GetReferenceCollection(referenceType)->Add(count);
}

void ReferencePool::Remove(const Engine::TypeInfo* referenceType, int count) {
    InternalCheckReferenceType(referenceType);
    GetReferenceCollection(referenceType)->Remove(count);
}

void ReferencePool::RemoveAll(const Engine::TypeInfo* referenceType) {
    InternalCheckReferenceType(referenceType);
    GetReferenceCollection(referenceType)->RemoveAll();
}

}  // namespace GameFramework
