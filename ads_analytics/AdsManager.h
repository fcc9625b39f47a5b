#pragma once
// The ads facade: one component on the SDK object "ZelSDKManager", the single way
// in for banners, interstitials, rewarded videos and the native feed ad, and the
// receiver of the Android library's ad results (callbacks by name, one text each).
// Every platform call goes through the routing rule (SdkRoute): nothing with the SDK
// switched off, the mini-game SDK in the native mode, else the Android library.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ads_analytics/ReportManager.h"
#include "core/events/DelegateList.h"
#include "platform/GameObject.h"
#include "platform/Routine.h"
#include "platform/UI.h"
#include "sdk/SdkFacade.h"
#include "sdk/SdkRoute.h"

namespace GameFramework {

class AdsManager : public SdkFacade<AdsManager> {
public:
    // The result of a rewarded video: the flag as its number's text, and success.
    using VideoResult = std::function<void(const std::string& flag, bool success)>;
    // Red, green, blue.
    using AdsColor = std::vector<int32_t>;

    // The game text of every interstitial call: the mini-game name, a comma and the
    // play mode's name once a play mode has started.
    std::string GameName = "SDKTest";
    // The result callback of the latest rewarded-video request that was let through.
    VideoResult videoPlayAction;
    // When on, a rewarded video that played to the end is also reported as labels;
    // a repeated SDK start switches it off.
    bool IsOpenAdsRepory = false;
    // No interstitial before the app has run this many seconds.
    float FirstInterstTimes = 0;
    // Told whether an interstitial opened, and that one closed.
    DelegateList<void(bool)> InterstPlayCallBack;
    DelegateList<void()> InterstCloseCallBack;
    // The UI event system's object the pause routine switched off.
    Engine::Ref<Engine::GameObject> eventSystem;
    // Rewarded-video requests are refused while the unscaled clock is below this.
    float ShowVideoInterval = 0;
    // The real-time wait of every rewarded-video request.
    Engine::WaitForSecondsRealtime wait2{0.2f};
    // Feed-ad colours (zeros until SetInformationFlowUIColor).
    AdsColor TitleColor = AdsColor(3, 0);
    AdsColor ActionBackgroundColor = AdsColor(3, 0);
    AdsColor ActionColor = AdsColor(3, 0);
    // The feed ad's scene number in the first form, and its id.
    int32_t InformationFlowscene = 2;
    int32_t InformationFlowID = 99;
    // Whether the feed ad on screen was shown in the second form.
    bool isUseNewInfoFlow = false;
    // The widget id of the feed ad on screen; -1 when none.
    int32_t currInformationFlowId = -1;
    // The root of the feed ad shown last.
    Engine::Ref<Engine::RectTransform> LstInformationFlowRoot;

    // ---- requests of the game and the framework
    // The banner at the position unless the ads are removed.
    void ShowBanner(int32_t position, bool filterHighMemorySDK) const;
    void HideBanner() const;
    // Interstitials: the plain one, the ordinary one at a placement (type "0") and the
    // timed one (type "1"); with the pause flag the game is held for half a second
    // (the plain form always, the others only when the platform has one ready).
    void ShowInterst(bool pause);
    void ShowInterstNew(const std::string& placement, bool pause);
    void ShowTimerInterst(const std::string& placement, bool pause);
    // Whether an interstitial of the type may show now and the platform has one ready.
    bool IsCanShowInters(const std::string& type = "0") const;
    bool IsCanShowTimerInters() const { return IsCanShowInters("1"); }
    void SetFirstInterstTimes(float seconds) { FirstInterstTimes = seconds; }
    // Refuses while the ads are removed or the app has not run FirstInterstTimes yet.
    bool CheckCanShowInterst() const;

    // Asks for a rewarded video; returns at once, the result reaches the callback
    // later. A request within 4 s (unscaled) of the last accepted one is dropped
    // without a call back.
    void ShowVide(VideFlag flag, VideoResult callback, int32_t id);
    // Whether a rewarded video can be played now.
    bool isVideoReady() const;
    // True in a version package, else the platform's rewarded-video switch.
    bool IsCanShowVideo() const;
    // 1 when the ads are removed by the platform or in the game's SDK cache record.
    static int32_t GetRemoveAdsState_Override();
    static bool IsOpenRemoveAds_Override() { return GetRemoveAdsState_Override() == 1; }

