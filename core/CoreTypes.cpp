/*
 * Enters the state machine and procedure types in the type registry under fixed dotted names, and
 * clears the core's global state between tests. The two jobs are independent: the reset does not
 * touch the type registrations.
 */
#include "core/CoreTypes.h"

#include "core/events/MsgDispatcher.h"
#include "core/fsm/FsmManager.h"
#include "core/fsm/IProcedureManager.h"
#include "core/fsm/ProcedureBase.h"
#include "core/fsm/ProcedureManager.h"
#include "core/registry/GameFrameEntry.h"
#include "core/registry/GameFrameModule.h"
#include "core/settings/AppSetting.h"
#include "core/settings/FrameworkSettings.h"
#include "core/lifecycle/GameFrameWorkQorv.h"
#include "core/settings/FrameworkTexts.h"
#include "core/settings/GamePath.h"
#include "core/settings/KeywordEncryption.h"
#include "platform/TypeRegistry.h"

namespace GameFramework {

void RegisterCoreTypes() {
    using Engine::TypeRegistry;
    // The first template argument is the type being registered, and the others are its bases. The
    // name is a plain string, so renaming the class leaves it unchanged.
    TypeRegistry::Register<FsmManager, GameFrameModule, IFsmManager>("GameFramework.Fsm.FsmManager");
    TypeRegistry::Register<IProcedureManager>("GameFramework.Procedure.IProcedureManager");
    TypeRegistry::Register<ProcedureBase>("GameFramework.Procedure.ProcedureBase");
    TypeRegistry::Register<ProcedureManager, GameFrameModule, IProcedureManager>(
        "GameFramework.Procedure.ProcedureManager");
}

void CoreTypes::ResetForTests() {
    GameFrameEntry::ResetForTests();
    // The list of disposable actions is a public static member, emptied here by a call of its own.
    GameFrameEntry::disposableActions.Clear();
    MsgDispatcher::ClearEvent();
    AppSetting::ResetForTests();
    FrameworkSettings::ResetForTests();
    GamePath::ResetForTests();
    KeywordEncryption::ResetForTests();
    FrameworkTexts::ResetForTests();
    GameFrameWorkQorv::ResetForTests();
}

}  // namespace GameFramework
