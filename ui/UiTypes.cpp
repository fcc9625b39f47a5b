/*
 * Ties the UI classes to the rest of the framework in a single call. RegisterUiTypes enters
 * component and module types in the type registry under full names, some of them with field
 * descriptions, and fills function hooks that forward questions and requests to the UI classes.
 * The hooks capture nothing and look up their target at each call, so they can be installed before
 * a UI module or root exists. UiTypes::ResetForTests deals with the state that those classes
 * share, so that one test does not hand it to the next.
 */
#include "ui/UiTypes.h"

#include "core/registry/GameFrameEntry.h"
#include "core/util/Utils.h"
#include "platform/Fields.h"
#include "platform/TypeRegistry.h"
#include "platform/UI.h"
#include "ui/widgets/ClickIsOverUI.h"
#include "platform/Controls.h"
#include "ui/events/EventListener.h"
#include "ui/input/InputManager.h"
#include "core/settings/FrameworkTexts.h"
#include "ui/lang/GameFrameWorkLang.h"
#include "ui/widgets/ButtonScale.h"
#include "ui/widgets/RichTextWidgets.h"
#include "ui/widgets/SmallWidgets.h"
#include "ui/widgets/UIExtension.h"
#include "ui/lang/LangModule.h"
#include "ui/lang/LangText.h"
#include "ui/sdk/EvaluateUI.h"
#include "ui/widgets/ScreenAdaptation.h"
#include "ui/widgets/TextVerticalGradient.h"
#include "ui/widgets/RedDotModule.h"
#include "ui/window/ConfirmTips.h"
#include "ui/window/TransitionAnima.h"
#include "ui/window/UIModule.h"
#include "ui/window/UIOutlet.h"
#include "ui/window/UITemplateLoader.h"
#include "sdk/BannerHooks.h"
#include "ui/sdk/AntiAddiction.h"
#include "ui/sdk/IDFAQorv.h"

