#pragma once
// What the user facade needs of the UI to place the health-advisory banner; the UI
// folder installs both when it registers. Without them the banner stays under the
// SDK object over an empty rectangle.
#include <functional>

#include "platform/Math.h"

namespace Engine {
class Transform;
}

namespace GameFramework {

struct BannerHooks {
    // The UI layer node "UIMessage"; null when there is no UI module.
    static inline std::function<Engine::Transform*()> MessageNode;
    // The rectangle of the UI root; empty when there is none.
    static inline std::function<Engine::Rect()> UIRootRect;
};

}  // namespace GameFramework
