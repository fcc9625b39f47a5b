#include "ui/ClickIsOverUI.h"

#include "platform/UI.h"

namespace GameFramework {

ClickIsOverUI& ClickIsOverUI::Instance() {
    static ClickIsOverUI& instance = *new ClickIsOverUI();
    return instance;
}

bool ClickIsOverUI::IsPointerOverUIObject(float x, float y) const {
    // With no current event system there is nothing to ask: the answer is true.
    if (!Engine::EventSystem::current()) return true;
    return !Engine::RaycastGraphics({x, y}).empty();
}

}  // namespace GameFramework
