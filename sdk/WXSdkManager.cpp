/*
 * Passes each call to the one handler held in adsHandler and drops it when there is none; nothing
 * is queued for a handler that arrives later. An empty optional from GetOnlineConfigParams or
 * GetAccountInfoSync can therefore mean a missing handler as well as a missing answer.
 * OnNewEventOnlyOnce alone uses more state: it searches and extends OnceReportKeys in the SDK
 * cache, so that cache has to be loaded before the call.
 */
#include "sdk/WXSdkManager.h"

#include <algorithm>
#include <utility>

#include "core/log/CLog.h"
#include "platform/Log.h"
#include "sdk/cache/CacheData.h"

namespace GameFramework {

// Each forward holds the handler for the length of the call, so a handler that
// replaces itself through Init stays alive until its operation returns.

void WXSdkManager::Init(std::shared_ptr<WXSdkHandler> handler) { adsHandler = std::move(handler); }

void WXSdkManager::CreateBanner(const std::vector<WXCreateBannerAdParam>& param) {
    if (auto h = adsHandler) h->CreateBanner(param);
}

void WXSdkManager::CreateInterstitial(const std::vector<WXCreateInterstitialAdParam>& param) {
    if (auto h = adsHandler) h->CreateInterstitial(param);
}

void WXSdkManager::CreateVideo(const std::vector<WXCreateRewardedVideoAdParam>& param) {
    if (auto h = adsHandler) h->CreateVideo(param);
}

void WXSdkManager::ShowBanner() {
    if (auto h = adsHandler) h->ShowBanner();
}

void WXSdkManager::HideBanner() {
    if (auto h = adsHandler) h->HideBanner();
}

void WXSdkManager::ShowInterstitial() {
    if (auto h = adsHandler) h->ShowInterstitial();
}

void WXSdkManager::Update() {
    if (auto h = adsHandler) h->Update();
}

// Without a handler CallBack is never called, so a caller must not wait on it to go on.
void WXSdkManager::ShowVideo(const WXVideoCallBack& CallBack) {
    if (auto h = adsHandler) h->ShowVideo(CallBack);
}

bool WXSdkManager::AdsIsReady() {
    if (auto h = adsHandler) return h->AdsIsReady();
    // Written on every call made without a handler, so polling this before Init repeats the line
    // each time.
    Engine::Debug::LogWarning("微信广告实例未初始化");
    return false;
}

void WXSdkManager::ReportEventNow(const std::string& eventStr, const std::string& labelStr) {
    if (auto h = adsHandler) h->ReportEventNow(eventStr, labelStr);
}

void WXSdkManager::ReportEventCount(const std::string& eventStr, const std::string& labelStr, WxReportType type) {
    if (auto h = adsHandler) h->ReportEventCount(eventStr, labelStr, type);
}

void WXSdkManager::OnNewEvent(const std::string& eventId, const std::string& jsonProperties) {
    if (auto h = adsHandler) h->OnNewEvent(eventId, jsonProperties);
}

void WXSdkManager::OnNewEventOnlyOnce(const std::string& eventId, const std::string& jsonProperties) {
    // Marking before the load would let the next save overwrite the marks the file
    // holds.
    if (!CacheDataUtility::IsSDKCacheDataLoaded()) {
        CLog::Error("SDK未初始化完成");
        return;
    }
    std::vector<std::string>& reported = CacheDataUtility::SDKCacheData().OnceReportKeys;
    // Only the id is compared, exactly and with letter case: a second call with the same id and
    // other jsonProperties is dropped too.
    if (std::find(reported.begin(), reported.end(), eventId) != reported.end()) {
        CLog::SDKLog("WX：单次上报事件[" + eventId + "]已经上报过");
        return;
    }
    // The handler runs before the marking, so if it throws, the id stays unmarked and a later call
    // sends the event again.
    if (auto h = adsHandler) h->OnNewEvent(eventId, jsonProperties);
    // The handler may have reached the cache meanwhile: append to the record as it is now.
    CacheDataUtility::SDKCacheData().OnceReportKeys.push_back(eventId);
    // Saved for each new id rather than in batches, so the mark does not depend on some later
    // save.
    CacheDataUtility::SaveSDKCacheData();
}

void WXSdkManager::ShareAppMessage(const std::string& title, const std::string& imgURL) {
    if (auto h = adsHandler) h->ShareAppMessage(title, imgURL);
}

std::optional<std::string> WXSdkManager::GetOnlineConfigParams(const std::string& paramKey) {
    if (auto h = adsHandler) return h->GetOnlineConfigParams(paramKey);
    return std::nullopt;
}

void WXSdkManager::ShowToast(const std::string& msg) {
    if (auto h = adsHandler) h->ShowToast(msg);
}

std::optional<WXAccountInfo> WXSdkManager::GetAccountInfoSync() {
    if (auto h = adsHandler) return h->GetAccountInfoSync();
    return std::nullopt;
}

// LoginCallBack stays uncalled both without a handler and with one that keeps the base class's
// empty Login.
void WXSdkManager::Login(int32_t inOrOut, const WXLoginCallBack& LoginCallBack) {
    if (auto h = adsHandler) h->Login(inOrOut, LoginCallBack);
}

}  // namespace GameFramework
