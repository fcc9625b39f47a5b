/*
 * Passes each hook on to FsmState and adds a log line on entering and leaving a procedure when
 * CLog::IsShowLog() is true.
 */
#include "core/fsm/ProcedureBase.h"

#include "core/log/CLog.h"
#include "platform/TypeRegistry.h"

namespace GameFramework {

void ProcedureBase::OnInit(IFsm<IProcedureManager>* procedureOwner) { FsmState::OnInit(procedureOwner); }

void ProcedureBase::OnEnter(IFsm<IProcedureManager>* procedureOwner) {
    FsmState::OnEnter(procedureOwner);
    // Here typeid(*this) gives the most derived class, so the line names the concrete procedure;
    // the text is built only when logging is on.
    if (CLog::IsShowLog())
        CLog::LogProcedure("Enter '" + Engine::TypeRegistry::FullName(typeid(*this)) + "' procedure.");
}

void ProcedureBase::OnUpdate(IFsm<IProcedureManager>* procedureOwner, float elapseSeconds, float realElapseSeconds) {
    FsmState::OnUpdate(procedureOwner, elapseSeconds, realElapseSeconds);
}

void ProcedureBase::OnLeave(IFsm<IProcedureManager>* procedureOwner, bool isShutdown) {
    FsmState::OnLeave(procedureOwner, isShutdown);
    if (CLog::IsShowLog())
        CLog::LogProcedure("Leave '" + Engine::TypeRegistry::FullName(typeid(*this)) + "' procedure.");
}

// The base call clears the event handlers; an override that skips it keeps them.
void ProcedureBase::OnDestroy(IFsm<IProcedureManager>* procedureOwner) { FsmState::OnDestroy(procedureOwner); }

}  // namespace GameFramework
