#pragma once
// A rewarded-video UI button (see VideoBtnBase.h for what it shares with the scene
// button). It binds itself to the SDK function AdsVideo at its first frame, so the
// function table shows it while rewarded video is open and sets its state when the
// platform's readiness changes; its click runs the button's own click listeners
// (among them the function's no-video tip) after BtnOnClick. An enabling within
// 0.5 s of scaled time of the last one only logs "激励视频多次激活，CD未好". Its play
// cool-down is shared by every UIVideoBtn; it asks for the video with its videoID.
#include <boost/describe.hpp>

#include "ads_analytics/VideoBtnBase.h"
#include "platform/UI.h"

namespace GameFramework {

class UIVideoBtn : public VideoBtnBase<UIVideoBtn, Engine::Button> {
public:
    // Before this time of the scaled clock a new enabling is ignored.
    float OnEnableWeekTime = 0;
    bool isDestroy = false;

    void OnEnable() override;
    void OnDestroy() override;
    void OnPointerClick(Engine::PointerEventData& data) override;

private:
    friend class VideoBtnBase<UIVideoBtn, Engine::Button>;
    // First frame of a shown row: bound to AdsVideo, state from the platform.
    void FollowPlatform();
};
BOOST_DESCRIBE_STRUCT(UIVideoBtn, (Engine::Button), (videoID, IsCanShowAdsVideo, AutoCallBtnShow))

}  // namespace GameFramework
