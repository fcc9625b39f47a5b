#pragma once
// A rewarded-video button on a scene object (see VideoBtnBase.h for what it shares
// with the UI button): a pointer pressed and released over the object's collider is
// its click (the engine log line "点击OnMouseDown" first) while UseThisMousDwon is
// set. From its first frame it follows the platform through the message
// "VideoButtonStatus" ("0" Hide, "1" ActiveNotClick greyed, "2" Active). Its play
// cool-down is shared by every ModelVideoBtn, apart from the UI buttons'; it plays
// every AudioId (-1 included) and asks for the video with id 0.
#include <boost/describe.hpp>

#include "ads_analytics/VideoBtnBase.h"
#include "core/events/ObjectArray.h"

namespace GameFramework {

class ModelVideoBtn : public VideoBtnBase<ModelVideoBtn, Engine::Behaviour> {
public:
    // React to a pointer released over the object.
    bool UseThisMousDwon = true;

    void OnEnable() override { Enabled(); }
    void OnMouseUpAsButton() override;
    void OnDestroy() override;

private:
    friend class VideoBtnBase<ModelVideoBtn, Engine::Behaviour>;
    // First frame of a shown row: listens to the platform's status, state from the
    // platform's readiness (asked afresh).
    void FollowPlatform();
    void OnVideoButtonStatus(ObjectArray* args);
};
BOOST_DESCRIBE_STRUCT(ModelVideoBtn, (), (UseThisMousDwon, videoID, IsCanShowAdsVideo, AutoCallBtnShow))

}  // namespace GameFramework
