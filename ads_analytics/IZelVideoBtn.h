#pragma once
// A rewarded-video button: a component on the button's object that the SDK's
// function table sets to a state when the platform reports whether a video is ready.
namespace GameFramework {

enum class BtnState : int { Hide = 0, ActiveNotClick = 1, Active = 2 };

class IZelVideoBtn {
public:
    virtual ~IZelVideoBtn() = default;
    virtual void SetButtonState(BtnState state) = 0;
};

}  // namespace GameFramework
