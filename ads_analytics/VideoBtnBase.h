#pragma once
// What the two rewarded-video buttons share: UIVideoBtn (a UI button) and
// ModelVideoBtn (a scene object under the pointer). Each takes its row of the
// video-button table by `videoID`, follows the platform's readiness through its
// state, guards against repeated clicks (a click cool-down of its own and a play
// cool-down shared by every button of its class), reports the video funnel, asks
// the ads facade for the video and hands click and result to the game through its
// two events.
//
// Moments, as the engine calls them:
//   creation     IsCanShowAdsVideo = the SDK function AdsVideo (cached); the row is
//                read, its label and parameters copied unless the game locked its
//                own (SetVideoBtnData); a Condition row hides the object.
//   first frame  with the function open and a row: a row other than Condition
//                binds to the platform's state (each class its own way); without
//                them the object is hidden.
//   enabling     with the function open and a row: the display report (when
//                AutoCallBtnShow) and, but for Condition rows, the delayed report
//                1 s of scaled time later; else the object is hidden.
//   every frame  ended cool-downs end (unscaled clock).
//   destruction  both events dropped.
// The delayed report makes the creation report (trackVideoStatic 1) and, when a
// video is ready (cached state), the readiness report (2); it is dropped when the
// button is disabled or destroyed before it is due. A video result of a destroyed
// button reaches nobody. Main thread only.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "ads_analytics/AdsManager.h"
#include "ads_analytics/IZelVideoBtn.h"
#include "ads_analytics/VideoBtnManager.h"
#include "platform/Button.h"
#include "platform/GameObject.h"
#include "platform/Routine.h"
#include "platform/Time.h"
#include "platform/UIEvent.h"
#include "sdk/SDKExtension.h"

namespace GameFramework {

// The buttons' event of one bool.
class VideoBtnEvent : public Engine::UIEvent<bool> {};

// What the video buttons ask of the audio folder: play a sound id as a parallel
// sound. Installed at start-up; empty, a click plays nothing.
struct VideoBtnAudio {
    static inline std::function<void(int32_t audioId)> PlayParallel;
};

// The funnel reports of the buttons, through the analytics facade (nothing while it
// does not exist).
namespace VideoBtnFunnel {
void TrackVideo(int type);
// The display report: unavailable, shown with a video ready, or shown without.
void Show(bool available, const std::string& label, const std::string& param1, const std::string& param2);
void Click(const std::string& label, const std::string& param1, const std::string& param2);
void Play(const std::string& label, const std::string& param1, const std::string& param2);
void Fail(const std::string& label, const std::string& param1, const std::string& param2);
// The success reports but the game's own: the JSON success event, the purpose's
// label event (key, mini-game name, 1) and, when the row has a report label, the
// per-game one (key "_" mini-game name, the row's label, 1). False when the row
// has no report label (the game's own report is due instead).
bool Success(const VideoBtnData& row, const std::string& label, const std::string& param1, const std::string& param2);
// The ads facade's readiness (false without it).
bool IsVideoReady();
// Asks the ads facade for the video; without it the result is a failure at once.
void ShowVide(VideFlag flag, AdsManager::VideoResult result, int32_t id);
// Seconds left of a cool-down, as the log lines print them.
std::string SecondsText(float seconds);
}  // namespace VideoBtnFunnel

template <class Derived, class Base>
class VideoBtnBase : public Engine::Cloneable<Derived, Base>, public IZelVideoBtn {
    static constexpr bool kUI = std::is_base_of_v<Engine::Button, Base>;

public:
    static constexpr float PLAYVIDEOCD = 5;
    static constexpr float CLICKBTNCD = 1;

    // Raised on every accepted click with whether the state is Active; made on the
    // first subscription.
    std::optional<VideoBtnEvent> BtnOnClick;
    // Raised with the video's success; made on the first subscription.
    std::optional<VideoBtnEvent> VideoPlayCallBack;
    BtnState btnstate = BtnState::Hide;
    int32_t videoID = 0;
    VideoBtnManager::Row videoBtnData;
    BtnReportState btnReportState = BtnReportState::None;
    bool IsCanShowAdsVideo = true;
    bool AutoCallBtnShow = true;
    std::string m_ReportLable;
    std::string m_Video_param1;
    std::string m_Video_param2;
    bool m_islockVideoData = false;
    // The play cool-down, one for the whole class (unscaled end time).
    static inline bool m_isPlayVideo = false;
    static inline float m_PlayVideoTimer = 0;
    // This button's click cool-down (unscaled end time).
    bool m_isClickVideo = false;
    float m_ClickVideoTimer = 0;

