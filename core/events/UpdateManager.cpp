#include "core/events/UpdateManager.h"

#include "core/base/PersistentComponent.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <climits>

#include "core/base/GameFrameworkException.h"
#include "core/base/ObjectText.h"
#include "core/log/CLog.h"

namespace GameFramework {
namespace {

Engine::Ref<UpdateManager>& InstanceRef() {
    static Engine::Ref<UpdateManager> instance;
    return instance;
}

// Removes the first occurrence of the handle; true when there was one.
bool EraseFirst(UpdateManager::HandleListType& list, const UpdateManager::UpdateHandle& handle) {
    auto it = std::find(list.begin(), list.end(), handle);
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}

size_t TargetBucket(const void* target, size_t mask) {
    const auto bits = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(target));
    return static_cast<size_t>((bits * 0x9E3779B97F4A7C15ull) >> 40) & mask;
}

// Removes the first occurrences of several handles in one walk over the list: a
// handle named k times loses its first k occurrences, the same result as k
// first-occurrence removals one after another. The handles are chained by bound
// object in a small bucket table, so that most list entries are dismissed by one
// lookup. The scratch vectors keep their room from frame to frame.
void EraseFirstOccurrences(UpdateManager::HandleListType& list, const std::vector<UpdateManager::UpdateHandle>& handles,
                           std::vector<int32_t>& heads, std::vector<int32_t>& next) {
    if (handles.empty()) return;
    if (handles.size() == 1) {
        EraseFirst(list, handles.front());
        return;
    }
    const size_t buckets = std::bit_ceil(handles.size() * 4);
    const size_t mask = buckets - 1;
    heads.assign(buckets, -1);
    next.resize(handles.size());
    // A used handle is taken off its chain, so that each entry meets only the
    // handles still waiting for an occurrence.
    for (size_t i = handles.size(); i-- > 0;) {
        int32_t& head = heads[TargetBucket(handles[i].Target(), mask)];
        next[i] = head;
        head = static_cast<int32_t>(i);
    }
    size_t left = handles.size();
    size_t write = 0;
    size_t read = 0;
    for (; read < list.size() && left > 0; ++read) {
        const UpdateManager::UpdateHandle& entry = list[read];
        int32_t* link = &heads[TargetBucket(entry.Target(), mask)];
        bool drop = false;
        for (; *link >= 0; link = &next[static_cast<size_t>(*link)]) {
            if (handles[static_cast<size_t>(*link)] == entry) {
                *link = next[static_cast<size_t>(*link)];
                --left;
                drop = true;
                break;
            }
        }
        if (drop) continue;
        if (write != read) list[write] = std::move(list[read]);
        ++write;
    }
    if (write == read) return;
    for (; read < list.size(); ++read, ++write) list[write] = std::move(list[read]);
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(write), list.end());
}

}  // namespace

UpdateManager& UpdateManager::Instance() {
    return PersistentComponent(InstanceRef(), kObjectName);
}

int UpdateManager::AddHandle(const UpdateHandle& handle) {
    if (!handle) throw GameFrameworkException("Update handle is invalid.");
    return Instance().Add(ListKind::Normal, handle);
}

int UpdateManager::AddForceHandle(const UpdateHandle& handle) {
    if (!handle) throw GameFrameworkException("Update handle is invalid.");
    return Instance().Add(ListKind::Force, handle);
}

int UpdateManager::AddFixedHandle(const UpdateHandle& handle) { return Instance().Add(ListKind::Fixed, handle); }

void UpdateManager::RemoveHandleById(int id) { Instance().QueueRemoval(id); }

void UpdateManager::RemoveHandle(const UpdateHandle& handle) {
    auto& queue = Instance().pendingRemoveHandles_;
    if (std::find(queue.begin(), queue.end(), handle) == queue.end()) queue.push_back(handle);
}

UpdateManager::ScopedHandle UpdateManager::Scoped(int id) {
    return ScopedHandle(HandleRemoval{id, Engine::Ref<UpdateManager>(&Instance())});
}

void UpdateManager::HandleRemoval::operator()() const {
    // A scoped handle that outlives its dispatcher must not remove an id that a
    // new dispatcher handed out again.
    if (owner.alive()) owner->QueueRemoval(id);
}

void UpdateManager::AddUpdateData(int id, const std::string& actionName, const std::string& handle) {
    auto& map = Instance().updateDataMap_;
    if (map.count(id)) {
        CLog::Error("重复添加：" + ToText(id));
        return;
    }
    map.emplace(id, UpdateData{actionName, handle});
}

std::map<int, UpdateManager::UpdateHandle> UpdateManager::IndexDict() const {
    std::map<int, UpdateHandle> out;
    records_.ForEach([&](int id, const Record& r) { out.emplace(id, r.handle); });
    return out;
}

