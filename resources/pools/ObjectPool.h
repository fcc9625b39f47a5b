#pragma once
// The object pool of one pooled-object type T. It keeps its objects in an ordered
// entry list (oldest registration first), hands out free objects by name, takes
// them back and releases the surplus by four values: its capacity, the expire time
// of free objects, the objects' priorities and their last use times. Releases run
// on Register, Unspawn, a change of Capacity or ExpireTime, an explicit Release and,
// from Update, at AutoReleaseInterval; a locked or in-use object is never released
// by them. Every misuse raises GameFrameworkException with a fixed English message
// naming the pool by its key (the type's full name, "." and the name when set).
// Main thread only; searches are linear in the number of objects.
#include <algorithm>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "core/base/GameFrameworkException.h"
#include "core/util/UtilityText.h"
#include "resources/pools/IObjectPool.h"
#include "resources/pools/ObjectPoolBase.h"

namespace GameFramework {

namespace ObjectPoolText {
// Writes one GFDefault line, "{0}" and on filled with the texts; the text is built
// only when the line passes the log gate.
void Log(const char* format, const std::string& a);
void Log(const char* format, const std::string& a, const std::string& b);
void Log(const char* format, const std::string& a, const std::string& b, const std::string& c);
// The warning for an object given back while it is not in use.
void WarnNotInUse(const std::string& poolKey, const std::string& objectName);
[[noreturn]] void ThrowTargetNotFound(const std::string& poolKey);
// The release cutoff: now minus the expire time, or the smallest date and time when
// the expire time stands for never or reaches before it.
PoolDateTime ExpireCutoff(float expireTime);
}  // namespace ObjectPoolText

// The pool's record of one object and how often it is handed out.
template <class T>
class PoolEntry {
public:
    PoolEntry(std::shared_ptr<T> object, bool spawned) : object_(std::move(object)), spawnCount_(spawned ? 1 : 0) {
        if (!object_) throw GameFrameworkException("Object is invalid.");
        if (spawned) object_->OnSpawn();
    }

    const std::string& Name() const { return object_->Name(); }
    bool Locked() const { return object_->Locked(); }
    void SetLocked(bool locked) { object_->SetLocked(locked); }
    int Priority() const { return object_->Priority(); }
    void SetPriority(int priority) { object_->SetPriority(priority); }
    PoolDateTime LastUseTime() const { return object_->LastUseTime(); }
    int SpawnCount() const { return spawnCount_; }
    bool IsInUse() const { return spawnCount_ > 0; }
    const std::shared_ptr<T>& Peek() const { return object_; }

    std::shared_ptr<T> Spawn() {
        ++spawnCount_;
        object_->lastUseTime_ = PoolClock::Now();
        std::shared_ptr<T> object = object_;
        object->OnSpawn();
        return object;
    }
    void Unspawn() {
        object_->OnUnspawn();
        object_->lastUseTime_ = PoolClock::Now();
        --spawnCount_;
    }
    void Release() { object_->Release(); }

private:
    std::shared_ptr<T> object_;
    int spawnCount_;
};

template <class T>
class ObjectPool final : public IObjectPool<T> {
    static_assert(std::is_base_of_v<ObjectBase, T>, "pooled objects derive from ObjectBase");

public:
    using Filter = ReleaseObjectFilterCallback<T>;

    // A negative capacity fails with "Capacity is invalid.", a negative expire time
    // with "ExpireTime is invalid.". The automatic release interval starts at the
    // expire time.
    ObjectPool(std::string name, bool allowMultiSpawn, int capacity, float expireTime, int priority)
        : IObjectPool<T>(std::move(name)), allowMultiSpawn_(allowMultiSpawn), autoReleaseInterval_(expireTime),
          priority_(priority) {
        SetCapacity(capacity);
        SetExpireTime(expireTime);
        autoReleaseTime_ = 0;
    }

