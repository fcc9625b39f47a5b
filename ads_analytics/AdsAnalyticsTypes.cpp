#include "ads_analytics/AdsAnalyticsTypes.h"

#include "ads_analytics/AdsManager.h"
#include "ads_analytics/ReportManager.h"
#include "ads_analytics/VideoBtnManager.h"
#include "data/userdata/UserDataHooks.h"
#include "sdk/ZelSDKManager.h"
#include "serialization/files/FileErrors.h"

namespace GameFramework {

void RegisterAdsAnalyticsTypes() {
    FileErrors::SetClientErrorSink([](int32_t errorId, const std::string& message) {
        ReportManager::Instance().Reportclient_error(errorId, message);
    });
    UserDataHooks::ReportSaveUserData = [](const std::string& info) { ReportManager::Instance().ReportSaveUserData(info); };
    UserDataHooks::ReportLoginUserIDChange = [](const std::string& preUserId, const std::string& userId) {
        ReportManager::Instance().ReportLoginUserIDChange(preUserId, userId);
    };
    // The SDK start adds the ads facade first; a repeated start closes its reports.
    ZelSDKManager::SetFacadeStep(ZelSDKManager::Facade::AdsManager,
                                 [](ZelSDKManager& manager) { manager.AddSdkQorvComponent<AdsManager>(); });
    auto& hooks = ZelSDKManager::AdsAnalyticsHooks();
    hooks.repeatedInitSDK = [] {
        ReportManager::Instance().InitReportManager();
        if (AdsManager* ads = AdsManager::Instance()) ads->IsOpenAdsRepory = false;
    };
    hooks.invalidateVideoBtnData = [] { VideoBtnManager::InvalidateVideoBtnData(); };
    hooks.notifyScreenSizeChanged = [] {
        if (AdsManager* ads = AdsManager::Instance()) ads->NotifyScreenSizeChanged();
    };
}

void AdsAnalyticsTypes::ResetForTests() {
    // The report sink belongs to whoever installed it; nothing else is kept.
}

}  // namespace GameFramework
