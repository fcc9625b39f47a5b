#pragma once
// A plain UI button with a three-state click and no table row: Active clicks as a
// button does (its click listeners), ActiveNotClick raises only TSonClick, Hide
// does nothing. A submit is the button's submit followed by the engine log line
// "ZelVideoBtn+OnSubmit".
#include <boost/describe.hpp>
#include <optional>

#include "ads_analytics/IZelVideoBtn.h"
#include "platform/Button.h"
#include "platform/UI.h"

namespace GameFramework {

class ZelVideoBtn : public Engine::Cloneable<ZelVideoBtn, Engine::Button> {
public:
    BtnState state = BtnState::Active;
    // The click of the ActiveNotClick state; made when the component is created,
    // dropped with its listeners when it is destroyed.
    std::optional<Engine::Button::ClickEvent> TSonClick;

    void SetButtonState(BtnState s) { state = s; }

    void Awake() override;
    void OnDestroy() override;
    void OnPointerClick(Engine::PointerEventData& data) override;
    void OnSubmit(Engine::BaseEventData& data) override;
};
BOOST_DESCRIBE_STRUCT(ZelVideoBtn, (Engine::Button), (state))

}  // namespace GameFramework