    using ObjectPoolBase::Name;
    std::type_index ObjectType() const override { return typeid(T); }
    int Count() const override { return static_cast<int>(entries_.size()); }
    int CanReleaseCount() const override {
        return static_cast<int>(std::count_if(entries_.begin(), entries_.end(),
                                              [](const EntryPtr& e) { return IsCandidate(*e); }));
    }
    bool AllowMultiSpawn() const override { return allowMultiSpawn_; }
    float AutoReleaseInterval() const override { return autoReleaseInterval_; }
    void SetAutoReleaseInterval(float seconds) override { autoReleaseInterval_ = seconds; }
    int Capacity() const override { return capacity_; }
    void SetCapacity(int capacity) override { ChangeSetting(capacity_, capacity, "Capacity is invalid."); }
    float ExpireTime() const override { return expireTime_; }
    void SetExpireTime(float seconds) override { ChangeSetting(expireTime_, seconds, "ExpireTime is invalid."); }
    int Priority() const override { return priority_; }
    void SetPriority(int priority) override { priority_ = priority; }

    // The pool does not check whether the object is registered already.
    void Register(const std::shared_ptr<T>& object, bool spawned) override {
        if (!object) throw GameFrameworkException("Object is invalid.");
        entries_.push_back(std::make_shared<PoolEntry<T>>(object, spawned));
        Release();
    }

    bool CanSpawn() override { return CanSpawn(std::string()); }
    bool CanSpawn(const std::string& name) override { return FindSpawnable(name) != nullptr; }

    std::shared_ptr<T> Spawn() override { return Spawn(std::string()); }
    std::shared_ptr<T> Spawn(const std::string& name) override {
        EntryPtr entry = FindSpawnable(name);
        return entry ? entry->Spawn() : nullptr;
    }

    // Gives the object back through its hash code.
    void Unspawn(const std::shared_ptr<T>& object) override {
        if (!object) throw GameFrameworkException("Object is invalid.");
        Unspawn(object->HashCode());
    }
    // Gives back the object of that target; an empty pool ignores the call.
    void Unspawn(const void* target) override {
        if (!target) throw GameFrameworkException("Target is invalid.");
        if (entries_.empty()) return;
        UnspawnEntry(FindByTarget(target));
    }
    void Unspawn(int hashCode) {
        if (hashCode == 0) throw GameFrameworkException("Target is invalid.");
        for (const EntryPtr& entry : entries_) {
            if (entry->Peek()->HashCode() == hashCode) return UnspawnEntry(entry);
        }
        ObjectPoolText::ThrowTargetNotFound(Key());
    }

    void SetLocked(const std::shared_ptr<T>& object, bool locked) override {
        SetLocked(TargetOf(object), locked);
    }
    void SetLocked(const void* target, bool locked) override {
        PoolEntry<T>& entry = EntryForChange(target, "Object pool '{0}' set locked '{1}' to '{2}.",
                                             locked ? "True" : "False");
        entry.SetLocked(locked);
    }
    void SetPriority(const std::shared_ptr<T>& object, int priority) override {
        SetPriority(TargetOf(object), priority);
    }
    void SetPriority(const void* target, int priority) override {
        PoolEntry<T>& entry = EntryForChange(target, "Object pool '{0}' set priority '{1}' to '{2}.",
                                             std::to_string(priority));
        entry.SetPriority(priority);
    }

