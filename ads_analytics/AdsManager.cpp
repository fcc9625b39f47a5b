/*
 * Decides whether an ad may be shown, passes the request to the platform route and hands the
 * platform's answer back to the game. Interstitials pass one shared check, announce themselves by
 * message and may hold the game for a moment. A rewarded video runs as a coroutine that stores the
 * caller's callback and raises the look-video flag; the answer arrives later through OnMessage and
 * afterVideo, which lowers the flag and calls the stored callback. The static wrappers at the end
 * mostly add a log line to a routed call.
 */
#include "ads_analytics/AdsManager.h"

#include <exception>
#include <map>

#include "core/events/MsgDispatcher.h"
#include "core/log/CLog.h"
#include "core/settings/AppSetting.h"
#include "core/util/StringTools.h"
#include "data/userdata/GlobalData.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "sdk/SDKExtension.h"
#include "sdk/Util.h"
#include "sdk/ZelSDKManager.h"
#include "sdk/cache/CacheData.h"

namespace GameFramework {

namespace AdsManagerDetail {

std::string FlagText(VideFlag flag) { return std::to_string(static_cast<int32_t>(flag)); }

float UnscaledNow() { return static_cast<float>(Engine::Time::unscaledTime()); }

}  // namespace AdsManagerDetail

// ---- remove-ads state and the interstitial rule

int32_t AdsManager::GetRemoveAdsState_Override() {
    // Two sources are asked, the platform first and then the cached SDK record. A 1 from either is
    // enough; any other value counts as not removed.
    if (GetRemoveAdsState() == 1) {
        CLog::ReleaseLog("去广告标记1为1");
        return 1;
    }
    if (CacheDataUtility::SDKCacheData().RemoveAdsState == 1) {
        CLog::ReleaseLog("去广告标记2为1");
        return 1;
    }
    return 0;
}

bool AdsManager::CheckCanShowInterst() const {
    if (GetRemoveAdsState_Override() == 1) return false;
    // With FirstInterstTimes at 30, an app that has run 12 seconds is refused and one at exactly
    // 30 passes.
    const float running = static_cast<float>(SdkRoute::GetDurationTimeStatic());
    if (FirstInterstTimes <= running) return true;
    CLog::AdsLog(StringTools::Format("Ads:App运行时长为[{0}],设置的插屏第一次显示时间为[{1}] 是否显示插屏[{2}]", running,
                                     FirstInterstTimes, running >= FirstInterstTimes));
    return false;
}

// ---- banner and interstitials

void AdsManager::ShowBanner(int32_t position, bool filterHighMemorySDK) const {
    if (GetRemoveAdsState_Override() == 1) return;
    ShowBannerStatic(position, filterHighMemorySDK);
}

void AdsManager::HideBanner() const { HideBannerStatic(); }

void AdsManager::ShowInterst(bool pause) {
    if (!CheckCanShowInterst()) return;
    // Listeners hear of the interstitial before the platform is asked, so this message does not
    // prove that one opened; that answer comes through InterstPlayCallBack.
    MsgDispatcher::SendMessage("GF_ShowInterst");
    ShowInterstitialStatic(GameName);
    if (pause) StartCoroutine(PauseRoutine());
}

void AdsManager::ShowInterstNew(const std::string& placement, bool pause) {
    if (!CheckCanShowInterst()) return;
    MsgDispatcher::SendMessage("GF_ShowInterst");
    ShowInterstitialResult(GameName, placement, "0");
    if (pause && IsInterstitialReadyStatic(GameName, "0")) StartCoroutine(PauseRoutine());
}

void AdsManager::ShowTimerInterst(const std::string& placement, bool pause) {
    if (!CheckCanShowInterst()) return;
    MsgDispatcher::SendMessage("GF_ShowInterst");
    ShowInterstitialResult(GameName, placement, "1");
    if (pause && IsInterstitialReadyStatic(GameName, "1")) StartCoroutine(PauseRoutine());
}

bool AdsManager::IsCanShowInters(const std::string& type) const {
    return CheckCanShowInterst() && IsInterstitialReadyStatic(GameName, type);
}

Engine::Routine AdsManager::PauseRoutine() {
    if (Engine::EventSystem* current = Engine::EventSystem::current()) {
        // Kept in the member because the same object has to be turned on again after the wait,
        // when the current event system may no longer be this one.
        eventSystem = current->gameObject();
        eventSystem->SetActive(false);
    }
    Engine::Time::setTimeScale(0);
    // The wait must count real time: with the time scale at 0 a scaled wait would never end and
    // the game would stay frozen.
    co_await Engine::WaitForSecondsRealtime{0.5f};
    Engine::Time::setTimeScale(1);
    if (Engine::GameObject* go = eventSystem.get()) go->SetActive(true);
}

// ---- rewarded video

void AdsManager::ShowVide(VideFlag flag, VideoResult callback, int32_t id) {
    StartCoroutine(ShowVideRoutine(flag, std::move(callback), id));
}

// Goes in steps: refuse or accept, wait, announce, answer. The parameters are taken by value
// because the coroutine goes on after ShowVide has returned. A version package grants the reward
// without a video, and so does a non-release version with JumpVideo on.
Engine::Routine AdsManager::ShowVideRoutine(VideFlag flag, VideoResult callback, int32_t id) {
    const std::string flagText = AdsManagerDetail::FlagText(flag);
    try {
        // A refused request changes nothing: the reward stays with the caller who asked.
        if (AdsManagerDetail::UnscaledNow() < ShowVideoInterval) co_return;
        videoPlayAction = callback;
        // A request accepted at 100 s blocks others until 104 s: one at 102 s is dropped, one at
        // 104 s passes because the comparison is strict. The limit is set before the wait, so a
        // second request during that wait is refused too.
        ShowVideoInterval = AdsManagerDetail::UnscaledNow() + 4;
        co_await wait2;
        MsgDispatcher::SendMessage("GF_ShowAdsVideo");
        if (AppSetting::IsVersionPackage) {
            // No video plays here, so the block is lifted at once and the next request need not
            // wait out the 4 s.
            ShowVideoInterval = AdsManagerDetail::UnscaledNow();
            if (callback) callback(flagText, true);
            co_return;
        }
        if (GlobalData::IsReleaseVersion() || !GlobalData::JumpVideo()) {
            if (AppSetting::IsIgnoreSDK) {
                // No platform to answer: the caller hears back at once, the focus rule
                // is not held.
                GlobalData::SetIsLookVideo(false);
                if (callback) callback(flagText, false);
                co_return;
            }
            // Raised before the platform call, since afterVideo lowers it when the answer comes.
            // From here on the result travels through videoPlayAction, not through the local
            // callback.
            GlobalData::SetIsLookVideo(true);
            ShowVideoStatic(static_cast<int32_t>(flag), id);
            co_return;
        }
        if (callback) callback(flagText, true);
    } catch (const std::exception& e) {
        GlobalData::SetIsLookVideo(false);
        CLog::Error("Ads:激励视频请求异常：" + std::string(e.what()));
    } catch (...) {
        GlobalData::SetIsLookVideo(false);
        CLog::Error("Ads:激励视频请求异常");
    }
}

bool AdsManager::IsCanShowVideo() const { return AppSetting::IsVersionPackage || IsShowVideoStatic(); }

bool AdsManager::isVideoReady() const {
    if (AppSetting::IsVersionPackage) return true;
    // The outcome is ready when the platform has a video and either DesignMode is open or the
    // default-show switch is on. With both off, the platform's readiness is not even asked.
    const bool designMode = SDKExtension::IsOpen(SDKOpenFunction::DesignMode, false);
    const bool defaultShow = IsVideoDefaultShowStatic();
    if (defaultShow && !designMode) {
        CLog::Log("审核开，平台通知开启激励视频");
        return IsVideoReadyStatic();
    }
    if (designMode) return IsVideoReadyStatic();
    return false;
}

// ---- callbacks

bool AdsManager::OnMessage(const std::string& method, const std::string& arg) {
    using Callback = void (AdsManager::*)(const std::string&);
    static const std::map<std::string, Callback, std::less<>> callbacks = {
        {"showInterstitialResult", &AdsManager::showInterstitialResult},
        {"showInterstitialClose", &AdsManager::showInterstitialClose},
        {"afterVideo", &AdsManager::afterVideo},
        {"setVideoButtonStatus", &AdsManager::setVideoButtonStatus},
        {"requestGameOverBigAdsCallback", &AdsManager::requestGameOverBigAdsCallback},
    };
    // A new platform callback needs a row in the table above; a name without one returns false and
    // nothing runs.
    const auto it = callbacks.find(method);
    if (it == callbacks.end()) return false;
    (this->*(it->second))(arg);
    return true;
}

void AdsManager::showInterstitialResult(const std::string& data) {
    CLog::AdsLog("Ads:收到插屏打开结果回调：" + data);
    const CallbackData payload(data);
    // Here "1" means opened, whereas afterVideo takes "0" as success.
    InterstPlayCallBack.Invoke(payload.Text("result") == "1");
}

void AdsManager::showInterstitialClose(const std::string&) {
    CLog::AdsLog("Ads:收到插屏关闭回调");
    InterstCloseCallBack.Invoke();
}

void AdsManager::afterVideo(const std::string& data) {
    GlobalData::SetIsLookVideo(false);
    const CallbackData payload(data);
    const std::string flag = payload.Text("videoFlag");
    const std::string result = payload.Text("result");
    CLog::ReleaseLog("Ads:解析视频回调：videoFlag[" + flag + "] result[" + result + "] ");
    // With videoFlag "3" and result "0" the callback gets ("3", true). Any other result text is a
    // failure, and message and callback still go out, with false.
    const bool success = result == "0";
    if (success && IsOpenAdsRepory)
        if (ReportManager* report = ReportManager::Instance()) report->ReportVideo(flag);
    ObjectArray args{success};
    MsgDispatcher::SendMessage("GF_AdsPlayCallBack", &args);
    if (videoPlayAction) {
        const VideoResult action = videoPlayAction;  // the callback may ask for the next video
        action(flag, success);
    }
}

void AdsManager::setVideoButtonStatus(const std::string& data) {
    const CallbackData payload(data);
    const std::string status = payload.Text("status");
    Engine::Debug::Log("Ads:收到插件视频按钮状态：status[" + status + "]");
    if (!ZelSDKManager::HasInstance() || !ZelSDKManager::Instance()->IsInstance) return;
    const bool ready = status == "2";
    if (AppSetting::IsVersionPackage) return;
    // The same two switches as in isVideoReady: with both off, the buttons keep their state and no
    // message is sent.
    if (!SDKExtension::IsOpen(SDKOpenFunction::DesignMode, false) && !IsVideoDefaultShowStatic()) return;
    CLog::ReleaseLog("发送按钮状态到业务层：status[" + status + "]");
    ZelSDKManager::Instance()->ChangeVideoBtnState(ready);
    // The buttons were told only ready or not, so "1" and "3" are alike to them; listeners of this
    // message get the raw status text.
    ObjectArray args{status};
    MsgDispatcher::SendMessage("VideoButtonStatus", &args);
}

// ---- routed platform calls with their lines

bool AdsManager::ShowInterstitialResult(const std::string& game, const std::string& interName,
                                        const std::string& mtype) {
    const bool result = SdkRoute::ShowInterstitialResult(game, interName, mtype);
    CLog::AdsLog(StringTools::Format("调用代理层showInterstitialResult:game[{0}]interName[{1}]mtype[{2}] 结果为:[{3}]", game,
                                     interName, mtype, result));
    return result;
}

bool AdsManager::IsInterstitialReadyStatic(const std::string& game, const std::string& mtype) {
    const bool result = SdkRoute::IsInterstitialReadyStatic(game, mtype);
    CLog::AdsLog(
        StringTools::Format("调用代理层isInterstitialReadyStatic:game[{0}]mtype[{1}] 结果为:[{2}]", game, mtype, result));
    return result;
}

void AdsManager::ShowVideoStatic(int32_t flag, int32_t id) {
    if (ZelSDKManager::IsXYXNativeMode() && ZelSDKManager::CurrentOtherPlatformSdk())
        SdkRoute::ShowVideoStatic(flag, id);
    else
        SdkRoute::ShowVideoStatic(flag);
}

void AdsManager::RequestVideoStatic(int32_t flag) {
    CLog::AdsLog(StringTools::Format("调用代理层requestVideoStatic:flag[{0}]", flag));
    SdkRoute::RequestVideoStatic(flag);
}

bool AdsManager::IsCustomVideoReadyStatic(int32_t flag) {
    const bool result = SdkRoute::IsCustomVideoReadyStatic(flag);
    CLog::AdsLog(StringTools::Format("调用代理层isCustomVideoReadyStatic:flag[{0}] 结果为:[{1}]", flag, result));
    return result;
}

int32_t AdsManager::GetRemoveVideoAdsState() {
    const int32_t result = SdkRoute::GetRemoveVideoAdsState();
    CLog::AdsLog(StringTools::Format("调用代理层getRemoveVideoAdsState: 结果为:[{0}]", result));
    return result;
}

int32_t AdsManager::GetDrawVideoButtonStatusStatic() {
    const int32_t result = SdkRoute::GetDrawVideoButtonStatusStatic();
    CLog::AdsLog(StringTools::Format("调用代理层getDrawVideoButtonStatusStatic: 结果为:[{0}]", result));
    return result;
}

void AdsManager::ShowDrawVideoStatic() {
    CLog::AdsLog("调用代理层showDrawVideoStatic:");
    SdkRoute::ShowDrawVideoStatic();
}

}  // namespace GameFramework
