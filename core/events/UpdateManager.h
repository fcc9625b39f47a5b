#pragma once
// The per-frame handle dispatcher: one persistent scene component ("UpdateManager")
// that calls registered parameterless handles once per frame (a force list, then
// the normal list) and fixed-step handles once per physics step, and hosts the
// routines of framework objects that are not scene components
// (UpdateManager::Instance()->StartCoroutine(...)). Main thread only.
//
// Additions take part from the next pass of their list that begins after the call
// (a handle added to the normal list while the force list runs already runs in the
// same frame). Removals are queued and applied at the start of the next frame
// pass, so a removed handle keeps running until then, fixed-step handles included.
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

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
    // A deque keeps the element being called in place while handles are appended.
    using HandleListType = std::deque<UpdateHandle>;

    static constexpr const char* kObjectName = "UpdateManager";

    // Finds or creates the dispatcher: the scene object "UpdateManager" (created
    // when missing) with its UpdateManager component, kept across scene loads.
    static UpdateManager* Instance();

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
    const std::map<int, UpdateHandle>& IndexDict() const { return indexDict_; }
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

    int Add(HandleListType& list, ListKind kind, const UpdateHandle& handle);
    int NextHandleId();
    void ApplyRemovals();
    void RemoveById(int id);
    void RemoveByHandle(const UpdateHandle& handle);
    HandleListType& ListOf(ListKind kind);

    HandleListType forceHandleList_;
    HandleListType handleList_;
    HandleListType fixedUpdateHandle_;
    std::map<int, UpdateHandle> indexDict_;
    // The list each id was added to, so that removing an id takes out exactly its
    // own registration.
    std::map<int, ListKind> idLists_;
    std::vector<int> pendingRemoveIds_;
    std::vector<UpdateHandle> pendingRemoveHandles_;
    std::map<int, UpdateData> updateDataMap_;
};

// An empty scene component kept for scenes that carry it.
class TimerHelper : public Engine::Behaviour {};

}  // namespace GameFramework
