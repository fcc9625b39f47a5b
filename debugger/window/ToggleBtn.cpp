/*
 * Keeps a button's label in step with an on/off state and reports changes of that state. Clicks
 * and outside calls both go through SetIsOn, which stores the state, runs the action and then
 * recolours. The colours are shared by all toggles; the constructor enters a toggle in the static
 * list and the destructor removes it, so SetColor reaches exactly the live ones.
 */
#include "debugger/window/ToggleBtn.h"

#include <algorithm>
#include <memory>

#include "platform/GameObject.h"

namespace GameFramework {

ToggleBtn::ToggleBtn(Engine::Button* button, bool isOn, std::string format, std::function<void(bool)> onChange)
    : btn_(button), format_(std::move(format)) {
    all_.push_back(this);
    if (button)
        if (Engine::Transform* t = button->transform()->Find("Text")) label_ = t->gameObject()->GetComponent<Engine::Text>();
    isOn_ = !isOn;  // SetIsOn sees a change; no action is set yet
    SetIsOn(isOn);
    SetText("");
    onChange_ = std::move(onChange);
    if (button) {
        // The listener outlives neither the toggle nor the button: it checks that
        // the toggle is still listed.
        button->onClick.AddListener([this] {
            if (std::find(all_.begin(), all_.end(), this) != all_.end()) OnClick();
        });
    }
}

ToggleBtn::~ToggleBtn() { all_.erase(std::remove(all_.begin(), all_.end(), this), all_.end()); }

void ToggleBtn::SetIsOn(bool value) {
    if (value != isOn_) {
        isOn_ = value;
        // The new state is stored first, so an action that reads isOn() sees it. The toggle must
        // outlive the action, as Colour() still runs on it afterwards.
        if (onChange_) onChange_(value);
    }
    Colour();
}

void ToggleBtn::SetText(const std::string& value) {
    Engine::Text* text = label_.get();
    if (!text || format_.empty()) return;
    std::string out = format_;
    // The search resumes behind the inserted value, so a value that itself holds "{0}" is not
    // expanded again and the loop ends.
    for (size_t at = out.find("{0}"); at != std::string::npos; at = out.find("{0}", at + value.size()))
        out.replace(at, 3, value);
    text->text = out;
    text->SetVerticesDirty();
}

void ToggleBtn::Colour() {
    if (Engine::Text* text = label_.get()) {
        text->color = isOn_ ? onColor_ : offColor_;
        text->SetVerticesDirty();
    }
}

void ToggleBtn::SetColor(const Engine::Color& on, const Engine::Color& off) {
    onColor_ = on;
    offColor_ = off;
    for (ToggleBtn* t : all_) t->Colour();
}

void ToggleBtn::ResetForTests() {
    onColor_ = offColor_ = Engine::Color{0, 0, 0, 0};
}

}  // namespace GameFramework
