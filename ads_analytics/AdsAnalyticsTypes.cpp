#include "ads_analytics/AdsAnalyticsTypes.h"

#include "ads_analytics/AdsManager.h"
#include "ads_analytics/ReportManager.h"
#include "ads_analytics/VideoBtnManager.h"
#include "core/lifecycle/GameFrameWorkQorv.h"
#include "data/userdata/UserDataHooks.h"
#include "sdk/ZelSDKManager.h"
#include "serialization/files/FileErrors.h"

namespace GameFramework {

void RegisterAdsAnalyticsTypes() {
    // Reports go out once the SDK start has added the analytics facade.
    FileErrors::SetClientErrorSink([](int32_t errorId, const std::string& message) {
        if (ReportManager* report = ReportManager::Instance()) report->Reportclient_error(errorId, message);
    });
    UserDataHooks::ReportSaveUserData = [](const std::string& info) {
        if (ReportManager* report = ReportManager::Instance()) report->ReportSaveUserData(info);
    };
    UserDataHooks::ReportLoginUserIDChange = [](const std::string& preUserId, const std::string& userId) {
        if (ReportManager* report = ReportManager::Instance()) report->ReportLoginUserIDChange(preUserId, userId);
    };
    // The SDK start adds the ads facade first, the analytics facade after it; a
    // repeated start closes the ads reports.
    ZelSDKManager::SetFacadeStep(ZelSDKManager::Facade::AdsManager,
                                 [](ZelSDKManager& manager) { manager.AddSdkQorvComponent<AdsManager>(); });
    ZelSDKManager::SetFacadeStep(ZelSDKManager::Facade::ReportManager,
                                 [](ZelSDKManager& manager) { manager.AddSdkQorvComponent<ReportManager>(); });
    auto& hooks = ZelSDKManager::AdsAnalyticsHooks();
    hooks.repeatedInitSDK = [] {
        if (ReportManager* report = ReportManager::Instance()) report->InitReportManager();
        if (AdsManager* ads = AdsManager::Instance()) ads->IsOpenAdsRepory = false;
    };
    hooks.invalidateVideoBtnData = [] { VideoBtnManager::InvalidateVideoBtnData(); };
    hooks.notifyScreenSizeChanged = [] {
        if (AdsManager* ads = AdsManager::Instance()) ads->NotifyScreenSizeChanged();
    };
}

void AdsAnalyticsTypes::ResetForTests() {
    ReportManager::ResetForTests();
    AdsManager::GameName.clear();
    GameFrameWorkQorv::IsSkipNetReport = true;
}

}  // namespace GameFramework
