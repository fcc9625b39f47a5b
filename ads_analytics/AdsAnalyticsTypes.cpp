#include "ads_analytics/AdsAnalyticsTypes.h"

#include "ads_analytics/AdsManager.h"
#include "ads_analytics/IZelVideoBtn.h"
#include "ads_analytics/ReportManager.h"
#include "ads_analytics/VideoBtnManager.h"
#include "data/userdata/UserDataHooks.h"
#include "sdk/SdkReports.h"
#include "sdk/ZelSDKManager.h"
#include "serialization/files/FileErrors.h"

namespace GameFramework {

namespace {

// The ads facade's rows of the SDK's function table (closed while the facade does
// not exist), its video buttons' state, and the analytics reports the SDK facades send.
void InstallSdkFunctionRows() {
    const auto ads = [](auto f) {
        return [f] {
            const AdsManager* a = AdsManager::Instance();
            return a != nullptr && f(*a);
        };
    };
    ZelSDKManager::SetStateRule(SDKOpenFunction::AdsVideo, ads([](const AdsManager& a) { return a.IsCanShowVideo(); }));
    ZelSDKManager::SetStateRule(SDKOpenFunction::VideoIsReady, ads([](const AdsManager& a) { return a.isVideoReady(); }));
    ZelSDKManager::SetStateRule(SDKOpenFunction::DrawVideo,
                                ads([](const AdsManager& a) { return a.GetDrawVideoButtonStatusStatic() == 1; }));
    auto& hooks = ZelSDKManager::AdsAnalyticsHooks();
    hooks.showDrawVideo = [] {
        if (const AdsManager* a = AdsManager::Instance()) a->ShowDrawVideoStatic();
    };
    hooks.setVideoButtonState = [](Engine::Button& button, bool isReady) {
        if (auto* video = button.gameObject()->GetComponent<IZelVideoBtn>())
            video->SetButtonState(isReady ? BtnState::Active : BtnState::ActiveNotClick);
    };
    SdkReports::ReportOnlineConfigParams = [](const std::string& key, const std::string& result, const std::string& serial) {
        ReportManager::Instance().ReportOnlineConfigParams(key, result, serial);
    };
    SdkReports::ReportGetDType = [] { ReportManager::Instance().ReportGetDType(); };
}

}  // namespace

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
    InstallSdkFunctionRows();
}

void AdsAnalyticsTypes::ResetForTests() {
    // The report sink belongs to whoever installed it; nothing else is kept.
}

}  // namespace GameFramework
