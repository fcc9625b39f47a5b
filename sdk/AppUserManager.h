#pragma once
// The user facade of the SDK layer: one component on the SDK object. Its operations
// are plain forwards through the routing rule (AppUserForwards); of its own logic it
// carries the game's login procedure, the server-mode test, the review flow a
// repeated SDK start clears, and the share and login switches a version package
// closes.
#include "core/settings/AppSetting.h"
#include "data/login/ILoginProcedure.h"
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
};

}  // namespace GameFramework
