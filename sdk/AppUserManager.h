#pragma once
// The user facade of the SDK layer: one component on the SDK object. Its operations
// are plain forwards through the routing rule (AppUserForwards); of its own logic it
// carries the game's login procedure, the server-mode test, the review flow a
// repeated SDK start clears, and the share and login switches a version package
// closes.
#include <memory>
#include <string>

#include "core/settings/AppSetting.h"
#include "data/login/ILoginProcedure.h"
#include "platform/GameObject.h"
#include "sdk/IAntiAddiction.h"
#include "sdk/SdkFacade.h"
#include "sdk/SdkForwards.h"

namespace GameFramework {

// The rewarded-review flow a game may set.
class IDriveEvaluateProcedure {
public:
    virtual ~IDriveEvaluateProcedure() = default;
    virtual void OnUserChoice(int32_t starNum) = 0;
};

class AppUserManager : public SdkFacade<AppUserManager>, public AppUserForwards {
public:
    // The game's login procedure, or none.
    ILoginProcedure* LoginProcedure = nullptr;
    // The rewarded-review flow (not owned), or none; a repeated SDK start clears it.
    IDriveEvaluateProcedure* driveEvaluate = nullptr;

    // True when the account is a tourist or a full account and the login is not
    // marked invalid.
    bool IsUseServer() const { return ILoginProcedure::IsUseServer(); }
    void SetDriveEvaluateProcedure(IDriveEvaluateProcedure* procedure) { driveEvaluate = procedure; }

    // False in a version package, else the platform's answer.
    bool IsShowShare_Override() const { return !AppSetting::IsVersionPackage && IsShowShare(); }
    bool ShowLogin_Override() const { return !AppSetting::IsVersionPackage && ShowLogin(); }

    // ---- health-advisory banner: made from the built-in "AntiAddiction" when the
    // facade is created and parked under the SDK object; none when that resource is
    // missing or carries no banner: the banner calls then do nothing (the first of
    // them writes one warning).
    Engine::Ref<Engine::GameObject> AntiAddictionPrefab;
    IAntiAddiction* antiAddiction = nullptr;
    // Unless the platform's public information page (version 2) replaces it: places
    // the banner under the UI node "UIMessage" over the UI root's rectangle, then
    // shows it.
    void ShowAntiAddiction(bool IsTop, float OffsetY, const std::string& ContentCorlor, const std::string& txtContent);
    // Unless the public information page replaces it: closes the banner.
    void CloseAntiAddiction();

    void Awake() override;

private:
    void CreateAntiAddiction();
    // Whether there is a banner; the first call that finds none warns.
    bool HasAntiAddiction();
    bool antiAddictionMissingTold_ = false;
    // Keeps the banner component's memory while the facade refers to it, so that a
    // call after its destruction finds it destroyed.
    std::shared_ptr<Engine::Object> antiAddictionKeep_;
};

}  // namespace GameFramework
