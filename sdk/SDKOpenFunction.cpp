/*
 * Turns a function key into readable text with one switch, falling back to the key's number.
 */
#include "sdk/SDKOpenFunction.h"

namespace GameFramework {

std::string ToString(SDKOpenFunction function) {
    // There is no default label, so a compiler that checks enum switches can warn when a new
    // enumerator lacks its case here.
    switch (function) {
        case SDKOpenFunction::InstallVersion: return "InstallVersion";
        case SDKOpenFunction::FirstStartVer: return "FirstStartVer";
        case SDKOpenFunction::IsWifi: return "IsWifi";
        case SDKOpenFunction::isRootSystem: return "isRootSystem";
        case SDKOpenFunction::ShowMoreGameStatic: return "ShowMoreGameStatic";
        case SDKOpenFunction::AdsVideo: return "AdsVideo";
        case SDKOpenFunction::DesignMode: return "DesignMode";
        case SDKOpenFunction::ShowShare: return "ShowShare";
        case SDKOpenFunction::ShowLogin: return "ShowLogin";
        case SDKOpenFunction::ShowFeedback: return "ShowFeedback";
        case SDKOpenFunction::GDPRUser: return "GDPRUser";
        case SDKOpenFunction::ShowPolicy: return "ShowPolicy";
        case SDKOpenFunction::ShowUserProtocol: return "ShowUserProtocol";
        case SDKOpenFunction::ShowRealName: return "ShowRealName";
        case SDKOpenFunction::ShowContactInfo: return "ShowContactInfo";
        case SDKOpenFunction::VideoIsReady: return "VideoIsReady";
        case SDKOpenFunction::ShowEvaluate: return "ShowEvaluate";
        case SDKOpenFunction::ShowGameBanHao: return "ShowGameBanHao";
        case SDKOpenFunction::ShowOppoGameCenter: return "ShowOppoGameCenter";
        case SDKOpenFunction::DrawVideo: return "DrawVideo";
        case SDKOpenFunction::PrivacyRecall: return "PrivacyRecall";
    }
    // Reached by a value without an enumerator, which a cast from int can produce because the
    // enum's underlying type is int. The numbering has a gap after 17, so 18 gives "18" while 20
    // gives "ShowOppoGameCenter".
    return std::to_string(static_cast<int>(function));
}

}  // namespace GameFramework
