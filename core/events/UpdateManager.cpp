#include "core/events/UpdateManager.h"

#include <algorithm>
#include <climits>
#include <unordered_map>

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

// Removes the first occurrences of several handles in one walk over the list: a
// handle named k times loses its first k occurrences, the same result as k
// first-occurrence removals one after another.
void EraseFirstOccurrences(UpdateManager::HandleListType& list, const std::vector<UpdateManager::UpdateHandle>& handles) {
    if (handles.empty()) return;
    if (handles.size() == 1) {
        EraseFirst(list, handles.front());
        return;
    }
    // Candidates by bound object, so that most list entries are dismissed by one lookup.
    std::unordered_multimap<const void*, size_t> byTarget;
    byTarget.reserve(handles.size());
    for (size_t i = 0; i < handles.size(); ++i) byTarget.emplace(handles[i].Target(), i);
    std::vector<bool> used(handles.size(), false);
    size_t left = handles.size();
    size_t write = 0;
    for (size_t read = 0; read < list.size(); ++read) {
        bool drop = false;
        if (left > 0) {
            auto [from, to] = byTarget.equal_range(list[read].Target());
            for (auto it = from; it != to; ++it) {
                if (!used[it->second] && handles[it->second] == list[read]) {
                    used[it->second] = true;
                    --left;
                    drop = true;
                    break;
                }
            }
        }
        if (drop) continue;
        if (write != read) list[write] = std::move(list[read]);
        ++write;
    }
    list.resize(write);
}

}  // namespace

UpdateManager* UpdateManager::Instance() {
    auto& ref = InstanceRef();
    if (!ref.alive()) {
        Engine::GameObject* go = Engine::GameObject::Find(kObjectName);
        if (!go) go = Engine::GameObject::Create(kObjectName);
        UpdateManager* um = go->GetComponent<UpdateManager>();
        if (!um) um = go->AddComponent<UpdateManager>();
        ref = Engine::Ref<UpdateManager>(um);
        Engine::Object::DontDestroyOnLoad(go);
    }
    return ref.get();
}

int UpdateManager::AddHandle(const UpdateHandle& handle) {
    if (!handle) throw GameFrameworkException("Update handle is invalid.");
    UpdateManager* um = Instance();
    return um->Add(um->handleList_, ListKind::Normal, handle);
}

int UpdateManager::AddForceHandle(const UpdateHandle& handle) {
    if (!handle) throw GameFrameworkException("Update handle is invalid.");
    UpdateManager* um = Instance();
    return um->Add(um->forceHandleList_, ListKind::Force, handle);
}

int UpdateManager::AddFixedHandle(const UpdateHandle& handle) {
    UpdateManager* um = Instance();
    return um->Add(um->fixedUpdateHandle_, ListKind::Fixed, handle);
}

void UpdateManager::RemoveHandleById(int id) {
    auto& queue = Instance()->pendingRemoveIds_;
    if (std::find(queue.begin(), queue.end(), id) == queue.end()) queue.push_back(id);
}

void UpdateManager::RemoveHandle(const UpdateHandle& handle) {
    auto& queue = Instance()->pendingRemoveHandles_;
    if (std::find(queue.begin(), queue.end(), handle) == queue.end()) queue.push_back(handle);
}

void UpdateManager::AddUpdateData(int id, const std::string& actionName, const std::string& handle) {
    auto& map = Instance()->updateDataMap_;
    if (map.count(id)) {
        CLog::Error("重复添加：" + ToText(id));
        return;
    }
    map.emplace(id, UpdateData{actionName, handle});
}

void UpdateManager::SetIndexDict(std::map<int, UpdateHandle> dict) {
    // An id that keeps its handle keeps its list; the others have no recorded list,
    // and their removal takes the first occurrence found in the lists.
    for (auto it = idLists_.begin(); it != idLists_.end();) {
        auto before = indexDict_.find(it->first);
        auto after = dict.find(it->first);
        const bool same = before != indexDict_.end() && after != dict.end() && before->second == after->second;
        it = same ? std::next(it) : idLists_.erase(it);
    }
    indexDict_ = std::move(dict);
}

int UpdateManager::Add(HandleListType& list, ListKind kind, const UpdateHandle& handle) {
    const int id = NextHandleId();
    list.push_back(handle);
    indexDict_[id] = handle;
    idLists_[id] = kind;
    return id;
}

int UpdateManager::NextHandleId() {
    // Ids count up from 1; after 2147483646 the counter starts again from 0, and
    // ids still in use are skipped.
    int64_t value = LastHandleId;
    do {
        ++value;
        if (value > INT_MAX) value = 1;
    } while (indexDict_.count(static_cast<int>(value)));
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

void UpdateManager::RemoveById(int id) {
    auto entry = indexDict_.find(id);
    if (entry == indexDict_.end()) return;
    const UpdateHandle handle = entry->second;
    auto kind = idLists_.find(id);
    if (kind != idLists_.end()) {
        // Exactly this id's registration: one occurrence in its own list.
        EraseFirst(ListOf(kind->second), handle);
        idLists_.erase(kind);
    } else if (!EraseFirst(handleList_, handle) && !EraseFirst(forceHandleList_, handle)) {
        // No recorded list (a replaced map): still one occurrence only.
        EraseFirst(fixedUpdateHandle_, handle);
    }
    indexDict_.erase(entry);
    updateDataMap_.erase(id);
}

void UpdateManager::RemoveByHandle(const UpdateHandle& handle) {
    if (!EraseFirst(handleList_, handle)) EraseFirst(forceHandleList_, handle);
    EraseFirst(fixedUpdateHandle_, handle);
    for (auto it = indexDict_.begin(); it != indexDict_.end(); ++it) {
        if (it->second == handle) {
            idLists_.erase(it->first);
            indexDict_.erase(it);
            break;
        }
    }
}

void UpdateManager::ApplyRemovals() {
    if (!pendingRemoveIds_.empty()) {
        // Each id takes out one occurrence from its own list; the lists are
        // compacted once however many ids were queued.
        std::vector<UpdateHandle> fromList[3];
        auto flush = [&] {
            EraseFirstOccurrences(handleList_, fromList[static_cast<size_t>(ListKind::Normal)]);
            EraseFirstOccurrences(forceHandleList_, fromList[static_cast<size_t>(ListKind::Force)]);
            EraseFirstOccurrences(fixedUpdateHandle_, fromList[static_cast<size_t>(ListKind::Fixed)]);
            for (auto& handles : fromList) handles.clear();
        };
        for (int id : pendingRemoveIds_) {
            auto entry = indexDict_.find(id);
            if (entry == indexDict_.end()) continue;
            auto kind = idLists_.find(id);
            if (kind == idLists_.end()) {
                // Its removal searches the lists, so the ids before it go first.
                flush();
                RemoveById(id);
                continue;
            }
            fromList[static_cast<size_t>(kind->second)].push_back(entry->second);
            idLists_.erase(kind);
            indexDict_.erase(entry);
            updateDataMap_.erase(id);
        }
        flush();
        pendingRemoveIds_.clear();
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
