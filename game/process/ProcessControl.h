#pragma once
// The game's process control: the procedure row chosen at start from the channel
// tables, the banner advert and the rating prompt; the channel-table lookup; the
// front of the UI sounds; the front of the phone's vibration.
#include <cstdint>
#include <optional>

#include "core/settings/AppSetting.h"
#include "core/util/Singletons.h"
#include "data/models/IControl.h"
#include "game/config/ConfigRows.h"
#include "game/process/GameDefines.h"
#include "media/audio/AudioData.h"
#include "platform/GameObject.h"

namespace GameFramework::MineGame {

class ABProcessConst {
public:
    // The "ChannelProcedureConfig" row named by the column of the channel in the
    // "ChannelConfig" row of the platform; none when either row or the column is
    // missing.
    static std::optional<ChannelProcedureConfig> GetChannelProcedureConfig(int channel, EReleasePlatform platform);
};

class ProcessControl : public ControlBase<ProcessControl>, public IControl {
public:
    // The chosen procedure row.
    std::optional<ChannelProcedureConfig> procedureConfig;

    bool ActiveUpdate() const override { return activeUpdate_; }
    void SetActiveUpdate(bool active) override { activeUpdate_ = active; }
    void OnInit() override { activeUpdate_ = false; }
    void Updata(float, float) override {}
    void OnDispose() override;

    // Chooses the procedure row: by the app's channel on the release platform; row 1
    // for an iOS build under review and for a user who is not on the install
    // version (whose channel is reset to -1). A channel or platform without a row
    // also gives row 1, with an error line.
    void InitProcedure();
    // The rating prompt, without a close action.
    void ShowEvaluate();
    // The banner advert at position 1 with the filter on, and its hiding.
    void ShowBanner();
    void CloseBanner();

private:
    bool activeUpdate_ = false;
};

class AudioController : public ControlBase<AudioController>, public IControl {
public:
    bool AudioStatus = true;

    bool ActiveUpdate() const override { return activeUpdate_; }
    void SetActiveUpdate(bool active) override { activeUpdate_ = active; }
    void OnInit() override {}
    void Updata(float, float) override {}
    void OnDispose() override {}

    // Plays the one sound through the UI sound front end on a node of that type.
    void PlayUISound(int id, AudioCompositeType type = AudioCompositeType::Parallel);

private:
    bool activeUpdate_ = false;
};

class JumpSDKTools {
public:
    // Vibrates while the player's vibration setting is on.
    static void Vibrate(int64_t milliseconds, int level);
};

// A scene component without behaviour.
class GlobalDebug : public Engine::Cloneable<GlobalDebug> {};

}  // namespace GameFramework::MineGame
