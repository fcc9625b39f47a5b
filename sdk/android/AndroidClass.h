#pragma once
// The Android class handles of the SDK layer, the SDK layer's constants, and the
// empty iOS counterparts (there is no iOS path).
//
// Each handle is made once, on first use, from its class name, and kept for the
// run. While the class switch (ZelSDKManager::useCommonGameActHelper) is on, every
// property answers the one common handle of "com.common.game.GameActHelper"; with it
// off, each property answers the handle of its own class. The switch is read on
// every call. Main thread only (the first use has no lock).
#include <array>
#include <optional>

#include "platform/AndroidBridge.h"

namespace GameFramework {

// The class a call table row names for the time the switch is off.
enum class AndroidClassSlot : uint8_t {
    None,
    GameActHelper,
    BaseActivityHelper,
    UserAppHelper,
    AdsManagerTemplate,
    Cocos2dxAdsViewHelper,
    FeedAdsGameHelper,
    AdsManager,
    ShareHelper,
};

class AndroidClass {
public:
    static constexpr const char* kCommonClassName = "com.common.game.GameActHelper";

    static const Engine::AndroidObject& GameActHelper() { return Get(AndroidClassSlot::GameActHelper); }
    static const Engine::AndroidObject& BaseActivityHelper() { return Get(AndroidClassSlot::BaseActivityHelper); }
    static const Engine::AndroidObject& UserAppHelper() { return Get(AndroidClassSlot::UserAppHelper); }
    static const Engine::AndroidObject& AdsManagerTemplate() { return Get(AndroidClassSlot::AdsManagerTemplate); }
    static const Engine::AndroidObject& Cocos2dxAdsViewHelper() { return Get(AndroidClassSlot::Cocos2dxAdsViewHelper); }
    static const Engine::AndroidObject& FeedAdsGameHelper() { return Get(AndroidClassSlot::FeedAdsGameHelper); }
    static const Engine::AndroidObject& AdsManager() { return Get(AndroidClassSlot::AdsManager); }
    static const Engine::AndroidObject& ShareHelper() { return Get(AndroidClassSlot::ShareHelper); }

    // The handle a row's calls go through (the property of its slot); raises when
    // the class cannot be loaded, and then keeps no handle.
    static const Engine::AndroidObject& Get(AndroidClassSlot slot);
    // The Android class of a slot.
    static const char* ClassName(AndroidClassSlot slot);
    // Whether the slot's own handle, or the common one (None), has been made.
    static bool HasHandle(AndroidClassSlot slot);
    // Forgets every handle (tests).
    static void ResetForTests();

private:
    static const Engine::AndroidObject& GameCommonActHelper_javaClass();
    static inline std::optional<Engine::AndroidObject> m_GameCommonActHelper;
    static inline std::array<std::optional<Engine::AndroidObject>, 9> javaClasses_;
};

struct SdkDefine {
    static constexpr const char* AdsClassName = "com.varnok.ad.AdsManagerTemplate";
    static constexpr const char* ReportClassName = "com.varnok.common.BaseActivityHelper";
    // The online parameter that switches the tools facade's test-domain mode on.
    static constexpr const char* DParam = "NetDType";

    // The rating-prompt variants the online parameter "pingjia2020" names.
    struct EvaluateDefine {
        static constexpr const char* EvaluateType0 = "0";
        static constexpr const char* EvaluateType1 = "1";
        static constexpr const char* EvaluateType2p1 = "2.1";
        static constexpr const char* EvaluateType2p4 = "2.4";
        static constexpr const char* EvaluateType2p5 = "2.5";
        static constexpr const char* EvaluateType2p51 = "2.51";
        static constexpr const char* EvaluateType3p4 = "3.4";
        static constexpr const char* EvaluateType3p5 = "3.5";
    };
};

// No iOS path: the routing rule never reaches these.
class AdsIOS {};
class AppInfoIOS {};
class AppUserIOS {};
class ReportIOS {};
class SDKToolIOS {};

}  // namespace GameFramework
