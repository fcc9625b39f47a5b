/*
 * Sends a pointer click to the base button, to TSonClick or nowhere, depending on the state.
 * TSonClick exists only between Awake and OnDestroy, so a click outside that span finds no event
 * to raise and is dropped.
 */
#include "ads_analytics/ZelVideoBtn.h"

#include "platform/Log.h"

namespace GameFramework {

void ZelVideoBtn::Awake() {
    if (!TSonClick) TSonClick.emplace();
}

void ZelVideoBtn::OnDestroy() {
    if (TSonClick) TSonClick->RemoveAllListeners();
    TSonClick.reset();
}

void ZelVideoBtn::OnPointerClick(Engine::PointerEventData& data) {
    switch (state) {
        case BtnState::Active:
            Button::OnPointerClick(data);
            break;
        case BtnState::ActiveNotClick:
            if (TSonClick) TSonClick->Invoke();
            break;
        case BtnState::Hide:
            break;
    }
}

void ZelVideoBtn::OnSubmit(Engine::BaseEventData& data) {
    Button::OnSubmit(data);
    Engine::Debug::Log("ZelVideoBtn+OnSubmit");
}

}  // namespace GameFramework
