#pragma once
// The object pool of one pooled-object type T. It keeps its objects in an ordered
// entry list (oldest registration first), hands out free objects by name, takes
// them back and releases the surplus by four values: its capacity, the expire time
// of free objects, the objects' priorities and their last use times. Releases run
// on Register, Unspawn, a change of Capacity or ExpireTime, an explicit Release and,
// from Update, at AutoReleaseInterval; a locked or in-use object is never released
// by them. Every misuse raises GameFrameworkException with a fixed English message
// naming the pool by its key (the type's full name, "." and the name when set).
// Main thread only.
//
// Spawns and give-backs find their entry without walking the list, and find the
// entry a walk from the first would find: the pool keeps the entries of each name
// in entry order with a bit set of those a spawn may take, the entries of each
// target in entry order, and the entries of each hash code once it has read that
// code. A hash code is read at the first lookup by hash code that reaches its entry
// and kept while it cannot change unseen (the object is exactly a T, T keeps
// ObjectBase's HashCode, the code is not 0 and no SetHashCode ran since); other
// entries are asked at every such lookup, in entry order, as a walk would ask them.
// Releases still walk the list to gather candidates, but the check for expired
// objects after every give-back does not: the pool keeps a lower bound on its free
// objects' last use times.
#include <algorithm>
#include <array>
#include <bit>
#include <boost/unordered/unordered_flat_map.hpp>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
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
// The same from a now the caller has just read.
PoolDateTime ExpireCutoff(float expireTime, PoolDateTime now);
}  // namespace ObjectPoolText

// A set of slot numbers that finds its lowest member in two word reads up to 4,096
// slots, and one more word read for every further 4,096.
class PoolSlotSet {
public:
    static constexpr uint32_t kNone = UINT32_MAX;

