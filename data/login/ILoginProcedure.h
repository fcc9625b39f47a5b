#pragma once
// What the framework knows of a game's login procedure: the kind of the current
// account, whether the login was marked invalid, and whether a login is in
// progress (every save is suspended for the length of a login).
#include <cstdint>
#include <functional>
#include <string>

namespace GameFramework {

enum class AccountType : int32_t {
    TryGame = 1,
    OnlyLogin = 2,
    None = 10,
    Tourist = 11,
    Account = 12,
};

// The login user record (sdk/LoginUser.h).
struct LoginUserData;

class ILoginProcedure {
public:
    virtual ~ILoginProcedure() = default;

    // What the SDK layer tells the procedure. A game's procedure supplies Init and
    // loginCallback; the others do nothing in the base.
    // The login was refused by the game server (the second form with its code).
    virtual void LoginInvalid() {}
    // The player's account was ended on the platform.
    virtual void SdkLinginOutCallBack() {}
    virtual void LoginInvalid(int32_t code) { (void)code; }
    // The game's start of its procedure, with two texts of its own.
    virtual void Init(const std::string& first, const std::string& second) = 0;
    // A login result: its code and the platform's user information text.
    virtual void loginCallback(int32_t code, const std::string& userInfo) = 0;
    // A login-server result: 1 with the user record, otherwise the result without one.
    virtual void loginCallback3p0(int32_t result, const LoginUserData* user) {
        (void)result;
        (void)user;
    }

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