    // ---- the native feed ad and the draw video
    void SetInformationFlowUIColor(int32_t titleR, int32_t titleG, int32_t titleB, int32_t actionBackgroundR,
                                   int32_t actionBackgroundG, int32_t actionBackgroundB, int32_t actionR,
                                   int32_t actionG, int32_t actionB);
    // The first form: the frame's parts found by path; the widget id or -1.
    int32_t ShowInformationFlow(Engine::RectTransform* root);
    // The second form: the parts as the root's outlets, in the given scene; the
    // widget id or -1.
    int32_t ShowInformationFlowNew(Engine::RectTransform* root, int32_t sceneId);
    // Takes the feed ad on screen away (any id of 0 or more).
    void RemoveInformationFlow(int32_t id);
    // Places the feed ad on screen anew, 0.2 s (scaled) later.
    void NotifyScreenSizeChanged();
    // The screen rectangle of a UI rectangle through the UI camera: left, top
    // (measured down from the top of the screen), width, height.
    static std::vector<int32_t> CalculationPlatformRect(Engine::RectTransform* rect);

    // ---- the Android library's callbacks, by name on "ZelSDKManager"
    bool OnMessage(const std::string& method, const std::string& arg) override;
    void showInterstitialResult(const std::string& data);
    void showInterstitialClose(const std::string& data);
    void afterVideo(const std::string& data);
    void setVideoButtonStatus(const std::string& data);
    void requestGameOverBigAdsCallback(const std::string& data);

    // ---- routed platform calls
    static void ShowBannerStatic(int32_t pos) { SdkRoute::ShowBannerStatic(pos); }
    static void ShowBannerStatic(int32_t pos, bool filterHighMemorySDK) {
        SdkRoute::ShowBannerStatic(pos, filterHighMemorySDK);
    }
    static void HideBannerStatic() { SdkRoute::HideBannerStatic(); }
    static void ShowInterstitialStatic(const std::string& game) { SdkRoute::ShowInterstitialStatic(game); }
    static bool ShowInterstitialResult(const std::string& game, const std::string& interName, const std::string& mtype);
    static bool IsInterstitialReadyStatic(const std::string& game, const std::string& mtype);
    static bool IsShowVideoStatic() { return SdkRoute::IsShowVideoStatic(); }
    static bool IsVideoReadyStatic() { return SdkRoute::IsVideoReadyStatic(); }
    static bool IsVideoDefaultShowStatic() { return SdkRoute::IsVideoDefaultShowStatic(); }
    // The Android library gets the flag alone, a mini-game SDK both.
    static void ShowVideoStatic(int32_t flag, int32_t id);
    static void RequestVideoStatic(int32_t flag);
    static bool IsCustomVideoReadyStatic(int32_t flag);
    static int32_t GetVideoStatus() { return SdkRoute::GetVideoStatus(); }
    static float GetBannerSizeScale(int32_t pos) { return SdkRoute::GetBannerSizeScale(pos); }
    static int32_t GetRemoveAdsState() { return SdkRoute::GetRemoveAdsState(); }
    static bool IsOpenRemoveAds() { return SdkRoute::IsOpenRemoveAds(); }
    static int32_t GetRemoveVideoAdsState();
    static void ShowIconAds() { SdkRoute::ShowIconAds(); }
    static int32_t GetAdsStatusStatic(int32_t scene, int32_t id) { return SdkRoute::GetAdsStatusStatic(scene, id); }
    static int32_t ShowAdsStatic(int32_t scene, int32_t id, const std::vector<int32_t>& rootRect,
                                 const std::vector<int32_t>& pictureRect, const std::vector<int32_t>& footerRect,
                                 const std::vector<int32_t>& titleColor, const std::vector<int32_t>& actionBackgroundColor,
                                 const std::vector<int32_t>& actionColor) {
        return SdkRoute::ShowAdsStatic(scene, id, rootRect, pictureRect, footerRect, titleColor, actionBackgroundColor,
                                       actionColor);
    }
    static void RemoveAdsWidgetStatic(int32_t index) { SdkRoute::RemoveAdsWidgetStatic(index); }
    static void SetAdsVisibleStatic(int32_t index, bool visible) { SdkRoute::SetAdsVisibleStatic(index, visible); }
    static void RequestGameOverBigAdsStatic() { SdkRoute::RequestGameOverBigAdsStatic(); }
    static bool DelayShowBigAdsStatic() { return SdkRoute::DelayShowBigAdsStatic(); }
    static int32_t GetDrawVideoButtonStatusStatic();
    static void ShowDrawVideoStatic();

private:
    Engine::Routine ShowVideRoutine(VideFlag flag, VideoResult callback, int32_t id);
    Engine::Routine PauseRoutine();
    Engine::Routine ReplaceInformationFlow();

    // How the feed ad on screen was last shown (the form is isUseNewInfoFlow).
    int32_t lastInformationFlowScene_ = 2;
};

}  // namespace GameFramework
