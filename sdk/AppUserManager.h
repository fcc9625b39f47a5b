#pragma once
// The user facade of the SDK layer: one component on the SDK object. Its operations
// are plain forwards through the routing rule (AppUserForwards); of its own logic it
// carries the game's login procedure, the server-mode test, the review flow a
// repeated SDK start clears, the share and login switches a version package
// closes, and the rating gate in front of the rating prompt.
#include <functional>
#include <memory>
#include <string>

#include "core/settings/AppSetting.h"
#include "core/settings/ResourceCollection.h"
#include "data/login/ILoginProcedure.h"
#include "platform/Routine.h"
#include "sdk/EvaluateHooks.h"
#include "sdk/SdkFacade.h"
#include "sdk/SdkForwards.h"

namespace GameFramework {

// The rewarded-review flow a game may set: the game's window shows the stars, the
// player's one choice sends a good rating to the store and, five seconds of real
// time later, grants the reward.
class IDriveEvaluateProcedure {
public:
    static constexpr float kRewardDelaySeconds = 5;

    EvaluateStyle evaluateStyle = EvaluateStyle::new3Point4;
    // The least star count that counts as a good rating.
    int32_t starThreshold = 4;
    // The player's choice was taken (one per procedure).
    bool hasChosen = false;

    IDriveEvaluateProcedure() = default;
    // The pending reward is bound to this very object, so a procedure is not copied.
    IDriveEvaluateProcedure(const IDriveEvaluateProcedure&) = delete;
    IDriveEvaluateProcedure& operator=(const IDriveEvaluateProcedure&) = delete;
    virtual ~IDriveEvaluateProcedure() = default;

    virtual void OpenDirveEvaluateUI() = 0;
    virtual void SendReward() = 0;
    virtual void CloseDirveEvaluateUI() = 0;

    // "3.4": new3Point4 with threshold 4; "3.5": new3Point5 with threshold 5; any
    // other text keeps both. Then opens the game's window.
    void OpenWithVariant(const std::string& variant);
    // The first choice only: reports "jilihaoping" with "<stars>X"; a good rating
    // opens the store rating and starts the reward's wait on the per-frame
    // dispatcher; then closes the window and stores the never-again flag (saved).
    virtual void OnUserChoice(int32_t stars);

protected:
    // Waits five seconds of real time, then sends the reward unless this procedure
    // is gone by then.
    Engine::Routine WaitAndSendReward();

private:
    std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);
};

class AppUserManager : public SdkFacade<AppUserManager>, public AppUserForwards {
public:
    // The game's login procedure, or none.
    ILoginProcedure* LoginProcedure = nullptr;
    // The rewarded-review flow (not owned), or none; a repeated SDK start clears it.
    IDriveEvaluateProcedure* driveEvaluate = nullptr;
    // App running seconds before the rating prompt may first show.
    float FirstEvaluateTimes = 0;

    // True when the account is a tourist or a full account and the login is not
    // marked invalid.
    bool IsUseServer() const { return ILoginProcedure::IsUseServer(); }
    void SetDriveEvaluateProcedure(IDriveEvaluateProcedure* procedure) { driveEvaluate = procedure; }

    void SetFirstEvaluateTimes(float seconds) { FirstEvaluateTimes = seconds; }
    // The rating prompt behind the rating gate, each false when the gate refuses.
    // With the view "Evaluate<group>" of the built-in resources (false with a warning
    // when there is none).
    bool ShowEvaluate_M(DomainGroup domainGroup, std::function<void()> CloseBackCall);
    // With the view of the settings asset "ResourceCollection", else the built-in one.
    bool ShowEvaluate_M(std::function<void()> CloseBackCall);
    // With an instance of the given view template (the built-in view when none).
    bool ShowEvaluate_M(Engine::GameObject* EvaluatePrefab, std::function<void()> CloseBackCall);

private:
    // The rating gate: false, with the refusal's line, while the prompt may not show.
    bool IsCanShowEvaluate() const;

public:
    // False in a version package, else the platform's answer.
    bool IsShowShare_Override() const { return !AppSetting::IsVersionPackage && IsShowShare(); }
    bool ShowLogin_Override() const { return !AppSetting::IsVersionPackage && ShowLogin(); }
};

}  // namespace GameFramework
