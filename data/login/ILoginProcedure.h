#pragma once
// What the framework knows of a game's login procedure: the kind of the current
// account, whether the login was marked invalid, and whether a login is in
// progress (every save is suspended for the length of a login).
#include <cstdint>
#include <functional>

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

    // The account is a tourist or a full account and the login is not marked
    // invalid: saved data also goes to the game server.
    static bool IsUseServer() { return static_cast<int32_t>(accountType) > 10 && !IsLoginInvalid; }

    // The game's current login procedure as the SDK user facade holds it; none
    // until the SDK folder installs the query.
    static inline std::function<ILoginProcedure*()> CurrentQuery;
    static ILoginProcedure* Current() { return CurrentQuery ? CurrentQuery() : nullptr; }

    bool IsLogining() const { return isLogining_; }
    // Stores the flag, then sets the data pool's global save switch to it.
    void SetIsLogining(bool logining);

private:
    bool isLogining_ = false;
};

}  // namespace GameFramework
