#pragma once
// The per-frame handle dispatcher: one persistent scene component ("UpdateManager")
// that calls registered parameterless handles once per frame (a force list, then
// the normal list) and fixed-step handles once per physics step, and hosts the
// routines of framework objects that are not scene components
// (UpdateManager::Instance().StartCoroutine(...)). Main thread only.
//
// Additions take part from the next pass of their list that begins after the call
// (a handle added to the normal list while the force list runs already runs in the
// same frame). Removals are queued and applied at the start of the next frame
// pass, so a removed handle keeps running until then, fixed-step handles included.
//
// Lifetimes: the code that registers a handle removes it (by id, or through the
// scoped registration of Scoped) before the handle's object dies. Since a removed
// handle keeps running until the next frame pass begins, a plain object stays
// alive until then. A handle bound to an engine object (a component or scene
// object) is skipped once that object is destroyed, so neither a forgotten nor a
// pending removal can call into freed memory; the entry stays until it is removed.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/events/IdTable.h"
#include "core/events/ScopedRegistration.h"
#include "platform/Delegate.h"
#include "platform/GameObject.h"

namespace GameFramework {

// Debug record of one handle id.
struct UpdateData {
    std::string actionName;
    std::string handle;
};

class UpdateManager : public Engine::Behaviour {
public:
    // Two handles are equal when they call the same method on the same object.
    using UpdateHandle = Engine::Delegate<void()>;
    // A handle may append to the list that is calling it: a delegate call reads
    // what it needs before it calls, so the list may grow (and move) meanwhile.
    using HandleListType = std::vector<UpdateHandle>;

    // Queues the removal of one id on the dispatcher that handed it out (none when
    // that dispatcher has been destroyed since).
    struct HandleRemoval {
        int id = 0;
        Engine::Ref<UpdateManager> owner;
        void operator()() const;
    };
    using ScopedHandle = ScopedRegistration<HandleRemoval>;

    static constexpr const char* kObjectName = "UpdateManager";

    // Finds or creates the dispatcher: the scene object "UpdateManager" (created
    // when missing) with its UpdateManager component, kept across scene loads.
    static UpdateManager& Instance();

    // Register a handle and return its new id. A handle may be registered more
    // than once; each registration has its own id and runs once per pass.
    // AddHandle and AddForceHandle refuse an empty handle (GameFrameworkException).
    static int AddHandle(const UpdateHandle& handle);
    static int AddForceHandle(const UpdateHandle& handle);
    // An empty fixed-step handle is kept and skipped by the physics-step pass.
    static int AddFixedHandle(const UpdateHandle& handle);
    // Queue a removal (once per id or handle); applied at the next frame pass.
    static void RemoveHandleById(int id);
    static void RemoveHandle(const UpdateHandle& handle);
    // A registration, by the id an Add call just returned, whose end queues the id's
    // removal (RemoveHandleById): auto tick = UpdateManager::Scoped(UpdateManager::AddHandle(h));
    [[nodiscard]] static ScopedHandle Scoped(int id);
    // Stores a debug record for the id; a second record for one id is refused
    // with an error line.
    static void AddUpdateData(int id, const std::string& actionName, const std::string& handle);

    // While set, neither pass runs and queued removals stay queued.
    bool isPause = false;
    int TimePreFrame = 16;
    // The counter behind the ids handed out.
    int LastHandleId = 0;

    const HandleListType& ForceHandleList() const { return forceHandleList_; }
    const HandleListType& HandleList() const { return handleList_; }
    const HandleListType& FixedUpdateHandle() const { return fixedUpdateHandle_; }
    // Every id handed out and not yet removed, with its handle (a copy).
    std::map<int, UpdateHandle> IndexDict() const;
    const std::vector<int>& PendingRemoveIds() const { return pendingRemoveIds_; }
    const std::vector<UpdateHandle>& PendingRemoveHandles() const { return pendingRemoveHandles_; }
    const std::map<int, UpdateData>& UpdateDataMap() const { return updateDataMap_; }
    // Replace the whole force list or id map (not from inside a handle).
    void SetForceHandleList(HandleListType list) { forceHandleList_ = std::move(list); }
    void SetIndexDict(std::map<int, UpdateHandle> dict);

    // The frame pass and the physics-step pass, called by the engine.
    void Update() override;
    void FixedUpdate() override;

private:
    enum class ListKind : uint8_t { Normal, Force, Fixed };

    static constexpr size_t kListCount = 3;

    // One id handed out: its handle and the list it was added to (unknown for ids
    // of a replaced map), so that removing an id takes an occurrence from its own
    // list. queued: the id waits in the removal queue.
    struct Record {
        UpdateHandle handle;
        ListKind kind = ListKind::Normal;
        bool hasList = false;
        bool queued = false;
    };

    int Add(ListKind kind, const UpdateHandle& handle);
    int NextHandleId();
    void QueueRemoval(int id);
    void ApplyRemovals();
    void FlushRemovals();
    void RemoveUnlisted(const UpdateHandle& handle);
    void RemoveByHandle(const UpdateHandle& handle);
    HandleListType& ListOf(ListKind kind);

    HandleListType forceHandleList_;
    HandleListType handleList_;
    HandleListType fixedUpdateHandle_;
    IdTable<Record> records_;
    std::vector<int> pendingRemoveIds_;
    // Queued ids that had no record when queued (or lost it since).
    size_t queuedWithoutRecord_ = 0;
    // Handles of the ids being removed, per list, kept between frames for their room.
    std::vector<UpdateHandle> removals_[kListCount];
    std::vector<int32_t> bucketHeads_;
    std::vector<int32_t> bucketNext_;
    std::vector<UpdateHandle> pendingRemoveHandles_;
    std::map<int, UpdateData> updateDataMap_;
};

// An empty scene component kept for scenes that carry it.
class TimerHelper : public Engine::Behaviour {};

}  // namespace GameFramework