    // ---- IZelVideoBtn
    void SetButtonState(BtnState state) override {
        if constexpr (kUI) {
            if (!videoBtnData) return;
        }
        btnstate = state;
        switch (state) {
            case BtnState::Active:
                SetGay(false);
                if (btnReportState == BtnReportState::Create) ReadyReport();
                break;
            case BtnState::ActiveNotClick:
                SetGay(true);
                break;
            case BtnState::Hide:
                this->gameObject()->SetActive(false);
                break;
        }
    }
    void VideoBtnShow(bool available) override {
        VideoBtnFunnel::Show(available, m_ReportLable, m_Video_param1, m_Video_param2);
    }
    // Plays the row's click sound.
    virtual void PlayAudio() {
        if (!videoBtnData) return;
        if constexpr (kUI) {
            if (videoBtnData->AudioId == -1) return;
        }
        if (VideoBtnAudio::PlayParallel) VideoBtnAudio::PlayParallel(videoBtnData->AudioId);
    }
    // Greys the button (true) or restores it (false); nothing here.
    virtual void SetGay(bool) {}
    // A game's own success report, for rows without a report label; nothing here.
    virtual void CustomizeReport() {}

    // ---- the game's operations
    // For Condition rows: shows the button when a video is ready (true) and hides it
    // otherwise (false); other rows: true; without the function or a row: false.
    bool CheckCanShowVideo() {
        if constexpr (kUI) ReadRow();
        if (!IsCanShowAdsVideo || !videoBtnData) return false;
        if (videoBtnData->showType != BtnShowType::Condition) return true;
        CreateReport();
        const bool ready = SDKExtension::IsOpen(SDKOpenFunction::VideoIsReady, true);
        this->gameObject()->SetActive(ready);
        btnstate = ready ? BtnState::Active : BtnState::ActiveNotClick;
        if (!ready) return false;
        ReadyReport();
        return true;
    }
    // Switches the button to another row; the same id logs and changes nothing.
    void ResetVideoBtnData(int32_t id) {
        if (id == videoID) {
            CLog::Log("设置的ID与已有的ID是一样的=[" + std::to_string(id) + "]");
            return;
        }
        videoID = id;
        IsCanShowAdsVideo = SDKExtension::IsOpen(SDKOpenFunction::AdsVideo);
        if constexpr (kUI) {
            ReadRow();
        } else {
            videoBtnData = VideoBtnManager::GetVideoBtnData(videoID);
        }
        if (!videoBtnData || !IsCanShowAdsVideo) this->gameObject()->SetActive(false);
    }
    // The game's own label and parameters of the funnel reports, kept from now on.
    void SetVideoBtnData(const std::string& reportLabel, const std::string& param1, const std::string& param2) {
        m_ReportLable = reportLabel;
        m_Video_param1 = param1;
        m_Video_param2 = param2;
        m_islockVideoData = true;
    }
    void AddVideoBtnEvent(std::function<void(bool)> listener) {
        if (!BtnOnClick) BtnOnClick.emplace();
        BtnOnClick->AddListener(std::move(listener));
    }
    void AddVideoPlayCallBack(std::function<void(bool)> listener) {
        if (!VideoPlayCallBack) VideoPlayCallBack.emplace();
        VideoPlayCallBack->AddListener(std::move(listener));
    }
    void RemoveVideoBtnListeners() {
        if (BtnOnClick) BtnOnClick->RemoveAllListeners();
        if (VideoPlayCallBack) VideoPlayCallBack->RemoveAllListeners();
    }

    // Whether the class's play cool-down runs now.
    static bool PlayCoolDownRuns() { return m_isPlayVideo && Now() < m_PlayVideoTimer; }
    // The class's play cool-down ended (tests).
    static void ResetForTests() {
        m_isPlayVideo = false;
        m_PlayVideoTimer = 0;
    }

    // ---- engine moments
    void Awake() override {
        IsCanShowAdsVideo = SDKExtension::IsOpen(SDKOpenFunction::AdsVideo);
        ReadRow();
        if (videoBtnData && videoBtnData->showType == BtnShowType::Condition) this->gameObject()->SetActive(false);
    }
    void Start() override {
        if (!IsCanShowAdsVideo || !videoBtnData) {
            this->gameObject()->SetActive(false);
            return;
        }
        if (videoBtnData->showType != BtnShowType::Condition) static_cast<Derived*>(this)->FollowPlatform();
    }
    void Update() override {
        const float now = Now();
        if (m_isClickVideo && now >= m_ClickVideoTimer) m_isClickVideo = false;
        if (m_isPlayVideo && now >= m_PlayVideoTimer) m_isPlayVideo = false;
    }
    void OnDisable() override { ++disables_; }
    void OnDestroy() override {
        BtnOnClick.reset();
        VideoPlayCallBack.reset();
    }

protected:
    VideoBtnBase() = default;
    VideoBtnBase(const VideoBtnBase&) = default;

