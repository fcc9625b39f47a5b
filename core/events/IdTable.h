#pragma once
// A map from int ids to values for the frame dispatcher's hot path: open
// addressing over a power-of-two bucket table (linear probing, backward-shift
// erase, at most half full) whose buckets point into a dense slot vector that
// reuses freed slots. Find, insert and erase cost a few probes and allocate only
// when a table grows; iteration order is unspecified.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace GameFramework {

template <class V>
class IdTable {
public:
    V* Find(int id) {
        const size_t b = FindBucket(id);
        return b == kNone ? nullptr : &slots_[buckets_[b].slot].value;
    }
    const V* Find(int id) const { return const_cast<IdTable*>(this)->Find(id); }
    bool Contains(int id) const { return FindBucket(id) != kNone; }
    size_t Size() const { return size_; }
    bool Empty() const { return size_ == 0; }

    // Stores the value under an id that is not present; returns the stored value.
    V& Insert(int id, V value) {
        if ((size_ + 1) * 2 > buckets_.size()) Rehash(buckets_.empty() ? 16 : buckets_.size() * 2);
        uint32_t slot;
        if (!freeSlots_.empty()) {
            slot = freeSlots_.back();
            freeSlots_.pop_back();
        } else {
            slot = static_cast<uint32_t>(slots_.size());
            slots_.emplace_back();
        }
        Slot& s = slots_[slot];
        s.id = id;
        s.used = true;
        s.value = std::move(value);
        Place(id, slot);
        ++size_;
        return s.value;
    }

    // Removes the id; false when it was not present.
    bool Erase(int id) {
        const size_t b = FindBucket(id);
        if (b == kNone) return false;
        Slot& s = slots_[buckets_[b].slot];
        s.used = false;
        s.value = V();
        freeSlots_.push_back(buckets_[b].slot);
        EraseBucket(b);
        --size_;
        return true;
    }

    void Clear() {
        buckets_.clear();
        slots_.clear();
        freeSlots_.clear();
        size_ = 0;
    }

    // Calls f(id, value) for every entry, in no particular order (the order of the
    // slots, which stays as it is while no entry is inserted or erased).
    template <class F>
    void ForEach(F&& f) const {
        for (const Slot& s : slots_)
            if (s.used) f(s.id, s.value);
    }
    // Calls f(id, value) for the entries, in the same order, until f returns false;
    // false when it stopped early.
    template <class F>
    bool ForEachWhile(F&& f) {
        for (Slot& s : slots_)
            if (s.used && !f(s.id, s.value)) return false;
        return true;
    }

private:
    static constexpr uint32_t kFree = UINT32_MAX;
    static constexpr size_t kNone = SIZE_MAX;
    struct Bucket {
        int id = 0;
        uint32_t slot = kFree;
    };
    struct Slot {
        int id = 0;
        bool used = false;
        V value{};
    };

    size_t Home(int id) const {
        // Fibonacci hashing: consecutive ids spread over the table.
        const uint64_t h = static_cast<uint64_t>(static_cast<uint32_t>(id)) * 0x9E3779B97F4A7C15ull;
        return static_cast<size_t>(h >> 32) & (buckets_.size() - 1);
    }

    size_t FindBucket(int id) const {
        if (buckets_.empty()) return kNone;
        const size_t mask = buckets_.size() - 1;
        for (size_t i = Home(id);; i = (i + 1) & mask) {
            const Bucket& b = buckets_[i];
            if (b.slot == kFree) return kNone;
            if (b.id == id) return i;
        }
    }

    void Place(int id, uint32_t slot) {
        const size_t mask = buckets_.size() - 1;
        size_t i = Home(id);
        while (buckets_[i].slot != kFree) i = (i + 1) & mask;
        buckets_[i] = Bucket{id, slot};
    }

    void EraseBucket(size_t i) {
        // Pull later entries of the probe run back so that no lookup stops early.
        const size_t mask = buckets_.size() - 1;
        for (size_t j = (i + 1) & mask; buckets_[j].slot != kFree; j = (j + 1) & mask) {
            const size_t home = Home(buckets_[j].id);
            if (((j - home) & mask) >= ((j - i) & mask)) {
                buckets_[i] = buckets_[j];
                i = j;
            }
        }
        buckets_[i].slot = kFree;
    }

    void Rehash(size_t count) {
        std::vector<Bucket> old = std::move(buckets_);
        buckets_.assign(count, Bucket{});
        for (const Bucket& b : old)
            if (b.slot != kFree) Place(b.id, b.slot);
    }

    std::vector<Bucket> buckets_;
    std::vector<Slot> slots_;
    std::vector<uint32_t> freeSlots_;
    size_t size_ = 0;
};

}  // namespace GameFramework