    // Makes room for the slots below count.
    void Reserve(uint32_t count) {
        const size_t words = (static_cast<size_t>(count) + 63) / 64;
        if (words > words_.size()) words_.resize(words, 0);
        const size_t summaries = (words + 63) / 64;
        if (summaries > summary_.size()) summary_.resize(summaries, 0);
    }
    void Add(uint32_t slot) {
        uint64_t& word = words_[slot >> 6];
        if (word == 0) summary_[slot >> 12] |= uint64_t{1} << ((slot >> 6) & 63);
        word |= uint64_t{1} << (slot & 63);
    }
    void Remove(uint32_t slot) {
        uint64_t& word = words_[slot >> 6];
        word &= ~(uint64_t{1} << (slot & 63));
        if (word == 0) summary_[slot >> 12] &= ~(uint64_t{1} << ((slot >> 6) & 63));
    }
    // The lowest member, or kNone.
    uint32_t First() const {
        for (size_t i = 0; i < summary_.size(); ++i) {
            if (summary_[i] == 0) continue;
            const size_t word = i * 64 + static_cast<size_t>(std::countr_zero(summary_[i]));
            return static_cast<uint32_t>(word * 64 + static_cast<size_t>(std::countr_zero(words_[word])));
        }
        return kNone;
    }
    void Clear() {
        words_.clear();
        summary_.clear();
    }

private:
    std::vector<uint64_t> words_;
    std::vector<uint64_t> summary_;  // bit w: words_[w] is not 0
};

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
          priority_(priority), hashChanges_(PoolHash::changes.load(std::memory_order_relaxed)),
          freeBound_(PoolClock::LastValue()), boundSteps_(PoolClock::StepsBack()) {
        SetCapacity(capacity);
        SetExpireTime(expireTime);
        autoReleaseTime_ = 0;
    }

    using ObjectPoolBase::Name;
    std::type_index ObjectType() const override { return typeid(T); }
    int Count() const override { return static_cast<int>(entries_.size()); }
    int CanReleaseCount() const override {
        return static_cast<int>(std::count_if(entries_.begin(), entries_.end(),
                                              [](const RecordPtr& r) { return IsCandidate(r->entry); }));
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
        auto owned = std::make_unique<Record>(object, spawned, nextOrder_++);
        Record& record = *owned;
        const T& dynamic = *object;
        record.hashFixed = kBaseHashCode && typeid(dynamic) == typeid(T);
        entries_.push_back(std::move(owned));
        Index(record);
        freeBound_ = std::min(freeBound_, record.entry.LastUseTime());
        Release();
    }

    bool CanSpawn() override { return CanSpawn(std::string()); }
    bool CanSpawn(const std::string& name) override { return FindSpawnable(name) != nullptr; }

    std::shared_ptr<T> Spawn() override { return Spawn(std::string()); }
    std::shared_ptr<T> Spawn(const std::string& name) override {
        Record* record = FindSpawnable(name);
        if (!record) return nullptr;
        // The spawn count rises before OnSpawn runs: the entry is taken from then on.
        if (!allowMultiSpawn_) record->group->spawnable.Remove(record->slot);
        Hold hold(*this);
        return record->entry.Spawn();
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
        Record* record = FindByHash(hashCode);
        if (!record) ObjectPoolText::ThrowTargetNotFound(Key());
        UnspawnEntry(*record);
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
    void Release() override { ReleaseByDefault(Count() - capacity_, nullptr); }
    void Release(int toReleaseCount) override { ReleaseByDefault(toReleaseCount, nullptr); }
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
            if (!IsCandidate(entries_[i]->entry)) {
                ++i;
                continue;
            }
            DropEntry(TakeAt(i));
        }
    }

    std::vector<ObjectInfo> GetAllObjectInfos() const override {
        std::vector<ObjectInfo> infos;
        infos.reserve(entries_.size());
        for (const RecordPtr& r : entries_) {
            const PoolEntry<T>& e = r->entry;
            infos.emplace_back(e.Name(), e.Locked(), e.Priority(), e.LastUseTime(), e.SpawnCount());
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
        std::vector<RecordPtr> entries = std::move(entries_);
        entries_.clear();
        ForgetIndexes();
        for (const RecordPtr& r : entries) r->removed = true;
        for (RecordPtr& r : entries) DropEntry(std::move(r));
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
    struct Group;

    // One entry with its places in the pool's indexes.
    struct Record {
        Record(std::shared_ptr<T> object, bool spawned, uint64_t order)
            : entry(std::move(object), spawned), order(order) {}

        PoolEntry<T> entry;
        uint64_t order;                    // registration order, rising
        Group* group = nullptr;            // the entries of its name
        uint32_t slot = 0;                 // its place among them
        Record* nextSameTarget = nullptr;  // the next entry for the same target
        Record* nextSameHash = nullptr;    // the next entry known under the same hash code
        Record* prevToAsk = nullptr;       // neighbours among the entries whose hash code is
        Record* nextToAsk = nullptr;       // asked at every lookup by hash code
        int knownHash = 0;                 // 0 while the entry is asked
        // Whether the object's hash code, once read as not 0, stays so until a
        // SetHashCode: the object is exactly a T and T keeps ObjectBase's HashCode.
        bool hashFixed = false;
        bool removed = false;
    };
    using RecordPtr = std::unique_ptr<Record>;

    // The entries of one name in entry order, and the slots a spawn may take: the
    // free entries of a single-spawn pool, every entry of a multi-spawn pool.
    struct Group {
        std::string name;
        std::vector<Record*> members;  // a removed entry leaves null until the next compaction
        uint32_t live = 0;
        PoolSlotSet spawnable;
    };

    // Whether T keeps ObjectBase's HashCode, which reads the target once and then
    // returns the cached value until SetHashCode changes it.
    static constexpr bool kBaseHashCode =
        requires { requires std::is_same_v<decltype(&T::HashCode), int (ObjectBase::*)()>; };

    // Keeps the entries removed while it lives (by an OnSpawn, OnUnspawn or
    // HashCode that changes the pool) until the outermost hold ends.
    class Hold {
    public:
        explicit Hold(ObjectPool& pool) : pool_(pool) { ++pool_.holds_; }
        ~Hold() {
            if (--pool_.holds_ == 0 && !pool_.retired_.empty()) {
                std::vector<RecordPtr> retired = std::move(pool_.retired_);
                pool_.retired_.clear();
            }
        }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        ObjectPool& pool_;
    };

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
    bool Spawnable(const Record& r) const { return allowMultiSpawn_ || !r.entry.IsInUse(); }
    static const void* TargetKey(const Record& r) { return r.entry.Peek()->Target().get(); }

    std::string Key() const { return Utility::Text::GetFullName<T>(Name()); }

    // The first entry of that name that a spawn may take.
    Record* FindSpawnable(const std::string& name) {
        Group* group = FindGroup(name);
        if (!group) return nullptr;
        const uint32_t slot = group->spawnable.First();
        return slot == PoolSlotSet::kNone ? nullptr : group->members[slot];
    }

    Group* FindGroup(const std::string& name) {
        if (lastGroup_ && lastGroup_->name == name) return lastGroup_;
        const auto it = groups_.find(name);
        if (it == groups_.end()) return nullptr;
        lastGroup_ = it->second.get();
        return lastGroup_;
    }

    static const void* TargetOf(const std::shared_ptr<T>& object) {
        if (!object) throw GameFrameworkException("Object is invalid.");
        return object->Target().get();
    }

    // The entry of a lock or priority change, after its log line (pool key, object
    // name, new value).
    PoolEntry<T>& EntryForChange(const void* target, const char* format, const std::string& value) {
        if (!target) throw GameFrameworkException("Target is invalid.");
        PoolEntry<T>& entry = FindByTarget(target).entry;
        ObjectPoolText::Log(format, Key(), entry.Name(), value);
        return entry;
    }

    // The first entry whose object stands for that very target; none fails.
    Record& FindByTarget(const void* target) const {
        const auto it = byTarget_.find(target);
        if (it == byTarget_.end()) ObjectPoolText::ThrowTargetNotFound(Key());
        return *it->second;
    }

    // The first entry holding that very object, or null.
    Record* FindByObject(const std::shared_ptr<T>& object) const {
        const auto it = byTarget_.find(object->Target().get());
        if (it == byTarget_.end()) return nullptr;
        Record* r = it->second;
        while (r && r->entry.Peek() != object) r = r->nextSameTarget;
        return r;
    }

    // The first entry whose object's HashCode is that code, or null. The codes
    // already known stand for their entries; every entry before the first known
    // match whose code is not known is asked, in entry order, as a walk of the list
    // would ask it. Each code read from a hash-fixed object becomes known.
    Record* FindByHash(int hashCode) {
        const uint64_t changes = PoolHash::changes.load(std::memory_order_relaxed);
        if (changes != hashChanges_) ForgetHashes(changes);
        Record*& hint = hashHints_[HintSlot(hashCode)];
        Record* known = hint && hint->knownHash == hashCode ? hint : nullptr;
        if (!known) {
            if (const auto it = byHash_.find(hashCode); it != byHash_.end()) known = hint = it->second;
        }
        if (!askHead_ || (known && askHead_->order > known->order)) return known;
        Hold hold(*this);
        for (Record* r = askHead_; r && (!known || r->order < known->order);) {
            const int code = r->entry.Peek()->HashCode();
            if (r->removed) break;
            Record* next = r->nextToAsk;
            if (code != 0 && r->hashFixed) {
                RemoveFromAsk(*r);
                AddKnownHash(*r, code);
            }
            if (code == hashCode) return r;
            r = next;
        }
        return known && !known->removed ? known : nullptr;
    }

    // A hash code was set somewhere: every entry is asked again (for an object of
    // ObjectBase's HashCode the code read is the one cached, so nothing else runs).
    void ForgetHashes(uint64_t changes) {
        hashChanges_ = changes;
        byHash_.clear();
        hashHints_.fill(nullptr);
        askHead_ = askTail_ = nullptr;
        for (const RecordPtr& r : entries_) {
            r->knownHash = 0;
            r->nextSameHash = nullptr;
            r->prevToAsk = r->nextToAsk = nullptr;
            AppendToAsk(*r);
        }
    }

    void AppendToAsk(Record& r) {
        r.prevToAsk = askTail_;
        r.nextToAsk = nullptr;
        (askTail_ ? askTail_->nextToAsk : askHead_) = &r;
        askTail_ = &r;
    }
    void RemoveFromAsk(Record& r) {
        (r.prevToAsk ? r.prevToAsk->nextToAsk : askHead_) = r.nextToAsk;
        (r.nextToAsk ? r.nextToAsk->prevToAsk : askTail_) = r.prevToAsk;
        r.prevToAsk = r.nextToAsk = nullptr;
    }

    // Files the entry under its code, among the entries of that code in entry order.
    void AddKnownHash(Record& r, int code) {
        r.knownHash = code;
        const auto [it, inserted] = byHash_.try_emplace(code, &r);
        if (!inserted) {
            Record** link = &it->second;
            while (*link && (*link)->order < r.order) link = &(*link)->nextSameHash;
            r.nextSameHash = *link;
            *link = &r;
        }
        hashHints_[HintSlot(code)] = it->second;
    }

    // The place of a code among the hints: the first entries of recently used codes,
    // each the first entry of its own code, so that a hit needs no map lookup.
    static size_t HintSlot(int code) {
        return (static_cast<uint32_t>(code) * 2654435769u) >> (32 - kHintBits);
    }

    // Puts a new entry, the last in entry order, into every index.
    void Index(Record& r) {
        auto [groupIt, newGroup] = groups_.try_emplace(r.entry.Name());
        if (newGroup) {
            groupIt->second = std::make_unique<Group>();
            groupIt->second->name = r.entry.Name();
        }
        Group& group = *groupIt->second;
        r.group = &group;
        r.slot = static_cast<uint32_t>(group.members.size());
        group.members.push_back(&r);
        ++group.live;
        group.spawnable.Reserve(r.slot + 1);
        if (Spawnable(r)) group.spawnable.Add(r.slot);

        const auto [targetIt, newTarget] = byTarget_.try_emplace(TargetKey(r), &r);
        if (!newTarget) {
            Record* last = targetIt->second;
            while (last->nextSameTarget) last = last->nextSameTarget;
            last->nextSameTarget = &r;
        }
        AppendToAsk(r);
    }

    // Takes an entry out of every index.
    void Unindex(Record& r) {
        Group& group = *r.group;
        group.members[r.slot] = nullptr;
        group.spawnable.Remove(r.slot);
        r.group = nullptr;
        if (--group.live == 0) {
            if (lastGroup_ == &group) lastGroup_ = nullptr;
            groups_.erase(groups_.find(group.name));
        } else if (group.members.size() >= 32 && group.live * 2 <= group.members.size()) {
            Compact(group);
        }

        const auto targetIt = byTarget_.find(TargetKey(r));
        Record** link = &targetIt->second;
        while (*link != &r) link = &(*link)->nextSameTarget;
        *link = r.nextSameTarget;
        if (!targetIt->second) byTarget_.erase(targetIt);

        if (r.knownHash != 0) {
            const auto hashIt = byHash_.find(r.knownHash);
            link = &hashIt->second;
            while (*link != &r) link = &(*link)->nextSameHash;
            *link = r.nextSameHash;
            Record*& hint = hashHints_[HintSlot(r.knownHash)];
            if (hashIt->second) {
                hint = hashIt->second;
            } else {
                if (hint == &r) hint = nullptr;
                byHash_.erase(hashIt);
            }
        } else {
            RemoveFromAsk(r);
        }
    }

    // Closes the gaps removed entries left among the entries of a name.
    void Compact(Group& group) {
        std::vector<Record*> members;
        members.reserve(group.live);
        for (Record* m : group.members) {
            if (m) members.push_back(m);
        }
        group.members = std::move(members);
        group.spawnable.Clear();
        group.spawnable.Reserve(static_cast<uint32_t>(group.members.size()));
        for (uint32_t slot = 0; slot < group.members.size(); ++slot) {
            Record& m = *group.members[slot];
            m.slot = slot;
            if (Spawnable(m)) group.spawnable.Add(slot);
        }
    }

    void ForgetIndexes() {
        groups_.clear();
        lastGroup_ = nullptr;
        byTarget_.clear();
        byHash_.clear();
        hashHints_.fill(nullptr);
        askHead_ = askTail_ = nullptr;
    }

    // Removes the entry at that place from the list and the indexes.
    RecordPtr TakeAt(size_t index) {
        RecordPtr owned = std::move(entries_[index]);
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
        Unindex(*owned);
        owned->removed = true;
        return owned;
    }
    // The list is in registration order, so an entry's place is found by its order.
    RecordPtr Take(const Record& r) {
        const auto it = std::lower_bound(entries_.begin(), entries_.end(), r.order,
                                         [](const RecordPtr& e, uint64_t order) { return e->order < order; });
        return TakeAt(static_cast<size_t>(it - entries_.begin()));
    }

    // An object that is not in use is not given back again: a count below 0 would
    // count it as free while a user holds it. The entry is held for the call, so that
    // the object's OnUnspawn may change the pool. The release pass after it takes
    // the time just stamped as now.
    void UnspawnEntry(Record& r) {
        if (!r.entry.IsInUse()) {
            ObjectPoolText::WarnNotInUse(Key(), r.entry.Name());
            return;
        }
        PoolDateTime now;
        {
            Hold hold(*this);
            r.entry.Unspawn();
            now = r.entry.LastUseTime();
            if (!r.removed && !allowMultiSpawn_ && !r.entry.IsInUse()) r.group->spawnable.Add(r.slot);
        }
        ReleaseByDefault(Count() - capacity_, &now);
    }

    // Release with the default filter; now, when given, is the time just read.
    void ReleaseByDefault(int toReleaseCount, const PoolDateTime* now) {
        toReleaseCount = BeginRelease(toReleaseCount);
        PoolDateTime cutoff = PoolClock::MinValue();
        if (expireTime_ < ObjectPoolDefaults::ExpireTime)
            cutoff = now ? ObjectPoolText::ExpireCutoff(expireTime_, *now) : ObjectPoolText::ExpireCutoff(expireTime_);
        // The default filter chooses nothing when no object is asked for and none
        // has expired: skip gathering the candidates then.
        if (toReleaseCount == 0 && !AnyExpired(cutoff)) return;
        std::vector<std::shared_ptr<T>> candidates = Candidates();
        ReleaseObjects(DefaultFilter(candidates, toReleaseCount, cutoff));
    }

    // Steps shared by every release: the automatic release timer starts again and a
    // negative count asks for none.
    int BeginRelease(int toReleaseCount) {
        autoReleaseTime_ = 0;
        return toReleaseCount < 0 ? 0 : toReleaseCount;
    }

    // Whether a free unlocked object was last used at or before the cutoff. While the
    // clock has not gone back since the bound was taken, no free object was last
    // used before it, so a cutoff before it needs no walk; a walk takes the bound
    // again, over every free object (locked ones too: a lock may be lifted without
    // the pool).
    bool AnyExpired(PoolDateTime cutoff) {
        if (cutoff == PoolClock::MinValue()) return false;
        const uint64_t steps = PoolClock::StepsBack();
        if (steps == boundSteps_ && cutoff < freeBound_) return false;
        bool expired = false;
        PoolDateTime oldest = PoolDateTime::max();
        for (const RecordPtr& r : entries_) {
            const PoolEntry<T>& e = r->entry;
            if (e.IsInUse()) continue;
            const PoolDateTime lastUse = e.LastUseTime();
            oldest = std::min(oldest, lastUse);
            if (!e.Locked() && lastUse <= cutoff) expired = true;
        }
        freeBound_ = std::min(oldest, PoolClock::LastValue());
        boundSteps_ = steps;
        return expired;
    }

    std::vector<std::shared_ptr<T>> Candidates() const {
        std::vector<std::shared_ptr<T>> candidates;
        for (const RecordPtr& r : entries_) {
            if (IsCandidate(r->entry)) candidates.push_back(r->entry.Peek());
        }
        return candidates;
    }

    // Releases the chosen objects in order; a failure stops there, the objects
    // before it stay released.
    void ReleaseObjects(const std::vector<std::shared_ptr<T>>& objects) {
        for (const std::shared_ptr<T>& object : objects) {
            if (!object) throw GameFrameworkException("Can not release null object.");
            Record* r = FindByObject(object);
            if (!r) throw GameFrameworkException("Can not release object which is not found.");
            DropEntry(Take(*r));
        }
    }

    // Releases an entry already taken out of the list, with its log line. While a
    // hold lasts the entry is kept until it ends.
    void DropEntry(RecordPtr owned) {
        Record& r = *owned;
        if (holds_ > 0) retired_.push_back(std::move(owned));
        r.entry.Release();
        ObjectPoolText::Log("Object pool '{0}' release '{1}'.", Key(), r.entry.Name());
    }

    std::vector<RecordPtr> entries_;  // entry order
    bool allowMultiSpawn_;
    float autoReleaseInterval_;
    int capacity_ = 0;
    float expireTime_ = 0;
    int priority_;
    float autoReleaseTime_ = 0;

    uint64_t nextOrder_ = 0;
    boost::unordered_flat_map<std::string, std::unique_ptr<Group>> groups_;
    Group* lastGroup_ = nullptr;  // the group of the last name looked up
    boost::unordered_flat_map<const void*, Record*> byTarget_;  // the first entry of each target
    boost::unordered_flat_map<int, Record*> byHash_;            // the first entry of each known code
    static constexpr int kHintBits = 6;
    std::array<Record*, size_t{1} << kHintBits> hashHints_{};
    Record* askHead_ = nullptr;
    Record* askTail_ = nullptr;
    uint64_t hashChanges_;
    // No free object was last used before freeBound_ while PoolClock::StepsBack()
    // is boundSteps_.
    PoolDateTime freeBound_;
    uint64_t boundSteps_;
    int holds_ = 0;
    std::vector<RecordPtr> retired_;
};

}  // namespace GameFramework