    // Asks for the excess over the capacity; in-use and locked objects count in it.
    void Release() override { Release(Count() - capacity_); }
    void Release(int toReleaseCount) override {
        toReleaseCount = BeginRelease(toReleaseCount);
        const PoolDateTime cutoff = ObjectPoolText::ExpireCutoff(expireTime_);
        // The default filter chooses nothing when no object is asked for and none
        // has expired: skip gathering the candidates then.
        if (toReleaseCount == 0 && !AnyExpired(cutoff)) return;
        std::vector<std::shared_ptr<T>> candidates = Candidates();
        ReleaseObjects(DefaultFilter(candidates, toReleaseCount, cutoff));
    }
    void Release(const Filter& filter) override { Release(Count() - capacity_, filter); }
    void Release(int toReleaseCount, const Filter& filter) override {
        if (!filter) throw GameFrameworkException("Release object filter callback is invalid.");
        toReleaseCount = BeginRelease(toReleaseCount);
        const PoolDateTime cutoff = ObjectPoolText::ExpireCutoff(expireTime_);
        std::vector<std::shared_ptr<T>> candidates = Candidates();
        ReleaseObjects(filter(candidates, toReleaseCount, cutoff));
    }

    void ReleaseAllUnused() override {
        for (size_t i = 0; i < entries_.size();) {
            if (!IsCandidate(*entries_[i])) {
                ++i;
                continue;
            }
            EntryPtr entry = std::move(entries_[i]);
            entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
            DropEntry(*entry);
        }
    }

    std::vector<ObjectInfo> GetAllObjectInfos() const override {
        std::vector<ObjectInfo> infos;
        infos.reserve(entries_.size());
        for (const EntryPtr& e : entries_) {
            infos.emplace_back(e->Name(), e->Locked(), e->Priority(), e->LastUseTime(), e->SpawnCount());
        }
        return infos;
    }

    // The automatic release, on the real elapsed seconds.
    void Update(float elapseSeconds, float realElapseSeconds) override {
        (void)elapseSeconds;
        autoReleaseTime_ += realElapseSeconds;
        if (autoReleaseTime_ < autoReleaseInterval_) return;
        ObjectPoolText::Log("Object pool '{0}' auto release start.", Key());
        Release();
        ObjectPoolText::Log("Object pool '{0}' auto release complete.", Key());
    }

    void Shutdown() override {
        std::vector<EntryPtr> entries = std::move(entries_);
        entries_.clear();
        for (const EntryPtr& entry : entries) DropEntry(*entry);
    }

    // The default choice of objects to release: every expired candidate (last use at
    // or before the cutoff) in candidate order, however small the count; then, while
    // more are asked for, the candidate of the lowest priority, among equal
    // priorities the one used longest ago.
    static std::vector<std::shared_ptr<T>> DefaultFilter(std::vector<std::shared_ptr<T>>& candidates,
                                                         int toReleaseCount, PoolDateTime expireTime) {
        std::vector<std::shared_ptr<T>> result;
        if (expireTime > PoolClock::MinValue()) {
            size_t kept = 0;
            for (size_t i = 0; i < candidates.size(); ++i) {
                if (candidates[i]->LastUseTime() <= expireTime) {
                    result.push_back(std::move(candidates[i]));
                } else {
                    if (kept != i) candidates[kept] = std::move(candidates[i]);
                    ++kept;
                }
            }
            candidates.resize(kept);
            toReleaseCount -= static_cast<int>(result.size());
        }
        // A selection pass per object: the first remaining place ends with the
        // choice; exact ties keep the order the swaps leave.
        for (size_t i = 0; toReleaseCount > 0 && i < candidates.size(); ++i, --toReleaseCount) {
            for (size_t j = i + 1; j < candidates.size(); ++j) {
                const T& chosen = *candidates[i];
                const T& other = *candidates[j];
                if (chosen.Priority() > other.Priority() ||
                    (chosen.Priority() == other.Priority() && chosen.LastUseTime() > other.LastUseTime())) {
                    std::swap(candidates[i], candidates[j]);
                }
            }
            result.push_back(candidates[i]);
        }
        return result;
    }

private:
    using EntryPtr = std::shared_ptr<PoolEntry<T>>;

    // A negative value fails and keeps the old one; an equal value changes nothing;
    // a new value is stored and a release pass runs.
    template <class V>
    void ChangeSetting(V& setting, V value, const char* invalidMessage) {
        if (value < 0) throw GameFrameworkException(invalidMessage);
        if (setting == value) return;
        setting = value;
        Release();
    }

