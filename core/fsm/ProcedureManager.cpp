/*
 * Runs the procedures as states of one machine that the FSM module holds, and answers each query
 * by asking that machine. Register must come first, because the queries and StartProcedure go
 * through Machine(), which throws until a machine is stored.
 */
#include "core/fsm/ProcedureManager.h"

#include "core/base/GameFrameworkException.h"
#include "core/fsm/FsmManager.h"
#include "core/registry/GameFrameEntry.h"

namespace GameFramework {
void ProcedureManager::Init(const ObjectArray& args) {
    (void)args;
    CompleteInit();
}

void ProcedureManager::Update(float elapseSeconds, float realElapseSeconds) {
    // The FSM module updates the procedure machine with every other machine.
    (void)elapseSeconds;
    (void)realElapseSeconds;
}

void ProcedureManager::Shutdown() {
    if (fsmManager_) {
        if (procedureFsm_) {
            // Looks the machine up by owner type and empty name, so if the FSM module has already
            // dropped it, this returns false and no hook runs twice.
            fsmManager_->DestroyFsm<IProcedureManager>(procedureFsm_.get());
            // Reset only after the destruction, so OnLeave and OnDestroy hooks can still query
            // this module.
            procedureFsm_.reset();
        }
        fsmManager_.reset();
    }
    IsInitialized = false;
}

void ProcedureManager::Register(const std::vector<std::shared_ptr<ProcedureBase>>& procedures) {
    std::shared_ptr<IFsmManager> fsmManager = GameFrameEntry::GetModule<FsmManager>();
    if (!fsmManager) throw GameFrameworkException("FSM manager is invalid.");
    fsmManager_ = fsmManager;
    // Shares ownership of the procedures; an empty list or a null entry is refused later, in
    // Fsm::Create.
    Fsm<IProcedureManager>::StateList states(procedures.begin(), procedures.end());
    // A failed creation leaves an earlier machine in place and stored.
    procedureFsm_ = fsmManager_->CreateFsm<IProcedureManager>(this, states);
}

IFsm<IProcedureManager>& ProcedureManager::Machine() const {
    if (!procedureFsm_) throw GameFrameworkException("You must initialize procedure first.");
    return *procedureFsm_;
}

ProcedureBase* ProcedureManager::CurrentProcedure() const {
    // Before the first start the state is null, and the cast keeps it null.
    return dynamic_cast<ProcedureBase*>(Machine().CurrentState());
}

float ProcedureManager::CurrentProcedureTime() const { return Machine().CurrentStateTime(); }

// Throws when a procedure is already current; later changes go through ChangeState.
void ProcedureManager::StartProcedure(std::type_index procedureType) { Machine().Start(procedureType); }

bool ProcedureManager::HasProcedure(std::type_index procedureType) const { return Machine().HasState(procedureType); }

ProcedureBase* ProcedureManager::GetProcedure(std::type_index procedureType) const {
    return dynamic_cast<ProcedureBase*>(Machine().GetState(procedureType));
}

std::vector<std::type_index> ProcedureManager::CollectProcedureTypes() {
    // No class of this program carries a ProcedureTypeAttribute, so the list of
    // annotated procedure types is empty.
    return {};
}

}  // namespace GameFramework
