#include "ui/input/InputManager.h"

namespace GameFramework {

InputManager& InputManager::Instance() {
    static InputManager& instance = *new InputManager();  // lives for the whole run
    return instance;
}

void InputManager::Shutdown() {
    // The listener lists arrive with the input listeners; there is nothing to clear yet.
}

}  // namespace GameFramework
