#pragma once
// The user facade of the SDK layer: the current login procedure and whether saved
// data also goes to the game server.
#include "net/ILoginProcedure.h"

namespace GameFramework {

class AppUserManager {
public:
    static AppUserManager* Instance();

    // The current login procedure, or none.
    ILoginProcedure* LoginProcedure = nullptr;

    // True when the account is a tourist or a full account and the login is not
    // marked invalid.
    bool IsUseServer() const {
        return static_cast<int32_t>(ILoginProcedure::accountType) > 10 && !ILoginProcedure::IsLoginInvalid;
    }

private:
    AppUserManager() = default;
};

}  // namespace GameFramework
