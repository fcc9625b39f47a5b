#pragma once
// The rating prompt: one object for the process, made at the first showing with the
// style its variant text names (kept for good), and one view built once from the
// view handed in (else the built-in "UI/EvaluateUI") under the node "UIMessage",
// then only hidden and shown again. Each showing counts in the user store (the day,
// the count, and from the third on the never-again flag the rating gate reads);
// the buttons send the player to the store rating or the feedback page through the
// user facade and report the choices as label events.
//
// The view's outlets: "Old" with "btnUnLike", "btnWait", "btnGoEvaluate" (old
// view); "New" with "New_title", "New_Des", "NewBtnFasle", "NewBtnTrue",
// "NewBtnNext", the star buttons' row "NoChoise" (each star button named by its
// count) and the chosen stars' row "Choise" (star view); "XunWenpingjia" with
// "XwTitle", "btnXwNo", "btnXwGoEvaluate" (ask-first view). A missing outlet is an
// error line naming it, and its element is left out. Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Button.h"
#include "platform/GameObject.h"
#include "platform/UI.h"
#include "sdk/EvaluateHooks.h"
#include "ui/window/UIOutlet.h"

namespace GameFramework {

class EvaluateUI {
public:
    static constexpr const char* kViewTemplate = "UI/EvaluateUI";
    static constexpr const char* kViewNode = "UIMessage";

    // The single instance; none before the first showing.
    static EvaluateUI* Current() { return current_.get(); }

    Engine::Ref<Engine::GameObject> view;
    EvaluateStyle style;
    // Run after the view is hidden; the latest showing's.
    std::function<void()> closeAction;
    Engine::Ref<Engine::GameObject> starRow;
    Engine::Ref<Engine::GameObject> chosenRow;
    // The images of the chosen row and of its active descendants, in child order.
    std::vector<Engine::Ref<Engine::Image>> chosenImages;
    // The buttons of the star row and of its active descendants, in child order.
    std::vector<Engine::Ref<Engine::Button>> starButtons;
    Engine::Ref<Engine::Button> btnNext;
    Engine::Ref<Engine::Button> btnNo;
    Engine::Ref<Engine::Button> btnYes;

    explicit EvaluateUI(const std::string& variant) : style(EvaluateStyleOf(variant)) {}
    EvaluateUI(const EvaluateUI&) = delete;
    EvaluateUI& operator=(const EvaluateUI&) = delete;

    // Shows the prompt (the instance made first when there is none). A view handed
    // in while the view exists is destroyed; the built view is shown again.
    static void Show(const std::string& variant, Engine::GameObject* viewObject, std::function<void()> closeAction);

    // Hides the view, then runs the close action.
    void Close();
    // "pingjia" with the label, old view only.
    void ReportOldEvent(const std::string& label) const;
    // "xingpinjia" with the label, styles new2Point4, new2Point5 and new2Point1 only.
    void ReportStarEvent(const std::string& label) const;

    // The outlet's object; none, with an error line naming it, when the map lacks
    // the name.
    static Engine::GameObject* GetOutlet(const OutletMap& outlets, const std::string& name);
    // That object's component of the type; none (an error line naming the outlet)
    // when the outlet or its component is missing.
    template <class T>
    static T* GetOutletComponent(const OutletMap& outlets, const std::string& name) {
        Engine::GameObject* go = GetOutlet(outlets, name);
        if (!go) return nullptr;
        T* component = go->GetComponent<T>();
        if (!component) MissingComponent(name);
        return component;
    }

    // The buttons.
    void OnClickUnLike();
    void OnClickWait();
    void OnClickGoEvaluate();
    void OnClickXwNo();
    void OnClickXwGoEvaluate();
    // The star choice with the clicked button's object name (a name that is no
    // decimal number counts as 0).
    void OnClickStar(const std::string& buttonName);
    void OnClickNewNext();
    void OnClickNewTrue();
    void OnClickNewFalse();

    // Forgets the instance and destroys its view (tests).
    static void ResetForTests();

private:
    // Builds the view from the object handed in, else from the built-in template;
    // false (an error line) when there is neither.
    bool InitUI(Engine::GameObject* viewObject);
    static void MissingComponent(const std::string& name);

    static inline std::unique_ptr<EvaluateUI> current_;
};

}  // namespace GameFramework