    static bool IsCandidate(const PoolEntry<T>& e) { return !e.IsInUse() && !e.Locked(); }

    std::string Key() const { return Utility::Text::GetFullName<T>(Name()); }

    EntryPtr FindSpawnable(const std::string& name) const {
        for (const EntryPtr& entry : entries_) {
            if (entry->Name() == name && (allowMultiSpawn_ || !entry->IsInUse())) return entry;
        }
        return nullptr;
    }

    static const void* TargetOf(const std::shared_ptr<T>& object) {
        if (!object) throw GameFrameworkException("Object is invalid.");
        return object->Target().get();
    }

    // The entry of a lock or priority change, after its log line (pool key, object
    // name, new value).
    PoolEntry<T>& EntryForChange(const void* target, const char* format, const std::string& value) {
        if (!target) throw GameFrameworkException("Target is invalid.");
        PoolEntry<T>& entry = *FindByTarget(target);
        ObjectPoolText::Log(format, Key(), entry.Name(), value);
        return entry;
    }

    // The first entry whose object stands for that very target; none fails.
    EntryPtr FindByTarget(const void* target) const {
        for (const EntryPtr& entry : entries_) {
            if (entry->Peek()->Target().get() == target) return entry;
        }
        ObjectPoolText::ThrowTargetNotFound(Key());
    }

    // An object that is not in use is not given back again: a count below 0 would
    // count it as free while a user holds it. The entry is held for the call, so that
    // the object's OnUnspawn may change the pool.
    void UnspawnEntry(EntryPtr entry) {
        if (!entry->IsInUse()) {
            ObjectPoolText::WarnNotInUse(Key(), entry->Name());
            return;
        }
        entry->Unspawn();
        Release();
    }

    // Steps shared by every release: the automatic release timer starts again and a
    // negative count asks for none.
    int BeginRelease(int toReleaseCount) {
        autoReleaseTime_ = 0;
        return toReleaseCount < 0 ? 0 : toReleaseCount;
    }

    bool AnyExpired(PoolDateTime cutoff) const {
        if (cutoff == PoolClock::MinValue()) return false;
        return std::any_of(entries_.begin(), entries_.end(), [cutoff](const EntryPtr& e) {
            return IsCandidate(*e) && e->LastUseTime() <= cutoff;
        });
    }

    std::vector<std::shared_ptr<T>> Candidates() const {
        std::vector<std::shared_ptr<T>> candidates;
        for (const EntryPtr& e : entries_) {
            if (IsCandidate(*e)) candidates.push_back(e->Peek());
        }
        return candidates;
    }

    // Releases the chosen objects in order; a failure stops there, the objects
    // before it stay released.
    void ReleaseObjects(const std::vector<std::shared_ptr<T>>& objects) {
        for (const std::shared_ptr<T>& object : objects) {
            if (!object) throw GameFrameworkException("Can not release null object.");
            auto it = std::find_if(entries_.begin(), entries_.end(),
                                   [&object](const EntryPtr& e) { return e->Peek() == object; });
            if (it == entries_.end()) throw GameFrameworkException("Can not release object which is not found.");
            EntryPtr entry = std::move(*it);
            entries_.erase(it);
            DropEntry(*entry);
        }
    }

    // Releases an entry already taken out of the list, with its log line.
    void DropEntry(PoolEntry<T>& entry) {
        entry.Release();
        ObjectPoolText::Log("Object pool '{0}' release '{1}'.", Key(), entry.Name());
    }

    std::vector<EntryPtr> entries_;
    bool allowMultiSpawn_;
    float autoReleaseInterval_;
    int capacity_ = 0;
    float expireTime_ = 0;
    int priority_;
    float autoReleaseTime_ = 0;
};

}  // namespace GameFramework