namespace GameFramework {
namespace {
// A scene component with its described fields, under its full name.
template <class T>
void RegisterComponent(const char* fullName) {
    // The types after T are its bases, nearest first, so this helper suits components directly
    // below Behaviour; one with a base in between, such as TextVerticalGradientTwoColor with
    // BaseMeshEffect, needs its own Register call.
    Engine::TypeRegistry::Register<T, Engine::Behaviour, Engine::Component, Engine::Object>(fullName);
    Engine::RegisterFields<T>();
}
}  // namespace

// Each registered name is a literal, independent of the C++ identifier, so renaming a class leaves
// its registered name as it was.
void RegisterUiTypes() {
    using Engine::TypeRegistry;
    Engine::RegisterUIToolkitTypes();
    Engine::RegisterControlTypes();
    TypeRegistry::Register<EventListener, Engine::Behaviour, Engine::Component, Engine::Object>("GameFramework.EventListener");
    TypeRegistry::Register<DragEventListener, Engine::Behaviour, Engine::Component, Engine::Object>(
        "GameFramework.DragEventListener");
    TypeRegistry::Register<LongPressEventTrigger, Engine::Behaviour, Engine::Component, Engine::Object>(
        "GameFramework.LongPressEventTrigger");
    // The registry is told the whole chain of bases, so LongPressEventTrigger stands here ahead of
    // Behaviour instead of being implied.
    TypeRegistry::Register<LongPressOrClickEventTrigger, LongPressEventTrigger, Engine::Behaviour, Engine::Component,
                           Engine::Object>("GameFramework.LongPressOrClickEventTrigger");
    TypeRegistry::Register<ButtonScale, Engine::Behaviour, Engine::Component, Engine::Object>("GameFramework.ButtonScale");
    // The type and its fields are registered by separate calls; the event listeners above are
    // registered by type alone.
    Engine::RegisterFields<ButtonScale>();
    TypeRegistry::Register<ReverseMark, Engine::Image, Engine::Graphic, Engine::Behaviour, Engine::Component,
                           Engine::Object>("GameFramework.ReverseMark");
    TypeRegistry::Register<ReleaseVerSwitch, Engine::Behaviour, Engine::Component, Engine::Object>(
        "GameFramework.ReleaseVerSwitch");
    TypeRegistry::Register<UIPolygonImage, Engine::Image, Engine::Graphic, Engine::Behaviour, Engine::Component,
                           Engine::Object>("GameFramework.UIPolygonImage");
    TypeRegistry::Register<DruvWarpText, Engine::Behaviour, Engine::Component, Engine::Object>("GameFramework.DruvWarpText");
    TypeRegistry::Register<ZuntFontMaterialReference, Engine::Behaviour, Engine::Component, Engine::Object>(
        "GameFramework.ZuntFontMaterialReference");
    // Language-bound components, screen adaptation and text gradients, as window
    // templates and scenes carry them.
    RegisterComponent<UILangText>("GameFramework.UILangText");
    RegisterComponent<GFUILangText>("GameFramework.GFUILangText");
    RegisterComponent<ZuntLangText>("GameFramework.ZuntLangText");
    RegisterComponent<MLangImage>("GameFramework.MLangImage");
    RegisterComponent<LocalLangLibrary>("GameFramework.LocalLangLibrary");
    RegisterComponent<CanvasAdaptive>("GameFramework.CanvasAdaptive");
    RegisterComponent<AdaptiveBangs>("GameFramework.AdaptiveBangs");
    RegisterComponent<UIBGScaler>("GameFramework.UIBGScaler");
    RegisterComponent<ScreenFitCamera>("GameFramework.ScreenFitCamera");
    RegisterComponent<CameraAdjust>("GameFramework.CameraAdjust");
    TypeRegistry::Register<Engine::AspectRatioFitter, Engine::Behaviour, Engine::Component, Engine::Object>(
        "Engine.AspectRatioFitter");
    Engine::RegisterFields<Engine::AspectRatioFitter>();
    TypeRegistry::Register<TextVerticalGradientThreeColor, Engine::BaseMeshEffect, Engine::Behaviour, Engine::Component,
                           Engine::Object>("GameFramework.TextVerticalGradientThreeColor");
    Engine::RegisterFields<TextVerticalGradientThreeColor>();
    TypeRegistry::Register<TextVerticalGradientTwoColor, Engine::BaseMeshEffect, Engine::Behaviour, Engine::Component,
                           Engine::Object>("GameFramework.TextVerticalGradientTwoColor");
    Engine::RegisterFields<TextVerticalGradientTwoColor>();
    TypeRegistry::Register<UIModule, GameFrameModule>("GameFramework.UIModule");
    TypeRegistry::Register<LangModule, GameFrameModule>("GameFramework.LangModule");
    TypeRegistry::Register<RedDotModule, GameFrameModule>("GameFramework.RedDotModule");
    // The lambda asks GameFrameWorkLang afresh for each key and keeps no text of its own.
    FrameworkTexts::Query = [](const std::string& key) { return GameFrameWorkLang::Get(key); };
    RegisterOutletTypes();
    // Until there is a current event system this answers true, so callers are told that the
    // pointer is over UI.
    Utils::PointerOverUIQuery = [](float x, float y) { return ClickIsOverUI::Instance().IsPointerOverUIObject(x, y); };
    // The step empties the listener lists but keeps the manager, so listeners can be added again
    // afterwards.
    GameFrameEntry::SetShutdownStep("InputManager", [] { InputManager::Instance().Shutdown(); });
    // The SDK layer's views: the health-advisory banner, the age-rating button and
    // the tracking-permission reward panel; the banner's place under the UI root.
    RegisterComponent<AntiAddiction>("GameFramework.AntiAddiction");
    RegisterComponent<UnderAgeLimitLevel>("GameFramework.UnderAgeLimitLevel");
    RegisterComponent<IDFAQorv>("GameFramework.IDFAQorv");
    // Null means that there is no UI module or that it has no root. The node is looked up on every
    // call, so no pointer to an earlier root is kept here.
    BannerHooks::MessageNode = []() -> Engine::Transform* {
        const auto m = UIModule::Get();
        return m && m->UIRoot ? m->_GetUINode("UIMessage") : nullptr;
    };
    // This hook returns a value, so a missing module or root shows as a default Rect where
    // MessageNode gives null.
    BannerHooks::UIRootRect = [] {
        const auto m = UIModule::Get();
        return m && m->UIRoot ? m->UIRoot->rect() : Engine::Rect{};
    };
    // The close callback arrives by value and is moved on, which spares a second copy; view is
    // passed through unchecked, null included.
    EvaluateHooks::Show = [](const std::string& variant, Engine::GameObject* view, std::function<void()> closeAction) {
        EvaluateUI::Show(variant, view, std::move(closeAction));
    };
}

// None of these lines unregisters a type or clears a hook directly.
void UiTypes::ResetForTests() {
    InputManager::ResetForTests();
    UIExtension::ResetForTests();
    UITemplateLoader::ResetForTests();
    ConfirmTips::ResetForTests();
    TransitionAnima::ResetForTests();
    // Empties the stack itself, without closing its windows through the module.
    UIModule::OpenUIStack().clear();
    LangModule::ResetForTests();
    GameFrameWorkLang::ResetForTests();
    RedDotModule::TriggerClasses().clear();
    // A static shared by all AdaptiveBangs, so a value left by one test would reach the next.
    AdaptiveBangs::currScreenRote = 0;
    AntiAddiction::ResetForTests();
    EvaluateUI::ResetForTests();
}

}  // namespace GameFramework
