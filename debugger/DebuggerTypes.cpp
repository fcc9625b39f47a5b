#include "debugger/DebuggerTypes.h"

#include "debugger/DebuggerSystemKalm.h"
#include "debugger/console/ConsoleWindowKalm.h"
#include "debugger/feishu/FeiShuTools.h"
#include "debugger/feishu/FeishuSender.h"
#include "debugger/gm/GMWindowKalm.h"
#include "platform/TypeRegistry.h"

namespace GameFramework {

void RegisterDebuggerTypes() {
    Engine::TypeRegistry::Register<DebuggerSystemKalm, Engine::Behaviour, Engine::Component, Engine::Object>(
        "GameFramework.DebuggerSystemKalm");
    Engine::TypeRegistry::Register<FeishuSender, Engine::Behaviour, Engine::Component, Engine::Object>(
        "GameFramework.FeishuSender");
}

void DebuggerTypes::ResetForTests() {
    GMWindowKalm::ResetForTests();
    // The console: its store and its hook on the engine log; the log upload's group id.
    ConsoleWindowKalm::ResetForTests();
    FeiShuTools::ResetForTests();
}

}  // namespace GameFramework
