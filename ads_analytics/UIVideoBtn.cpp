/*
 * Lets an enabling through to the base step only outside a scaled-time window, and hands pointer
 * clicks to the base with their event data.
 */
#include "ads_analytics/UIVideoBtn.h"

#include "core/log/CLog.h"
#include "sdk/ZelSDKManager.h"

namespace GameFramework {

void UIVideoBtn::OnEnable() {
    const double now = Engine::Time::time();
    if (now < OnEnableWeekTime) {
        CLog::Log("激励视频多次激活，CD未好");
        return;
    }
    // Only an accepted enabling moves the limit: after one at 10.0, 10.3 is refused and 10.5
    // passes.
    OnEnableWeekTime = static_cast<float>(now + 0.5);
    Enabled();
}

void UIVideoBtn::OnDestroy() {
    isDestroy = true;
    VideoBtnBase::OnDestroy();
}

void UIVideoBtn::OnPointerClick(Engine::PointerEventData& data) { Click(&data); }

void UIVideoBtn::FollowPlatform() {
    SDKExtension::BindFunctionBtn(SDKOpenFunction::AdsVideo, std::vector<Engine::Button*>{this});
    ZelSDKManager::Instance()->CheckVideoIsReady();
}

}  // namespace GameFramework
