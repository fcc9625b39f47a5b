#pragma once
// The ads facade: one component on the SDK object. For now it carries the
// ad-report switch and the native ad's re-layout after a screen-size change.
#include <cstdint>
#include <functional>
#include <string>

#include "ads_analytics/ReportManager.h"
#include "platform/Routine.h"
#include "sdk/SdkFacade.h"

namespace GameFramework {

class AdsManager : public SdkFacade<AdsManager> {
public:
    // The ads' game text: the mini-game name, a comma and the play mode's name.
    static inline std::string GameName;
    // Ad reports switched on; a repeated SDK start sets it false.
    bool IsOpenAdsRepory = true;
    // Re-lays out the native ad 0.2 s after a screen-size change.
    void NotifyScreenSizeChanged();
    // How many re-layouts have run.
    int relayouts = 0;

    // ---- rewarded and draw video, as the SDK's function table reads them
    // True in a version package, else the platform's rewarded-video switch.
    bool IsCanShowVideo() const;
    // True in a version package; else the platform's answer whether a rewarded video
    // is ready, asked unless the app is under store review with the platform's
    // default-show switch off (then false).
    bool isVideoReady() const;
    // The draw-video entry's status (1 = shown); logs the answer.
    int32_t GetDrawVideoButtonStatusStatic() const;
    void ShowDrawVideoStatic() const;

    // ---- banner and interstitial, as the game calls them (the advert rules and the
    // remove-ads state come with the rest of the ads facade)
    void ShowBanner(int32_t position, bool filterHighMemorySDK) const;
    void HideBanner() const;
    // An ordinary interstitial (type "0") at the placement; the pause flag is not
    // read yet. The platform's answer is logged.
    void ShowInterstNew(const std::string& placement, bool pause) const;

    // ---- rewarded video
    // The result of a rewarded video: the flag as its number's text, and success.
    using VideoResult = std::function<void(const std::string& flag, bool success)>;
    // Asks for a rewarded video; the result reaches the callback later.
    void ShowVide(VideFlag flag, VideoResult callback, int32_t id);

private:
    Engine::Routine RelayoutLater();
};

}  // namespace GameFramework
