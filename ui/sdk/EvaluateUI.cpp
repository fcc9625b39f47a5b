/*
 * Shows a rating prompt in one of several styles and leads the player's answer to the store
 * rating, the feedback page or a plain close. Show keeps one current prompt, builds its view
 * through InitUI when there is none, and records the showing in GlobalData. Clicks reach the
 * prompt through Current and end in Close, except for a low star choice, which first reveals a
 * second step. Close only hides the view, so a later Show can reuse it.
 */
#include "ui/sdk/EvaluateUI.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "core/log/CLog.h"
#include "core/settings/AppSetting.h"
#include "data/userdata/GlobalData.h"
#include "data/userdata/UserDataPrefs.h"
#include "platform/Resources.h"
#include "sdk/AppUserManager.h"
#include "sdk/SdkReports.h"
#include "ui/lang/GameFrameWorkLang.h"
#include "ui/widgets/UIExtension.h"
#include "ui/window/UIModule.h"

namespace GameFramework {

namespace {

// The object's components of the type and those of its active descendants, depth
// first in child order.
template <class T>
void CollectActive(Engine::GameObject* go, std::vector<Engine::Ref<T>>& out) {
    // The starting object is not tested for being active, while an inactive child drops its whole
    // subtree. The order counts for chosenImages, whose first n entries stand for n stars.
    for (T* c : go->GetComponents<T>()) out.emplace_back(c);
    for (Engine::Transform* child : go->transform()->children())
        if (!child->destroyed() && child->gameObject()->activeSelf()) CollectActive(child->gameObject(), out);
}

void SetShown(Engine::GameObject* go, bool shown) {
    if (go) go->SetActive(shown);
}
template <class T>
void SetShown(const Engine::Ref<T>& c, bool shown) {
    if (c) c->gameObject()->SetActive(shown);
}

void SetText(Engine::Text* text, const char* key) {
    if (text) text->text = GameFrameWorkLang::Get(key);
}
// A button's label: the first text among its children.
void SetButtonText(Engine::Button* button, const char* key) {
    if (button) SetText(button->gameObject()->GetComponentInChildren<Engine::Text>(true), key);
}

// A click through the UI extension, reaching the current prompt.
void Bind(Engine::Button* button, void (EvaluateUI::*operation)()) {
    if (!button) return;
    // The prompt is looked up at the moment of the click, so the handler holds no pointer that
    // could go stale when current_ is reset.
    UIExtension::AddClick(button, [operation] {
        if (EvaluateUI* ui = EvaluateUI::Current()) (ui->*operation)();
    });
}

// A decimal integer with optional white space around it and an optional sign; 0
// for anything else.
int32_t StarCount(const std::string& name) {
    std::string_view s = name;
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    // std::from_chars accepts a minus but no plus, so a plus is removed first. In "+-3" it stays,
    // which makes the parse fail and gives 0.
    if (s.size() > 1 && s.front() == '+' && s[1] != '-') s.remove_prefix(1);
    int32_t value = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    // The whole remainder must be consumed: " +4 " gives 4, while "4a", an empty name or a number
    // too large for int32_t gives 0.
    return error == std::errc() && end == s.data() + s.size() && !s.empty() ? value : 0;
}

void StoreNeverAgain() {
    // The same value that Show stores from the third showing on; here it is saved at once.
    GlobalData::SetIsShowEvaluate(1);
    UserDataPrefs::OnSave();
}

void OpenStoreRating() {
    if (const AppUserManager* user = AppUserManager::Instance()) user->ShowEvaluate();
}

void OpenFeedback() {
    if (const AppUserManager* user = AppUserManager::Instance()) user->ShowFeedback();
}

void Report(const char* key, const std::string& label) {
    if (SdkReports::ReportEvent) SdkReports::ReportEvent(key, label, 0);
}

// 0.66 in portrait on a reference width of 720; in landscape the canvas height
// below 950 shrinks the view in proportion; 1 otherwise or without a scaler.
float ViewScale() {
    Engine::Canvas* canvas = UIModule::Get()->Canvas();
    const auto* scaler = canvas ? canvas->GetComponent<Engine::CanvasScaler>() : nullptr;
    if (!scaler) return 1;
    if (AppSetting::IsPortrait) return scaler->referenceResolution.x == 720 ? 0.66f : 1.0f;
    const auto* rect = dynamic_cast<Engine::RectTransform*>(canvas->transform());
    const float height = rect ? rect->rect().height : 0;
    // A height of 760 gives 1 - 190 / 950 = 0.8. The test of rect keeps a missing rectangle, whose
    // height reads as 0, from scaling the view to nothing.
    return rect && height < 950 ? 1 - (950 - height) / 950 : 1.0f;
}

}  // namespace

void EvaluateUI::Show(const std::string& variant, Engine::GameObject* viewObject, std::function<void()> closeAction) {
    // The variant counts only when no prompt exists yet; later calls keep the existing prompt and
    // its style.
    if (!current_) current_ = std::make_unique<EvaluateUI>(variant);
    EvaluateUI& ui = *current_;
    // A living view is shown again as it was left, and a different view object passed in is
    // destroyed so that no second copy stays behind. If the view is gone, InitUI builds a new one.
    if (ui.view) {
        ui.view->SetActive(true);
        if (viewObject && viewObject != ui.view.get()) Engine::Object::Destroy(viewObject);
    } else if (!ui.InitUI(viewObject)) {
        // A failed build ends here, before the close action is stored and the showing is counted.
        return;
    }
    ui.closeAction = std::move(closeAction);
    GlobalData::CheckNewDay();
    GlobalData::SetLastShowEvaluateUIDay(GlobalData::Day());
    const int32_t count = GlobalData::ShowEvaluateUICount() + 1;
    GlobalData::SetShowEvaluateUICount(count);
    // With 1 showing stored, this one sends "open2". The two reporters test for different styles,
    // so at most one of them sends it.
    const std::string label = "open" + std::to_string(count);
    ui.ReportOldEvent(label);
    ui.ReportStarEvent(label);
    // With 2 showings stored, this one is the third and sets the flag without waiting for an
    // answer. The save below then writes the day, the count and the flag together.
    if (count >= 3) GlobalData::SetIsShowEvaluate(1);
    UserDataPrefs::OnSave();
}

bool EvaluateUI::InitUI(Engine::GameObject* viewObject) {
    if (!viewObject) {
        Engine::GameObject* templ = Engine::Resources::LoadTemplate(kViewTemplate);
        if (!templ) {
            CLog::Error(std::string(kViewTemplate) + " 未找到");
            return false;
        }
        viewObject = Engine::GameObject::Instantiate(templ);
        viewObject->setName(templ->name());
    }
    // A view built before and destroyed since (with its scene) leaves nothing behind.
    starRow = chosenRow = nullptr;
    // CollectActive only appends, so leftover entries would shift the positions that OnClickStar
    // counts by.
    chosenImages.clear();
    starButtons.clear();
    btnNext = btnNo = btnYes = nullptr;
    view = viewObject;
    if (Engine::Transform* node = UIModule::Get()->_GetUINode(kViewNode)) view->transform()->SetParent(node, false);
    const float scale = ViewScale();
    view->transform()->setLocalScale({scale, scale, scale});
    // Stretches the view over its parent with no margins; the scale set above then shrinks the
    // result as a whole.
    if (auto* rect = dynamic_cast<Engine::RectTransform*>(view->transform())) {
        rect->anchorMin = {0, 0};
        rect->anchorMax = {1, 1};
        rect->anchoredPosition = {0, 0};
        rect->sizeDelta = {0, 0};
    }
    view->SetActive(true);

    OutletMap outlets;
    FillOutletMap(view.get(), outlets);
    Engine::GameObject* oldGroup = GetOutlet(outlets, "Old");
    Engine::GameObject* newGroup = GetOutlet(outlets, "New");
    Engine::GameObject* askGroup = GetOutlet(outlets, "XunWenpingjia");
    // Hiding all three groups first leaves just the chosen style's group visible, whatever state
    // the template was saved in.
    for (Engine::GameObject* group : {oldGroup, newGroup, askGroup}) SetShown(group, false);

    if (style == EvaluateStyle::new2Point51) {
        SetShown(askGroup, true);
        SetText(GetOutletComponent<Engine::Text>(outlets, "XwTitle"), "EvaluateUI.xunwenTitle");
        btnNo = GetOutletComponent<Engine::Button>(outlets, "btnXwNo");
        btnYes = GetOutletComponent<Engine::Button>(outlets, "btnXwGoEvaluate");
        SetButtonText(btnNo.get(), "EvaluateUI.xunwenNo");
        SetButtonText(btnYes.get(), "EvaluateUI.xunwenYes");
        Bind(btnNo.get(), &EvaluateUI::OnClickXwNo);
        Bind(btnYes.get(), &EvaluateUI::OnClickXwGoEvaluate);
    } else if (style == EvaluateStyle::old) {
        SetShown(oldGroup, true);
        // These buttons are not kept in fields because no later step shows or hides them.
        Bind(GetOutletComponent<Engine::Button>(outlets, "btnUnLike"), &EvaluateUI::OnClickUnLike);
        Bind(GetOutletComponent<Engine::Button>(outlets, "btnWait"), &EvaluateUI::OnClickWait);
        Bind(GetOutletComponent<Engine::Button>(outlets, "btnGoEvaluate"), &EvaluateUI::OnClickGoEvaluate);
    } else {
        SetShown(newGroup, true);
        SetText(GetOutletComponent<Engine::Text>(outlets, "New_title"), "EvaluateUI.Title");
        SetText(GetOutletComponent<Engine::Text>(outlets, "New_Des"), "EvaluateUI.Des");
        btnNo = GetOutletComponent<Engine::Button>(outlets, "NewBtnFasle");
        btnYes = GetOutletComponent<Engine::Button>(outlets, "NewBtnTrue");
        btnNext = GetOutletComponent<Engine::Button>(outlets, "NewBtnNext");
        SetButtonText(btnNo.get(), "EvaluateUI.False");
        SetButtonText(btnYes.get(), "EvaluateUI.True");
        SetButtonText(btnNext.get(), "EvaluateUI.Ignore");
        Bind(btnNo.get(), &EvaluateUI::OnClickNewFalse);
        Bind(btnNext.get(), &EvaluateUI::OnClickNewNext);
        Bind(btnYes.get(), &EvaluateUI::OnClickNewTrue);
        // The yes and no buttons belong to the second step: they stay hidden until OnClickStar
        // gets a count below the threshold, and btnNext is offered in the meantime.
        SetShown(btnYes, false);
        SetShown(btnNo, false);
        starRow = GetOutlet(outlets, "NoChoise");
        if (starRow) {
            CollectActive(starRow.get(), starButtons);
            for (const auto& star : starButtons) {
                // The star's object name carries its value: OnClickStar parses it as a number, so
                // renaming a star in the template changes what a press on it means.
                star->onClick.AddListener([star] {
                    EvaluateUI* ui = EvaluateUI::Current();
                    if (ui && star) ui->OnClickStar(star->gameObject()->name());
                });
            }
        }
        chosenRow = GetOutlet(outlets, "Choise");
        if (chosenRow) {
            // Collected once, while the template's own active states still hold; images under
            // children that are inactive now never take part in the star display.
            CollectActive(chosenRow.get(), chosenImages);
            chosenRow->SetActive(false);
        }
    }
    return true;
}

void EvaluateUI::Close() {
    SetShown(view.get(), false);
    if (closeAction) {
        // The copy keeps the running function alive if the action itself calls Show, which assigns
        // a new closeAction. The view is already hidden by then, so such a call can show it again.
        const std::function<void()> action = closeAction;
        action();
    }
}

void EvaluateUI::ReportOldEvent(const std::string& label) const {
    if (style == EvaluateStyle::old) Report("pingjia", label);
}

void EvaluateUI::ReportStarEvent(const std::string& label) const {
    if (style == EvaluateStyle::new2Point4 || style == EvaluateStyle::new2Point5 || style == EvaluateStyle::new2Point1)
        Report("xingpinjia", label);
}

Engine::GameObject* EvaluateUI::GetOutlet(const OutletMap& outlets, const std::string& name) {
    const auto it = outlets.find(name);
    if (it == outlets.end()) {
        // A missing node is only reported; callers pass the null on to helpers that skip it, so
        // the rest of the prompt still works.
        CLog::Error("评价界面缺少节点，请在UIOutlet中设置:" + name);
        return nullptr;
    }
    return it->second.get();
}

void EvaluateUI::MissingComponent(const std::string& name) { CLog::Error("评价界面节点缺少所需组件:" + name); }

void EvaluateUI::OnClickUnLike() {
    ReportOldEvent("feedback");
    OpenFeedback();
    StoreNeverAgain();
    Close();
}

void EvaluateUI::OnClickWait() {
    // The flag is not set here, so putting the prompt off leaves only the showing count to set it.
    ReportOldEvent("close");
    Close();
}

void EvaluateUI::OnClickGoEvaluate() {
    ReportOldEvent("like");
    OpenStoreRating();
    StoreNeverAgain();
    Close();
}

void EvaluateUI::OnClickXwNo() { Close(); }

void EvaluateUI::OnClickXwGoEvaluate() {
    StoreNeverAgain();
    OpenStoreRating();
    Close();
}

void EvaluateUI::OnClickStar(const std::string& buttonName) {
    const int32_t count = StarCount(buttonName);
    // Every star press sets the flag, also one below the threshold, which is why the buttons of
    // the second step need not store it.
    StoreNeverAgain();
    ReportStarEvent("click" + std::to_string(count));
    // A count of 4 opens the store rating by default, but leads to the second step under
    // new2Point5, which asks for 5. Under new2Point1 a single star is enough.
    const int32_t threshold = style == EvaluateStyle::new2Point5 ? 5 : style == EvaluateStyle::new2Point1 ? 1 : 4;
    if (count >= threshold) {
        OpenStoreRating();
        Close();
        return;
    }
    // All images are shown first because an earlier press may have hidden some. With 5 images and
    // a count of 3, entries 4 and 3 are then hidden and 0 to 2 remain.
    for (const auto& image : chosenImages) SetShown(image, true);
    // The first count images stay; a count below 0 hides them all.
    for (int64_t i = static_cast<int64_t>(chosenImages.size()) - 1; i >= std::max<int64_t>(count, 0); --i)
        SetShown(chosenImages[static_cast<size_t>(i)], false);
    SetShown(chosenRow.get(), true);
    SetShown(btnYes, true);
    SetShown(btnNo, true);
    SetShown(btnNext, false);
}

void EvaluateUI::OnClickNewNext() {
    ReportStarEvent("close");
    Close();
}

void EvaluateUI::OnClickNewTrue() {
    OpenFeedback();
    Close();
}

void EvaluateUI::OnClickNewFalse() { Close(); }

void EvaluateUI::ResetForTests() {
    // The view is reached through current_, so it has to be destroyed before the prompt is
    // released.
    if (current_ && current_->view) Engine::Object::DestroyImmediate(current_->view.get());
    current_.reset();
}

}  // namespace GameFramework