void UpdateManager::SetIndexDict(std::map<int, UpdateHandle> dict) {
    // An id that keeps its handle keeps its list; the others have no recorded list,
    // and their removal takes the first occurrence found in the lists.
    IdTable<Record> next;
    for (auto& [id, handle] : dict) {
        Record r;
        if (const Record* before = records_.Find(id); before && before->hasList && before->handle == handle) {
            r.kind = before->kind;
            r.hasList = true;
        }
        r.handle = std::move(handle);
        next.Insert(id, std::move(r));
    }
    records_ = std::move(next);
    queuedWithoutRecord_ = 0;
    for (int id : pendingRemoveIds_) {
        if (Record* r = records_.Find(id))
            r->queued = true;
        else
            ++queuedWithoutRecord_;
    }
}

int UpdateManager::Add(ListKind kind, const UpdateHandle& handle) {
    const int id = NextHandleId();
    ListOf(kind).push_back(handle);
    Record& r = records_.Insert(id, Record{handle, kind, true, false});
    // An id can be queued before it is handed out; the queue holds it once.
    if (queuedWithoutRecord_ > 0 &&
        std::find(pendingRemoveIds_.begin(), pendingRemoveIds_.end(), id) != pendingRemoveIds_.end()) {
        r.queued = true;
        --queuedWithoutRecord_;
    }
    return id;
}

int UpdateManager::NextHandleId() {
    // Ids count up from 1; after 2147483646 the counter starts again from 0, and
    // ids still in use are skipped.
    int64_t value = LastHandleId;
    do {
        ++value;
        if (value > INT_MAX) value = 1;
    } while (records_.Contains(static_cast<int>(value)));
    LastHandleId = value > 2147483645 ? 0 : static_cast<int>(value);
    return static_cast<int>(value);
}

UpdateManager::HandleListType& UpdateManager::ListOf(ListKind kind) {
    switch (kind) {
        case ListKind::Force: return forceHandleList_;
        case ListKind::Fixed: return fixedUpdateHandle_;
        case ListKind::Normal: break;
    }
    return handleList_;
}

void UpdateManager::QueueRemoval(int id) {
    if (Record* r = records_.Find(id)) {
        if (r->queued) return;
        r->queued = true;
    } else {
        if (std::find(pendingRemoveIds_.begin(), pendingRemoveIds_.end(), id) != pendingRemoveIds_.end()) return;
        ++queuedWithoutRecord_;
    }
    pendingRemoveIds_.push_back(id);
}

void UpdateManager::FlushRemovals() {
    for (size_t k = 0; k < kListCount; ++k) {
        EraseFirstOccurrences(ListOf(static_cast<ListKind>(k)), removals_[k], bucketHeads_, bucketNext_);
        removals_[k].clear();
    }
}

void UpdateManager::RemoveUnlisted(const UpdateHandle& handle) {
    // No recorded list (a replaced map): still one occurrence only.
    if (!EraseFirst(handleList_, handle) && !EraseFirst(forceHandleList_, handle))
        EraseFirst(fixedUpdateHandle_, handle);
}

void UpdateManager::RemoveByHandle(const UpdateHandle& handle) {
    if (!EraseFirst(handleList_, handle)) EraseFirst(forceHandleList_, handle);
    EraseFirst(fixedUpdateHandle_, handle);
    // The first id found for the handle: the lowest one.
    int found = 0;
    bool any = false;
    records_.ForEach([&](int id, const Record& r) {
        if ((!any || id < found) && r.handle == handle) {
            found = id;
            any = true;
        }
    });
    if (any) records_.Erase(found);
}

void UpdateManager::ApplyRemovals() {
    if (!pendingRemoveIds_.empty()) {
        // Each id takes out one occurrence from its own list; the lists are
        // compacted once however many ids were queued.
        for (int id : pendingRemoveIds_) {
            Record* r = records_.Find(id);
            if (!r) continue;
            if (r->hasList) {
                removals_[static_cast<size_t>(r->kind)].push_back(std::move(r->handle));
            } else {
                // Its removal searches the lists, so the ids before it go first.
                FlushRemovals();
                RemoveUnlisted(r->handle);
            }
            records_.Erase(id);
            if (!updateDataMap_.empty()) updateDataMap_.erase(id);
        }
        FlushRemovals();
        pendingRemoveIds_.clear();
        queuedWithoutRecord_ = 0;
    }
    if (!pendingRemoveHandles_.empty()) {
        for (const UpdateHandle& h : pendingRemoveHandles_) RemoveByHandle(h);
        pendingRemoveHandles_.clear();
    }
}

void UpdateManager::Update() {
    if (isPause) return;
    ApplyRemovals();
    // Each list's length is read once when its run begins: handles appended to a
    // running list wait for the next frame. The lists are not copied; an exception
    // from a handle ends the pass (the engine logs it).
    const size_t forceCount = forceHandleList_.size();
    for (size_t i = 0; i < forceCount && i < forceHandleList_.size(); ++i) forceHandleList_[i]();
    const size_t normalCount = handleList_.size();
    for (size_t i = 0; i < normalCount && i < handleList_.size(); ++i) handleList_[i]();
}

void UpdateManager::FixedUpdate() {
    if (isPause) return;
    const size_t count = fixedUpdateHandle_.size();
    for (size_t i = 0; i < count && i < fixedUpdateHandle_.size(); ++i) {
        const UpdateHandle& h = fixedUpdateHandle_[i];
        if (h) h();
    }
}

}  // namespace GameFramework
