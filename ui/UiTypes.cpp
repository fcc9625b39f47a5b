#include "ui/UiTypes.h"

#include "core/registry/GameFrameEntry.h"
#include "core/util/Utils.h"
#include "platform/TypeRegistry.h"
#include "platform/UI.h"
#include "ui/ClickIsOverUI.h"
#include "ui/input/InputManager.h"
#include "core/settings/FrameworkTexts.h"
#include "ui/lang/GameFrameWorkLang.h"
#include "ui/lang/LangModule.h"
#include "ui/widgets/RedDotModule.h"
#include "ui/window/ConfirmTips.h"
#include "ui/window/TransitionAnima.h"
#include "ui/window/UIModule.h"
#include "ui/window/UIOutlet.h"
#include "ui/window/UITemplateLoader.h"

namespace GameFramework {

void RegisterUiTypes() {
    using Engine::TypeRegistry;
    Engine::RegisterUIToolkitTypes();
    TypeRegistry::Register<UIModule, GameFrameModule>("GameFramework.UIModule");
    TypeRegistry::Register<LangModule, GameFrameModule>("GameFramework.LangModule");
    TypeRegistry::Register<RedDotModule, GameFrameModule>("GameFramework.RedDotModule");
    FrameworkTexts::Query = [](const std::string& key) { return GameFrameWorkLang::Get(key); };
    RegisterOutletTypes();
    Utils::PointerOverUIQuery = [](float x, float y) { return ClickIsOverUI::Instance().IsPointerOverUIObject(x, y); };
    GameFrameEntry::SetShutdownStep("InputManager", [] { InputManager::Instance().Shutdown(); });
}

void UiTypes::ResetForTests() {
    InputManager::Instance().Shutdown();
    UITemplateLoader::ResetForTests();
    ConfirmTips::ResetForTests();
    TransitionAnima::ResetForTests();
    UIModule::OpenUIStack().clear();
    LangModule::ResetForTests();
    GameFrameWorkLang::ResetForTests();
    RedDotModule::TriggerClasses().clear();
}

}  // namespace GameFramework
