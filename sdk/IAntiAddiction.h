#pragma once
// The health-advisory banner as the user facade drives it (the banner component
// itself lives with the UI). The operations in this order: place it, show it with
// its colour and text, close it for the rest of the process.
#include <string>

#include "platform/Math.h"

namespace Engine {
class Transform;
}

namespace GameFramework {

class IAntiAddiction {
public:
    virtual ~IAntiAddiction() = default;
    // Places the banner under parent over the screen rectangle UIrect: at the top
    // (OffsetY down from it) or at the bottom.
    virtual void InitAntiAddiction(Engine::Transform* parent, const Engine::Rect& UIrect, bool isTop, float OffsetY) = 0;
    // Shows the banner (once per process) in the HTML colour ContentCorlor (opaque
    // white when empty) with txtContent (the standard text when empty), scrolling.
    virtual void ShowAntiAddiction(const std::string& ContentCorlor, const std::string& txtContent) = 0;
    // Hides it for the rest of the process, once it was shown.
    virtual void CloseAntiAddiction() = 0;
};

}  // namespace GameFramework
