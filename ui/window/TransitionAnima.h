#pragma once
// A full-screen black fade overlay that lives across scene loads, with a canvas of
// its own built in code: Hide fades the screen to black and keeps it black, Show
// fades from black back to the picture. Fades take 0.5 s of real time.
#include <functional>

#include "platform/GameObject.h"
#include "platform/UI.h"

namespace GameFramework {

enum class TransitionAnimaType : int { None = 0, Show = 1, Hide = 2 };

class TransitionAnima : public Engine::Behaviour {
public:
    static constexpr float kFadeSeconds = 0.5f;
    static constexpr int kSortingOrder = 9999;

    // The overlay; built on first use.
    static TransitionAnima* I();
    // The last fade asked for.
    static TransitionAnimaType State() { return state_; }

    // From clear to black; when already hidden, the callback runs at once.
    void Hide(std::function<void()> done = nullptr);
    // From black to clear; when already shown, the callback runs at once.
    void Show(std::function<void()> done = nullptr);

    Engine::Image* image() const { return image_.get(); }
    Engine::GraphicRaycaster* raycaster() const { return raycaster_.get(); }

    static void ResetForTests();

private:
    static void CreateView();
    void PlayFade(bool show, std::function<void()> done);

    Engine::Ref<Engine::Image> image_;
    Engine::Ref<Engine::GraphicRaycaster> raycaster_;
    static inline Engine::Ref<TransitionAnima> instance_;
    static inline TransitionAnimaType state_ = TransitionAnimaType::None;
};

}  // namespace GameFramework
