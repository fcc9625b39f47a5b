#include "debugger/DebuggerTypes.h"

#include "debugger/DebuggerSystemKalm.h"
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

void DebuggerTypes::ResetForTests() { GMWindowKalm::ResetForTests(); }

}  // namespace GameFramework
