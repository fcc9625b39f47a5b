/*
 * Connects the ads and analytics facades to the code that calls them through function slots. It
 * registers the video-button types by name, then fills the hook, report and state-rule slots of
 * the SDK manager, the framework, the user store and the file-error sink. Slots that need a facade
 * instance look it up when they are called, not when they are installed, so registration can run
 * before either facade exists; a call that finds none does nothing or answers false. The facades
 * are created later, by the two steps handed to ZelSDKManager.
 */
#include "ads_analytics/AdsAnalyticsTypes.h"

#include "ads_analytics/AdsManager.h"
#include "ads_analytics/IZelVideoBtn.h"
#include "ads_analytics/ModelVideoBtn.h"
#include "ads_analytics/ReportManager.h"
#include "ads_analytics/UIVideoBtn.h"
#include "ads_analytics/VideoBtnManager.h"
#include "ads_analytics/ZelVideoBtn.h"
#include "core/lifecycle/GameFrameWorkQorv.h"
#include "core/registry/GameFrameHooks.h"
#include "platform/Fields.h"
#include "platform/TypeRegistry.h"
#include "sdk/SdkRoute.h"
#include "data/userdata/UserDataHooks.h"
#include "sdk/SdkReports.h"
#include "sdk/ZelSDKManager.h"
#include "serialization/files/FileErrors.h"

namespace GameFramework {

namespace AdsVideoButtonTypes {

// The rewarded-video buttons, placed in windows and scenes by their full names.
void Register() {
    using Engine::TypeRegistry;
    TypeRegistry::Register<UIVideoBtn, Engine::Button, Engine::Selectable, Engine::Behaviour, Engine::Component,
                           Engine::Object>("GameFramework.UIVideoBtn");
    Engine::RegisterFields<UIVideoBtn>();
    // Unlike the other two, this type is registered without Button and Selectable: its base list
    // starts at Behaviour.
    TypeRegistry::Register<ModelVideoBtn, Engine::Behaviour, Engine::Component, Engine::Object>(
        "GameFramework.ModelVideoBtn");
    Engine::RegisterFields<ModelVideoBtn>();
    TypeRegistry::Register<ZelVideoBtn, Engine::Button, Engine::Selectable, Engine::Behaviour, Engine::Component,
                           Engine::Object>("GameFramework.ZelVideoBtn");
    Engine::RegisterFields<ZelVideoBtn>();
}

}  // namespace AdsVideoButtonTypes

namespace {

// The ads facade's rows of the SDK's function table (closed while the facade does
// not exist), its video buttons' state, and the analytics reports the SDK facades send.
void InstallSdkFunctionRows() {
    // Wraps a test on the facade into a rule without arguments. The instance is fetched on every
    // call, so a rule installed before the SDK start begins to answer as soon as the facade
    // exists.
    const auto ads = [](auto f) {
        return [f] {
            const AdsManager* a = AdsManager::Instance();
            return a != nullptr && f(*a);
        };
    };
    ZelSDKManager::SetStateRule(SDKOpenFunction::AdsVideo, ads([](const AdsManager& a) { return a.IsCanShowVideo(); }));
    ZelSDKManager::SetStateRule(SDKOpenFunction::VideoIsReady, ads([](const AdsManager& a) { return a.isVideoReady(); }));
    // Only status 1 opens the draw video; any other number from the platform keeps the row closed.
    ZelSDKManager::SetStateRule(SDKOpenFunction::DrawVideo,
                                ads([](const AdsManager& a) { return a.GetDrawVideoButtonStatusStatic() == 1; }));
    auto& hooks = ZelSDKManager::AdsAnalyticsHooks();
    hooks.showDrawVideo = [] {
        if (const AdsManager* a = AdsManager::Instance()) a->ShowDrawVideoStatic();
    };
    hooks.setVideoButtonState = [](Engine::Button& button, bool isReady) {
        // The component is looked up by its interface, so every button class that implements it is
        // served and a plain button is left alone.
        if (auto* video = button.gameObject()->GetComponent<IZelVideoBtn>())
            video->SetButtonState(isReady ? BtnState::Active : BtnState::ActiveNotClick);
    };
    SdkReports::ReportOnlineConfigParams = [](const std::string& key, const std::string& result, const std::string& serial) {
        if (ReportManager* report = ReportManager::Instance()) report->ReportOnlineConfigParams(key, result, serial);
    };
    SdkReports::ReportGetDType = [] {
        if (ReportManager* report = ReportManager::Instance()) report->ReportGetDType();
    };
    // Goes to a static method, so unlike its neighbours it is passed on even before the analytics
    // facade is added.
    SdkReports::ReportEventOnlyOnce = [](const std::string& eventId, const std::string& label) {
        ReportManager::OnEventOnlyOnce(eventId, label);
    };
    SdkReports::ReportEvent = [](const std::string& key, const std::string& label, int count) {
        if (ReportManager* report = ReportManager::Instance()) report->ReportEvent(key, label, count);
    };
}

}  // namespace

void RegisterAdsAnalyticsTypes() {
    AdsVideoButtonTypes::Register();
    // Hooks are assigned rather than appended, so a second registration puts the same functions in
    // place again and no report is doubled.
    GameFrameHooks::HideBanner = [] {
        if (AdsManager::Instance()) SdkRoute::HideBannerStatic();
    };
    GameFrameHooks::SetAdsGameName = [](const std::string& name) {
        if (AdsManager* ads = AdsManager::Instance()) ads->GameName = name;
    };
    GameFrameHooks::ReportGMLogOpen = [] {
        if (ReportManager* report = ReportManager::Instance()) report->ReportGMLogOpen();
    };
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
        // Stops afterVideo from sending ReportVideo; the message and the callback of a finished
        // video still go out.
        if (AdsManager* ads = AdsManager::Instance()) ads->IsOpenAdsRepory = false;
    };
    hooks.invalidateVideoBtnData = [] { VideoBtnManager::InvalidateVideoBtnData(); };
    hooks.notifyScreenSizeChanged = [] {
        if (AdsManager* ads = AdsManager::Instance()) ads->NotifyScreenSizeChanged();
    };
    InstallSdkFunctionRows();
}

void AdsAnalyticsTypes::ResetForTests() {
    ReportManager::ResetForTests();
    VideoBtnManager::ResetForTests();
    UIVideoBtn::ResetForTests();
    ModelVideoBtn::ResetForTests();
    // The reset leaves this flag on, so a test that wants net reports has to clear it afterwards.
    GameFrameWorkQorv::IsSkipNetReport = true;
}

}  // namespace GameFramework
