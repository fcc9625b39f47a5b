#pragma once
// Base of every procedure (a game's top-level state). A procedure is a state of
// the procedure machine, whose owner is the procedure module; entering and leaving
// a procedure each write one procedure log line. Derived procedures call the base
// hook first and change procedure with ChangeState on the machine they receive.
#include "core/fsm/Fsm.h"
#include "core/fsm/IProcedureManager.h"

namespace GameFramework {

class ProcedureBase : public FsmState<IProcedureManager> {
public:
    ProcedureBase() = default;

    void OnInit(IFsm<IProcedureManager>* procedureOwner) override;
    // Writes "Enter '<class full name>' procedure.".
    void OnEnter(IFsm<IProcedureManager>* procedureOwner) override;
    void OnUpdate(IFsm<IProcedureManager>* procedureOwner, float elapseSeconds, float realElapseSeconds) override;
    // Writes "Leave '<class full name>' procedure." (on shutdown as well).
    void OnLeave(IFsm<IProcedureManager>* procedureOwner, bool isShutdown) override;
    void OnDestroy(IFsm<IProcedureManager>* procedureOwner) override;
};

}  // namespace GameFramework
