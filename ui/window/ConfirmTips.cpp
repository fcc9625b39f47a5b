/*
 * Shows one shared confirm dialog and one shared loading overlay, each built from a built-in
 * template when first needed and then hidden and reused. The ShowConfirm overloads turn their keys
 * into label texts and end in ShowTwoButtons or ShowOneButton, which fill the dialog, show it and
 * store the callbacks that Click runs later. All state sits in the single Tips behind TipsSlot.
 * Nothing is queued: a new confirmation replaces the text and buttons of the one on screen.
 */
#include "ui/window/ConfirmTips.h"

#include <memory>

#include "core/log/CLog.h"
#include "platform/Resources.h"
#include "ui/lang/LangModule.h"
#include "ui/window/UIModule.h"
#include "ui/window/UIOutlet.h"

namespace GameFramework {

namespace {
// The order matters: position i here, in kCallbacks and in Tips::buttons means the same button,
// and the ConfirmTips slots index that array too.
constexpr std::array<const char*, 3> kButtonNames{"btnTrue", "btnFalse", "btnReconnect"};

// An empty dialog or overlay reference means it has to be built at the next show. Buttons and
// content may stay empty when the template lacks them, so each use tests them.
struct Tips {
    Engine::Ref<Engine::GameObject> dialog;
    Engine::Ref<Engine::Text> content;
    std::function<void()> onTrue, onFalse, onReconnect;
    std::array<Engine::Ref<Engine::Button>, 3> buttons;
    Engine::Ref<Engine::GameObject> overlay;
};

// Closing functions and accessors read the slot directly, so they never create the state; showing
// and clicking go through Shared, which does.
std::unique_ptr<Tips>& TipsSlot() {
    static std::unique_ptr<Tips> tips;
    return tips;
}

Tips& Shared() {
    if (!TipsSlot()) TipsSlot() = std::make_unique<Tips>();
    return *TipsSlot();
}

// The built-in template instantiated under the node "UIStory"; null with an error
// line when the app has no such template.
Engine::GameObject* Place(const char* path) {
    Engine::GameObject* templ = Engine::Resources::LoadTemplate(path);
    if (!templ) {
        CLog::Error(std::string(path) + " 未找到");
        return nullptr;
    }
    Engine::GameObject* go = Engine::GameObject::Instantiate(templ);
    go->setName(templ->name());
    // Passing true keeps the world placement, so the callers set the local scale themselves
    // afterwards. Without the node the object stays where Instantiate put it.
    if (Engine::Transform* node = UIModule::Get()->_GetUINode("UIStory")) go->transform()->SetParent(node, true);
    return go;
}

void Hide(Tips& t) {
    if (t.dialog) t.dialog->SetActive(false);
}

// The callback is copied before it runs, because it may open or close a confirmation and so
// overwrite the very field it came from. The state is fetched again afterwards, since the callback
// may also have reset it. With no callback stored, the click just hides the dialog.
void Click(std::function<void()> Tips::*callback) {
    Tips& t = Shared();
    if (auto fn = t.*callback) fn();
    Hide(Shared());
}

bool BuildDialog(Tips& t) {
    // Clears references to the buttons of an earlier dialog, so a button missing from the new one
    // reads as null.
    t.buttons = {};
    Engine::GameObject* go = Place(ConfirmTips::kDialogTemplate);
    if (!go) return false;
    t.dialog = go;
    go->transform()->setLocalPosition(Engine::Vector3::zero());
    go->transform()->setLocalScale(Engine::Vector3::one());
    OutletMap outlets;
    FillOutletMap(go, outlets);
    auto outlet = [&](const std::string& name) -> Engine::GameObject* {
        auto it = outlets.find(name);
        if (it == outlets.end()) {
            CLog::Error("未找到GameObject对象,请在UIOutlet中设置:" + name);
            return nullptr;
        }
        return it->second.get();
    };
    static constexpr std::array<std::function<void()> Tips::*, 3> kCallbacks{&Tips::onTrue, &Tips::onFalse,
                                                                              &Tips::onReconnect};
    for (size_t i = 0; i < kButtonNames.size(); ++i) {
        Engine::GameObject* b = outlet(kButtonNames[i]);
        Engine::Button* button = b ? b->GetComponent<Engine::Button>() : nullptr;
        if (!button) {
            CLog::Error(std::string("确认框缺少按钮:") + kButtonNames[i]);
            // A missing button is logged and skipped; the dialog remains usable with the others.
            continue;
        }
        t.buttons[i] = button;
        // The listener stores which field to run, not the function in it, and is added once per
        // build. Later confirmations only swap the fields, so listeners do not pile up on the
        // reused button.
        button->onClick.AddListener([cb = kCallbacks[i]] { Click(cb); });
    }
    Engine::GameObject* content = outlet("content");
    t.content = content ? content->GetComponent<Engine::Text>() : nullptr;
    // Stays hidden until a show function has set its labels and text.
    go->SetActive(false);
    return true;
}

Tips* Dialog() {
    Tips& t = Shared();
    if (!t.dialog && !BuildDialog(t)) return nullptr;
    return &t;
}

// The first text on the object or its descendants whose own active flag is on (the
// dialog itself may still be hidden while its labels are set).
Engine::Text* FirstText(Engine::GameObject* go) {
    if (auto* t = go->GetComponent<Engine::Text>()) return t;
    for (Engine::Transform* c : go->transform()->children())
        if (c->gameObject()->activeSelf() && !c->destroyed())
            if (auto* t = FirstText(c->gameObject())) return t;
    return nullptr;
}

// Also turns the button on. The show functions hide all three first, so only the buttons labelled
// afterwards appear.
void Label(Engine::Button* button, const std::string& label) {
    if (!button) return;
    button->gameObject()->SetActive(true);
    if (auto* text = FirstText(button->gameObject())) text->text = label;
}

// The previous callbacks are dropped before the dialog appears and the new ones are stored last,
// so activating it never happens with stale answers in place. onReconnect can stay, as its button
// is hidden. If the dialog cannot be built, the call ends without running either callback.
void ShowTwoButtons(const std::string& content, std::function<void()> onTrue, const std::string& trueLabel,
                    const std::string& falseLabel, std::function<void()> onFalse) {
    Tips* t = Dialog();
    if (!t) return;
    for (auto& b : t->buttons)
        if (b) b->gameObject()->SetActive(false);
    Label(t->buttons[ConfirmTips::True].get(), trueLabel);
    Label(t->buttons[ConfirmTips::False].get(), falseLabel);
    t->onTrue = nullptr;
    t->onFalse = nullptr;
    if (t->content) t->content->text = content;
    t->dialog->SetActive(true);
    t->onTrue = std::move(onTrue);
    t->onFalse = std::move(onFalse);
}

// Uses the reconnect slot for any single-button message, whatever its label says, with the same
// clear, show and store order as the two-button form.
void ShowOneButton(const std::string& content, const std::string& label, std::function<void()> callback) {
    Tips* t = Dialog();
    if (!t) return;
    for (auto& b : t->buttons)
        if (b) b->gameObject()->SetActive(false);
    Label(t->buttons[ConfirmTips::Reconnect].get(), label);
    t->onReconnect = nullptr;
    if (t->content) t->content->text = content;
    t->dialog->SetActive(true);
    t->onReconnect = std::move(callback);
}
}  // namespace

void ConfirmTips::ShowConfirm(const std::string& content, std::function<void()> onTrue, const std::string& trueKey,
                              const std::string& falseKey, std::function<void()> onFalse) {
    ShowTwoButtons(content, std::move(onTrue), LangModule::Text(trueKey), LangModule::Text(falseKey), std::move(onFalse));
}

void ConfirmTips::ShowConfirm(const std::string& content, std::function<void()> onTrue,
                              std::function<void()> onFalse) {
    // The type of these keys selects the overload that takes its labels from GameFrameWorkLang
    // instead of LangModule.
    ShowConfirm(content, std::move(onTrue), GameFrameWorkLangKey::True, GameFrameWorkLangKey::Fasle,
                std::move(onFalse));
}

void ConfirmTips::ShowConfirm(const std::string& content, std::function<void()> onTrue, GameFrameWorkLangKey trueKey,
                              GameFrameWorkLangKey falseKey, std::function<void()> onFalse) {
    ShowTwoButtons(content, std::move(onTrue), GameFrameWorkLang::Get(trueKey), GameFrameWorkLang::Get(falseKey),
                   std::move(onFalse));
}

void ConfirmTips::ShowConfirm(const std::string& content, GameFrameWorkLangKey labelKey,
                              std::function<void()> callback) {
    ShowOneButton(content, GameFrameWorkLang::Get(labelKey), std::move(callback));
}

void ConfirmTips::ShowConfirm(const std::string& content, const std::string& labelKey,
                              std::function<void()> callback) {
    ShowOneButton(content, LangModule::Text(labelKey), std::move(callback));
}

// Dismisses the dialog without running either answer, and does nothing when no dialog has been
// built.
void ConfirmTips::CloseConfirm() {
    Tips* t = TipsSlot().get();
    if (!t || !t->dialog) return;
    t->onTrue = nullptr;
    t->onFalse = nullptr;
    t->dialog->SetActive(false);
}

void ConfirmTips::ShowLoadingUI() {
    Tips& t = Shared();
    if (!t.overlay) {
        Engine::GameObject* go = Place(kOverlayTemplate);
        if (!go) return;
        t.overlay = go;
        go->transform()->setLocalScale(Engine::Vector3::one());
        if (auto* rt = dynamic_cast<Engine::RectTransform*>(go->transform())) {
            // Anchors at opposite corners with zero offsets stretch the overlay over its parent:
            // under a 1920 by 1080 node it measures 1920 by 1080.
            rt->anchorMin = {0, 0};
            rt->anchorMax = {1, 1};
            rt->setOffsetMin({0, 0});
            rt->setOffsetMax({0, 0});
        }
        go->SetActive(false);
    }
    t.overlay->SetActive(true);
}

// Shows are not counted, so one close hides the overlay however many times it was shown.
void ConfirmTips::CloseLoadingUI() {
    Tips* t = TipsSlot().get();
    if (t && t->overlay) t->overlay->SetActive(false);
}

// These accessors return null until the part they name has been built.
Engine::GameObject* ConfirmTips::DialogObject() { return TipsSlot() ? TipsSlot()->dialog.get() : nullptr; }
Engine::GameObject* ConfirmTips::OverlayObject() { return TipsSlot() ? TipsSlot()->overlay.get() : nullptr; }
Engine::Button* ConfirmTips::Button(Slot slot) { return TipsSlot() ? TipsSlot()->buttons[slot].get() : nullptr; }
Engine::Text* ConfirmTips::ContentText() { return TipsSlot() ? TipsSlot()->content.get() : nullptr; }
void ConfirmTips::ResetForTests() { TipsSlot().reset(); }

}  // namespace GameFramework
