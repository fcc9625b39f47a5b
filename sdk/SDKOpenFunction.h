#pragma once
// The SDK-dependent functions, keyed by fixed numbers; a value outside the list
// reads as closed.
#include <string>

namespace GameFramework {

enum class SDKOpenFunction : int {
    InstallVersion = 0,
    FirstStartVer = 1,
    IsWifi = 2,
    isRootSystem = 3,
    ShowMoreGameStatic = 4,
    AdsVideo = 5,
    DesignMode = 6,
    ShowShare = 7,
    ShowLogin = 8,
    ShowFeedback = 9,
    GDPRUser = 10,
    ShowPolicy = 11,
    ShowUserProtocol = 12,
    ShowRealName = 13,
    ShowContactInfo = 14,
    VideoIsReady = 15,
    ShowEvaluate = 16,
    ShowGameBanHao = 17,
    ShowOppoGameCenter = 20,
    DrawVideo = 21,
    PrivacyRecall = 22,
};

// The member's name; a value outside the list as its number.
std::string ToString(SDKOpenFunction function);

}  // namespace GameFramework
