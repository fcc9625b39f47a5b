#pragma once
// The ads facade: one component on the SDK object, recorded as Instance when it is
// created (none before). For now it carries the ad-report switch and the native
// ad's re-layout after a screen-size change.
#include "platform/GameObject.h"
#include "platform/Routine.h"

namespace GameFramework {

class AdsManager : public Engine::Behaviour {
public:
    static AdsManager* Instance();

    // Ad reports switched on; a repeated SDK start sets it false.
    bool IsOpenAdsRepory = true;
    // Re-lays out the native ad 0.2 s after a screen-size change.
    void NotifyScreenSizeChanged();
    // How many re-layouts have run.
    int relayouts = 0;

    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Routine RelayoutLater();
};

}  // namespace GameFramework
