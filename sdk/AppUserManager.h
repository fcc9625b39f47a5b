#pragma once
// The user facade of the SDK layer: the current login procedure and whether saved
// data also goes to the game server.
#include "core/base/InstanceSlot.h"
#include "data/login/ILoginProcedure.h"

namespace GameFramework {

class AppUserManager {
public:
    static AppUserManager& Instance() { return InstanceSlot<AppUserManager>::Get(); }
    // Drops the instance with its login procedure (tests).
    static void ResetForTests() { InstanceSlot<AppUserManager>::ResetForTests(); }

    // The current login procedure, or none.
    ILoginProcedure* LoginProcedure = nullptr;

    // True when the account is a tourist or a full account and the login is not
    // marked invalid.
    bool IsUseServer() const { return ILoginProcedure::IsUseServer(); }

private:
    friend class InstanceSlot<AppUserManager>;
    AppUserManager() = default;
};

}  // namespace GameFramework
