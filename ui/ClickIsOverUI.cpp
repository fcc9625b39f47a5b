#include "ui/ClickIsOverUI.h"

namespace GameFramework {

ClickIsOverUI& ClickIsOverUI::Instance() {
    static ClickIsOverUI& instance = *new ClickIsOverUI();
    return instance;
}

bool ClickIsOverUI::IsPointerOverUIObject(float x, float y) const {
    (void)x;
    (void)y;
    // The engine stand-in has no UI event system yet: with no current event system
    // the answer is true.
    return true;
}

}  // namespace GameFramework
