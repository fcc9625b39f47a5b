#pragma once
// The rating prompt as the SDK layer sees it: the prompt's visual styles, the style
// a variant text names, and the hook through which the user facade opens the prompt
// window (installed by the UI folder when it registers; without it the facade opens
// nothing).
#include <functional>
#include <string>
#include <string_view>

#include "sdk/android/AndroidClass.h"

namespace Engine {
class GameObject;
}

namespace GameFramework {

enum class EvaluateStyle : int {
    Close = 0,        // star view (the gate never opens the prompt with "0")
    old = 1,          // old three-button view
    new2Point4 = 2,   // star view, good from 4 stars
    new2Point5 = 3,   // star view, good from 5 stars
    new2Point51 = 4,  // ask-first view
    new3Point4 = 5,   // star view, good from 4 stars (the rewarded review's default)
    new3Point5 = 6,   // star view, good from 4 stars
    new2Point1 = 7,   // star view, good from 1 star
};

// "0", "1", "2.1", "2.4", "2.5" and "2.51" name their styles; every other text,
// the rewarded variants "3.4" and "3.5" and an empty text included, gives new2Point5.
inline EvaluateStyle EvaluateStyleOf(std::string_view variant) {
    using D = SdkDefine::EvaluateDefine;
    if (variant == D::EvaluateType0) return EvaluateStyle::Close;
    if (variant == D::EvaluateType1) return EvaluateStyle::old;
    if (variant == D::EvaluateType2p1) return EvaluateStyle::new2Point1;
    if (variant == D::EvaluateType2p4) return EvaluateStyle::new2Point4;
    if (variant == D::EvaluateType2p51) return EvaluateStyle::new2Point51;
    return EvaluateStyle::new2Point5;
}

struct EvaluateHooks {
    // Opens the prompt window: the variant text, the view instance the caller made
    // (its ownership passes to the window; none for the built-in view) and the
    // action run after the prompt is closed (may be empty).
    using ShowFn = std::function<void(const std::string& variant, Engine::GameObject* view, std::function<void()> closeAction)>;
    static inline ShowFn Show;
};

}  // namespace GameFramework