    static float Now() { return static_cast<float>(Engine::Time::unscaledTime()); }

    // The row of videoID; its label and parameters unless the game locked its own.
    void ReadRow() {
        videoBtnData = VideoBtnManager::GetVideoBtnData(videoID);
        if (!videoBtnData || m_islockVideoData) return;
        m_ReportLable = videoBtnData->ReportLable;
        m_Video_param1 = videoBtnData->Video_param1;
        m_Video_param2 = videoBtnData->Video_param2;
    }
    // Step 2 of an enabling (the UI button's enabling cool-down comes first).
    void Enabled() {
        if (!IsCanShowAdsVideo || !videoBtnData) {
            this->gameObject()->SetActive(false);
            return;
        }
        if (AutoCallBtnShow) VideoBtnShow(true);
        if (videoBtnData->showType != BtnShowType::Condition) this->StartCoroutine(DelayReport(1));
    }
    // An accepted pointer: sound, cool-downs, click report, the click event (and the
    // UI button's own click, with its event data), then the video when Active.
    void Click(Engine::PointerEventData* data) {
        if (!videoBtnData) return;
        PlayAudio();
        const float now = Now();
        if (PlayCoolDownRuns()) {
            CLog::Log("目前正处于视频播放CD中:" + VideoBtnFunnel::SecondsText(m_PlayVideoTimer - now));
            return;
        }
        if (m_isClickVideo && now < m_ClickVideoTimer) {
            CLog::Log("目前正处于视频点击CD中" + VideoBtnFunnel::SecondsText(m_ClickVideoTimer - now));
            return;
        }
        m_isClickVideo = true;
        m_ClickVideoTimer = now + CLICKBTNCD;
        VideoBtnFunnel::TrackVideo(3);
        VideoBtnFunnel::Click(m_ReportLable, m_Video_param1, m_Video_param2);
        const bool active = btnstate == BtnState::Active;
        if (BtnOnClick) BtnOnClick->Invoke(active);
        if constexpr (kUI) {
            if (data && !this->destroyed()) Base::OnPointerClick(*data);
        }
        if (!active || this->destroyed() || !videoBtnData) return;
        m_isPlayVideo = true;
        m_PlayVideoTimer = now + PLAYVIDEOCD;
        VideoBtnFunnel::Play(m_ReportLable, m_Video_param1, m_Video_param2);
        Engine::Ref<Derived> self(static_cast<Derived*>(this));
        VideoBtnFunnel::ShowVide(
            videoBtnData->VideFlag,
            [self](const std::string& flag, bool success) {
                if (Derived* button = self.get()) button->OnVideoResult(flag, success);
            },
            kUI ? videoID : 0);
    }
    void OnVideoResult(const std::string&, bool success) {
        if (videoBtnData && videoBtnData->showType == BtnShowType::MultipleShow) {
            btnReportState = BtnReportState::None;
            // Only on a button that takes part (the engine starts no routine on an
            // inactive object).
            if (this->isActiveAndEnabled()) this->StartCoroutine(DelayReport(1));
        }
        if (success) {
            if (videoBtnData && !VideoBtnFunnel::Success(*videoBtnData, m_ReportLable, m_Video_param1, m_Video_param2))
                CustomizeReport();
        } else {
            VideoBtnFunnel::Fail(m_ReportLable, m_Video_param1, m_Video_param2);
        }
        if (VideoPlayCallBack) VideoPlayCallBack->Invoke(success);
    }
    void CreateReport() {
        VideoBtnFunnel::TrackVideo(1);
        btnReportState = BtnReportState::Create;
    }
    void ReadyReport() {
        VideoBtnFunnel::TrackVideo(2);
        btnReportState = BtnReportState::Ready;
    }
    Engine::Routine DelayReport(float seconds) {
        const uint64_t disables = disables_;
        co_await Engine::WaitForSeconds{seconds};
        if (disables != disables_) co_return;  // disabled meanwhile: the engine drops it
        CreateReport();
        if (SDKExtension::IsOpen(SDKOpenFunction::VideoIsReady)) ReadyReport();
    }

private:
    uint64_t disables_ = 0;
};

}  // namespace GameFramework
