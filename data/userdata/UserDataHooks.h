#pragma once
// What the user store and the game-wide state ask of the folders above them. The
// analytics folder installs the two reports and the SDK folder the two queries
// when they register; a missing hook gives the default noted beside it.
#include <cstdint>
#include <functional>
#include <string>

namespace GameFramework {

struct UserDataHooks {
    // "vantor_save_userdata" after a save reached the file; nothing is sent without it.
    static inline std::function<void(const std::string& info)> ReportSaveUserData;
    // "login_userid_change" before the login id is written; nothing is sent without it.
    static inline std::function<void(const std::string& preUserId, const std::string& userId)> ReportLoginUserIDChange;
    // The platform reports a debug build; true without it.
    static inline std::function<bool()> IsDebugVer;
    // The platform's count of days since the app's first launch; 0 without it.
    static inline std::function<int32_t()> DaysByFirstLaunch;
    // Whether the rewarded-video function of the SDK is open (the cached state, no
    // refresh); false without it.
    static inline std::function<bool()> IsAdsVideoOpen;
};

}  // namespace GameFramework
