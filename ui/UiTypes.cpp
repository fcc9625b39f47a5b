#include "ui/UiTypes.h"

#include "core/registry/GameFrameEntry.h"
#include "core/util/Utils.h"
#include "ui/ClickIsOverUI.h"
#include "ui/input/InputManager.h"

namespace GameFramework {

void RegisterUiTypes() {
    Utils::PointerOverUIQuery = [](float x, float y) { return ClickIsOverUI::Instance().IsPointerOverUIObject(x, y); };
    GameFrameEntry::SetShutdownStep("InputManager", [] { InputManager::Instance().Shutdown(); });
}

void UiTypes::ResetForTests() { InputManager::ResetForTests(); }

}  // namespace GameFramework
