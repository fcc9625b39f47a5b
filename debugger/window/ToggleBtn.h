#pragma once
// A plain button used as an on/off switch (the console, the quality page): its
// label (the button's child "Text") takes the skin's on or off colour by its state,
// and reads `format` with "{0}" replaced by SetText's value. Every toggle made is
// listed so that a new skin recolours them all. Main thread only.
#include <functional>
#include <string>
#include <vector>

#include "platform/Button.h"
#include "platform/Color.h"
#include "platform/UI.h"

namespace GameFramework {

class ToggleBtn {
public:
    ToggleBtn(Engine::Button* button, bool isOn, std::string format, std::function<void(bool)> onChange);
    ~ToggleBtn();
    ToggleBtn(const ToggleBtn&) = delete;
    ToggleBtn& operator=(const ToggleBtn&) = delete;

    // A change of state runs onChange; the label is recoloured in every case.
    void SetIsOn(bool value);
    void SetText(const std::string& value);
    // Stores the colours and recolours every toggle's label by its state.
    static void SetColor(const Engine::Color& on, const Engine::Color& off);

    bool isOn() const { return isOn_; }
    Engine::Button* btn() const { return btn_.get(); }
    Engine::Text* label() const { return label_.get(); }
    static const Engine::Color& onColor() { return onColor_; }
    static const Engine::Color& offColor() { return offColor_; }
    static const std::vector<ToggleBtn*>& allToggles() { return all_; }
    static void ResetForTests();

private:
    void OnClick() { SetIsOn(!isOn_); }
    void Colour();

    Engine::Ref<Engine::Button> btn_;
    Engine::Ref<Engine::Text> label_;
    bool isOn_ = false;
    std::function<void(bool)> onChange_;
    std::string format_;
    static inline Engine::Color onColor_{0, 0, 0, 0};
    static inline Engine::Color offColor_{0, 0, 0, 0};
    static inline std::vector<ToggleBtn*> all_;
};

}  // namespace GameFramework
