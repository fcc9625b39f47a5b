#pragma once
// A rewarded-video button: a component on the button's object that the SDK's
// function table sets to a state when the platform reports whether a video is ready,
// and the enumerations of the video buttons and their table rows.
#include <cstdint>

namespace GameFramework {

// Active: a click asks for a video; ActiveNotClick: a click is reported and passed
// to the game, but asks for no video; Hide: the button's object is deactivated.
enum class BtnState : int32_t { Hide = 0, ActiveNotClick = 1, Active = 2 };

// When a button shows. Condition: hidden when it is created and shown only when the
// game asks (CheckCanShowVideo) and a video is ready. SingleShow: shown; its
// availability report runs once each time it is enabled. MultipleShow: as
// SingleShow, and the availability report runs again 1 s after every video result.
enum class BtnShowType : int32_t { Condition = 0, SingleShow = 1, MultipleShow = 2 };

// How far the funnel reports of a button have gone: its creation, then its readiness.
enum class BtnReportState : int32_t { None = 0, Create = 1, Ready = 2 };

class IZelVideoBtn {
public:
    virtual ~IZelVideoBtn() = default;
    virtual void SetButtonState(BtnState state) = 0;
    // Reports the button's display: unavailable, shown with a video ready, or shown
    // without one.
    virtual void VideoBtnShow(bool available) = 0;
};

}  // namespace GameFramework
