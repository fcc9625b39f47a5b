#include "debugger/DebuggerTypes.h"

#include "core/util/ReferencePool.h"
#include "debugger/DebuggerSystemKalm.h"
#include "debugger/DebuggerWindowIcon.h"
#include "debugger/DebuggerWindowTable.h"
#include "debugger/PlimoInit.h"
#include "debugger/console/ConsoleItemKalm.h"
#include "debugger/console/ConsoleWindowKalm.h"
#include "debugger/feishu/FeiShuTools.h"
#include "debugger/feishu/FeishuSender.h"
#include "debugger/gm/GMWindowKalm.h"
#include "debugger/info/GameInfoWindow.h"
#include "debugger/info/InformationRegistration.h"
#include "debugger/info/InformationWindowKalm.h"
#include "debugger/memory/RuntimeMemoryWindows.h"
#include "debugger/setting/SettingWindowKalm.h"
#include "debugger/window/DebuggerSystemSkinKalm.h"
#include "debugger/window/DebuggerWindowFull.h"
#include "debugger/window/DebuggerWindowNavigationBar.h"
#include "debugger/window/ForXYXInput.h"
#include "debugger/window/ToggleBtn.h"
#include "platform/Controls.h"
#include "platform/Fields.h"
#include "platform/TypeRegistry.h"

namespace GameFramework {

namespace DebuggerTypesDetail {
// A scene component with its described fields, under its full name.
template <class T>
void RegisterComponent(const char* fullName) {
    Engine::TypeRegistry::Register<T, Engine::Behaviour, Engine::Component, Engine::Object>(fullName);
    Engine::RegisterFields<T>();
}
}  // namespace DebuggerTypesDetail

void RegisterDebuggerTypes() {
    Engine::TypeRegistry::Register<FeishuSender, Engine::Behaviour, Engine::Component, Engine::Object>(
        "GameFramework.FeishuSender");
    // ---- the debugger's root, windows, icon, layouts and settings window.
    using DebuggerTypesDetail::RegisterComponent;
    RegisterComponent<DebuggerSystemKalm>("GameFramework.DebuggerSystemKalm");
    RegisterComponent<DebuggerWindowIcon>("GameFramework.DebuggerWindowIcon");
    RegisterComponent<DebuggerWindowIconBtn>("GameFramework.DebuggerWindowIconBtn");
    RegisterComponent<DebuggerWindowFull>("GameFramework.DebuggerWindowFull");
    RegisterComponent<DebuggerWindowNavigationBar>("GameFramework.DebuggerWindowNavigationBar");
    RegisterComponent<GMWindowKalm>("GameFramework.GMWindowKalm");
    RegisterComponent<SettingWindowKalm>("GameFramework.SettingWindowKalm");
    RegisterComponent<ConsoleWindowKalm>("GameFramework.ConsoleWindowKalm");
    RegisterComponent<ConsoleItemKalm>("GameFramework.ConsoleItemKalm");
    Engine::TypeRegistry::Register<ForXYXInput, Engine::Behaviour, Engine::Component, Engine::Object>(
        "GameFramework.ForXYXInput");
    Engine::TypeRegistry::Register<PlimoAgent, Engine::Behaviour, Engine::Component, Engine::Object>(
        "GameFramework.PlimoAgent");
    Engine::TypeRegistry::Register<DebuggerSystemSkinKalm, Engine::Object>(DebuggerSystemSkinKalm::kTypeName);
    // The GM window's scroll view names its content in the template.
    Engine::RegisterFields<Engine::ScrollRect>();
    // ---- end of the debugger's root, windows, icon, layouts and settings window.
    // ---- the game information window and the information pages.
    RegisterComponent<GameInfoWindow>("GameFramework.GameInfoWindow");
    RegisterComponent<InformationWindowKalm>("GameFramework.InformationWindowKalm");
    RegisterInformationWindows();
    // ---- end of the game information window and the information pages.
    // ---- the memory pages' window paths.
    RegisterMemoryPages();
    // ---- end of the memory pages.
    // The window table keeps what the folders added so far.
    DebuggerWindowTable::Seal();
}

void DebuggerTypes::ResetForTests() {
    GMWindowKalm::ResetForTests();
    // ---- the debugger's root, windows and agent.
    DebuggerSystemKalm::ResetForTests();
    DebuggerWindowTable::ResetForTests();
    ToggleBtn::ResetForTests();
    PlimoAgent::ResetForTests();
    ReferencePool::RemoveAll<NavigationBarBtnItem>();
    // ---- end of the debugger's root, windows and agent.
    // ---- the console: its store and its hook on the engine log; the log upload's group id.
    ConsoleWindowKalm::ResetForTests();
    ConsoleWindowKalm::SetSendersForTests(nullptr, nullptr);
    FeiShuTools::ResetForTests();
    // ---- end of the console.
}

}  // namespace GameFramework
