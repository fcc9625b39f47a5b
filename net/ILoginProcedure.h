#pragma once
// What the framework knows of a game's login procedure: the kind of the current
// account, whether the login was marked invalid, and whether a login is in
// progress (every save is suspended for the length of a login).
#include <cstdint>

namespace GameFramework {

enum class AccountType : int32_t {
    TryGame = 1,
    OnlyLogin = 2,
    None = 10,
    Tourist = 11,
    Account = 12,
};

class ILoginProcedure {
public:
    virtual ~ILoginProcedure() = default;

    // The kind of the current login account; None at start.
    static inline AccountType accountType = AccountType::None;
    // The login was marked invalid.
    static inline bool IsLoginInvalid = false;

    bool IsLogining() const { return isLogining_; }
    // Stores the flag, then sets the data pool's global save switch to it.
    void SetIsLogining(bool logining);

private:
    bool isLogining_ = false;
};

}  // namespace GameFramework
