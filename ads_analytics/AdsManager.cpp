#include "ads_analytics/AdsManager.h"

#include "core/log/CLog.h"
#include "core/settings/AppSetting.h"
#include "sdk/SDKExtension.h"
#include "sdk/SdkRoute.h"

namespace GameFramework {
void AdsManager::NotifyScreenSizeChanged() { StartCoroutine(RelayoutLater()); }

Engine::Routine AdsManager::RelayoutLater() {
    co_await Engine::WaitForSeconds{0.2f};
    ++relayouts;
    CLog::AdsLog("屏幕尺寸变化，重新布局原生广告");
}

bool AdsManager::IsCanShowVideo() const { return AppSetting::IsVersionPackage || SdkRoute::IsShowVideoStatic(); }

bool AdsManager::isVideoReady() const {
    if (AppSetting::IsVersionPackage) return true;
    if (SDKExtension::IsOpen(SDKOpenFunction::DesignMode, false) || SdkRoute::IsVideoDefaultShowStatic())
        return SdkRoute::IsVideoReadyStatic();
    return false;
}

int32_t AdsManager::GetDrawVideoButtonStatusStatic() const {
    const int32_t result = SdkRoute::GetDrawVideoButtonStatusStatic();
    CLog::AdsLog("调用代理层getDrawVideoButtonStatusStatic: 结果为:[" + std::to_string(result) + "]");
    return result;
}

void AdsManager::ShowDrawVideoStatic() const { SdkRoute::ShowDrawVideoStatic(); }

void AdsManager::ShowVide(VideFlag flag, VideoResult callback, int32_t) {
    if (callback) callback(std::to_string(static_cast<int32_t>(flag)), false);
}

void AdsManager::ShowBanner(int32_t position, bool filterHighMemorySDK) const {
    SdkRoute::ShowBannerStatic(position, filterHighMemorySDK);
}

void AdsManager::HideBanner() const { SdkRoute::HideBannerStatic(); }

void AdsManager::ShowInterstNew(const std::string& placement, bool) const {
    const bool shown = SdkRoute::ShowInterstitialResult(GameName, placement, std::string("0"));
    CLog::AdsLog(std::string("插屏请求[") + placement + "] 结果为:[" + (shown ? "True" : "False") + "]");
}

}  // namespace GameFramework
