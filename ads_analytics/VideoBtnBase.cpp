/*
 * Turns the steps of a rewarded-video button into analytics events and one ads request. The button
 * template calls Click, then Play and ShowVide when its state is Active, and the video's result
 * leads to Success or Fail. Facades are looked up on each call, so a missing one skips the report
 * or fails the request.
 */
#include "ads_analytics/VideoBtnBase.h"

#include "core/base/ObjectText.h"
#include "core/settings/AppSetting.h"

namespace GameFramework::VideoBtnFunnel {

void TrackVideo(int type) {
    if (ReportManager* report = ReportManager::Instance()) report->TrackVideo(type);
}

void Show(bool available, const std::string& label, const std::string& param1, const std::string& param2) {
    const bool ready = IsVideoReady();
    ReportManager* report = ReportManager::Instance();
    if (!report) return;
    // Availability is tested first, so an unavailable button counts as unable even while a video
    // is ready.
    if (!available)
        report->NewReportVideoUnable(label);
    else if (ready)
        report->NewReportVideoShow(label, param1, param2);
    else
        report->NewReportVideoNoAds(label);
}

void Click(const std::string& label, const std::string& param1, const std::string& param2) {
    if (ReportManager* report = ReportManager::Instance()) report->NewReportVideoClick(label, param1, param2);
}

void Play(const std::string& label, const std::string& param1, const std::string& param2) {
    if (ReportManager* report = ReportManager::Instance()) report->NewReportVideoPlay(label, param1, param2);
}

void Fail(const std::string& label, const std::string& param1, const std::string& param2) {
    if (ReportManager* report = ReportManager::Instance()) report->NewReportVideoFail(label, param1, param2);
}

// The result depends on the row alone, not on whether the facade exists; on false the button calls
// CustomizeReport.
bool Success(const VideoBtnData& row, const std::string& label, const std::string& param1, const std::string& param2) {
    ReportManager* report = ReportManager::Instance();
    if (report) report->NewReportVideoSuccess(label, param1, param2);
    std::string key;
    switch (row.VideFlag) {
        case VideFlag::Flag1: key = ReportDefine::Videoreward; break;
        case VideFlag::Flag2: key = ReportDefine::Videoalive; break;
        case VideFlag::Flag3: key = ReportDefine::VideoUnlock; break;
    }
    const std::string game = AppSetting::MineGameName();
    // With Flag2 and a mini game named abc, key is videoalive and this is videoalive_abc; a flag
    // outside the three cases leaves both empty.
    const std::string perGameKey = key.empty() ? std::string() : key + "_" + game;
    if (report) report->ReportEvent(key, game, 1);
    if (row.ReportLable.empty()) return false;
    if (report) report->ReportEvent(perGameKey, row.ReportLable, 1);
    return true;
}

bool IsVideoReady() {
    const AdsManager* ads = AdsManager::Instance();
    return ads && ads->isVideoReady();
}

void ShowVide(VideFlag flag, AdsManager::VideoResult result, int32_t id) {
    if (AdsManager* ads = AdsManager::Instance()) {
        ads->ShowVide(flag, std::move(result), id);
        return;
    }
    // Runs before ShowVide returns, so the caller sets its cool-down and sends its play report
    // beforehand. Flag2 arrives as the text 1 with false.
    if (result) result(std::to_string(static_cast<int32_t>(flag)), false);
}

std::string SecondsText(float seconds) { return ToText(seconds); }

}  // namespace GameFramework::VideoBtnFunnel
