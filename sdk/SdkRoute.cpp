/*
 * Generates one routing function per row of the call table. The macro wraps the arguments in two
 * lambdas, one for the ISDK and one for Android, and Route runs one of them or answers a default,
 * depending on the row's Variant and the current mode.
 */
#include "sdk/SdkRoute.h"

#include <string_view>

#include "core/settings/AppSetting.h"
#include "sdk/ISDK.h"
#include "sdk/ZelSDKManager.h"
#include "sdk/android/AndroidCalls.h"

namespace GameFramework {
namespace {

enum class Variant { Full, MiniGameOnly, OtherSdkOnly };

constexpr Variant VariantOf(std::string_view family, bool hasAndroid) {
    if (family == "Other") return Variant::OtherSdkOnly;
    return hasAndroid ? Variant::Full : Variant::MiniGameOnly;
}

// The rule, once for every operation.
template <class R, class ViaSdk, class ViaAndroid>
R Route(Variant variant, ViaSdk&& viaSdk, ViaAndroid&& viaAndroid) {
    // Has to come before the checks below, because these operations reach the SDK even when
    // IsIgnoreSDK is set.
    if (variant == Variant::OtherSdkOnly) {
        if (ISDK* sdk = ZelSDKManager::CurrentOtherPlatformSdk()) return viaSdk(*sdk);
        return R();
    }
    if (AppSetting::IsIgnoreSDK) return R();
    // Native mode with no SDK set falls through to Android, or to the default for MiniGameOnly.
    if (ZelSDKManager::IsXYXNativeMode())
        if (ISDK* sdk = ZelSDKManager::Instance()->otherPlatformSdk) return viaSdk(*sdk);
    if (variant == Variant::MiniGameOnly) return R();
    return viaAndroid();
}

}  // namespace

#define GF_ROUTE_ANDROID_1(Family, Operation, Result, Params) \
    [&]() -> GF_SDK_RESULT(Result) { return Family##Android::Operation(GF_SDK_ARGS(Params)); }
// Fills the Android slot for rows without an Android method, so that no Android call is named for
// them; Route returns before it would run.
#define GF_ROUTE_ANDROID_0(Family, Operation, Result, Params) \
    []() -> GF_SDK_RESULT(Result) { return GF_SDK_RESULT(Result)(); }
#define GF_ANDROID_CALL(Family, Operation, Method, Result, Class, Log, Line, Default, Params)                   \
    GF_SDK_RESULT(Result) SdkRoute::Operation(GF_SDK_PARAMS(Params)) {                                         \
        return Route<GF_SDK_RESULT(Result)>(                                                                   \
            VariantOf(#Family, GF_SDK_HAS_ANDROID(Class)),                                                     \
            [&](ISDK& sdk) -> GF_SDK_RESULT(Result) { return sdk.Operation(GF_SDK_ARGS(Params)); },            \
            BOOST_PP_CAT(GF_ROUTE_ANDROID_, GF_SDK_HAS_ANDROID(Class))(Family, Operation, Result, Params));      \
    }
#include "platform/AndroidCalls.def"
#undef GF_ANDROID_CALL

}  // namespace GameFramework
