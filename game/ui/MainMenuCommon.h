#pragma once
// What the game's windows share: the click sound, showing and hiding an outlet's
// object, and looking up an outlet's component.
#include <string>

#include "game/process/GameDefines.h"
#include "game/process/ProcessControl.h"
#include "platform/GameObject.h"
#include "ui/window/BaseUI.h"

namespace GameFramework::MineGame::MainMenu {

// The button click sound on the UI sound node of type Parallel.
inline void PlayClickSound() { AudioController::I()->PlayUISound(AudioDefine::ClickId, AudioCompositeType::Parallel); }

// Shows or hides the object (its active flag); nothing when it is gone.
inline void SetShown(Engine::GameObject* go, bool shown) {
    if (go) go->SetActive(shown);
}
template <class T>
void SetShown(const Engine::Ref<T>& component, bool shown) {
    if (T* c = component.get()) c->gameObject()->SetActive(shown);
}
inline void SetShown(const Engine::Ref<Engine::GameObject>& go, bool shown) { SetShown(go.get(), shown); }

// The outlet's component of type T; none (the window's error line when the outlet
// is missing) when the outlet or its component is missing.
template <class T>
Engine::Ref<T> Outlet(const UIObject& ui, const std::string& name) {
    return Engine::Ref<T>(ui.Get<T>(name));
}

}  // namespace GameFramework::MineGame::MainMenu
