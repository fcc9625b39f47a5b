#pragma once
// The adapter for a build that runs as a WeChat mini game: ads (banner,
// interstitial, rewarded video), analytics events, sharing, online parameters,
// toasts, login and account information go to a WXSdkHandler that such a build
// supplies. Nothing here creates the manager or a handler.
//
// Without a handler every operation does nothing and answers null (AdsIsReady:
// false, with the engine's warning "微信广告实例未初始化"). The adapter's own rule:
// an event reported once only is marked in the per-game SDK cache
// (CacheDataUtility) and never sent again while that cache file exists; it is
// marked also when no handler is set, so a handler set later never receives it.
// Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sdk/Util.h"  // Plugin: appId, version

namespace GameFramework {

enum class WXEnvVersion : int32_t { develop = 0, trial = 1, release = 2 };
enum class WxReportType : int32_t { Time = 0, Count = 1 };

struct Style {
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t height = 0;
};

struct WXCreateBannerAdParam {
    std::string adUnitId;
    int32_t adIntervals = 0;
    int32_t FixedHeight = 0;
    Style style;
};

struct WXCreateInterstitialAdParam {
    std::string adUnitId;
};

struct WXCreateRewardedVideoAdParam {
    std::string adUnitId;
    bool multiton = false;
};

struct MiniProgram {
    std::string appId;
    WXEnvVersion envVersion = WXEnvVersion::develop;
    std::string version;
};

struct WXAccountInfo {
    MiniProgram miniProgram;
    Plugin plugin;
};

// The video's end: (a text from the platform, whether the video was watched to the end).
using WXVideoCallBack = std::function<void(const std::string&, bool)>;
// The login's answer: (a code, a text), as the handler defines them.
using WXLoginCallBack = std::function<void(int32_t, const std::string&)>;

// What a WeChat build implements. The operations are declared in their fixed slot
// order; every one is abstract but Login, whose default does nothing. Answers that
// may be missing are null (an empty optional).
class WXSdkHandler {
public:
    virtual ~WXSdkHandler() = default;

    virtual void Update() = 0;
    virtual void CreateBanner(const std::vector<WXCreateBannerAdParam>& param) = 0;
    virtual void CreateInterstitial(const std::vector<WXCreateInterstitialAdParam>& param) = 0;
    virtual void CreateVideo(const std::vector<WXCreateRewardedVideoAdParam>& param) = 0;
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
    virtual void ShowInterstitial() = 0;
    virtual void ShowVideo(const WXVideoCallBack& CallBack) = 0;
    virtual bool AdsIsReady() = 0;
    virtual void ReportEventNow(const std::string& eventStr, const std::string& labelStr) = 0;
    virtual void ReportEventCount(const std::string& eventStr, const std::string& labelStr, WxReportType type) = 0;
    virtual void OnNewEvent(const std::string& eventId, const std::string& jsonProperties) = 0;
    virtual void ShareAppMessage(const std::string& title, const std::string& imgURL) = 0;
    virtual std::optional<std::string> GetOnlineConfigParams(const std::string& paramKey) = 0;
    virtual void ShowToast(const std::string& msg) = 0;
    virtual std::optional<WXAccountInfo> GetAccountInfoSync() = 0;
    virtual void Login(int32_t inOrOut, const WXLoginCallBack& LoginCallBack) {
        (void)inOrOut;
        (void)LoginCallBack;
    }
};

class WXSdkManager {
public:
    // Null until Init.
    std::shared_ptr<WXSdkHandler> adsHandler;

    // Sets (or replaces) the handler.
    void Init(std::shared_ptr<WXSdkHandler> handler);

    void CreateBanner(const std::vector<WXCreateBannerAdParam>& param);
    void CreateInterstitial(const std::vector<WXCreateInterstitialAdParam>& param);
    void CreateVideo(const std::vector<WXCreateRewardedVideoAdParam>& param);
    void ShowBanner();
    void HideBanner();
    void ShowInterstitial();
    void Update();
    void ShowVideo(const WXVideoCallBack& CallBack);
    // The handler's answer; false with the engine's warning "微信广告实例未初始化"
    // when there is none.
    bool AdsIsReady();
    void ReportEventNow(const std::string& eventStr, const std::string& labelStr);
    void ReportEventCount(const std::string& eventStr, const std::string& labelStr, WxReportType type);
    void OnNewEvent(const std::string& eventId, const std::string& jsonProperties);
    // Sends the event once for as long as the per-game SDK cache file exists.
    // Before that cache is loaded: the error "SDK未初始化完成", nothing sent or
    // marked. An id already marked: the SDK line "WX：单次上报事件[<id>]已经上报过".
    // Otherwise the handler (when set) gets OnNewEvent, then the id is marked and the
    // per-game cache saved at once.
    void OnNewEventOnlyOnce(const std::string& eventId, const std::string& jsonProperties);
    void ShareAppMessage(const std::string& title, const std::string& imgURL);
    std::optional<std::string> GetOnlineConfigParams(const std::string& paramKey);
    void ShowToast(const std::string& msg);
    std::optional<WXAccountInfo> GetAccountInfoSync();
    void Login(int32_t inOrOut, const WXLoginCallBack& LoginCallBack);
};

}  // namespace GameFramework
