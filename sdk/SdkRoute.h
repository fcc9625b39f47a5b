#pragma once
// The routing rule every SDK facade operation calls, one entry per operation of the
// call table, with the operation's name, arguments and result:
//  1. the SDK switched off (AppSetting::IsIgnoreSDK): nothing is called, the default
//     (nothing, false, 0, no text) is answered;
//  2. a mini-game native build (ZelSDKManager::IsXYXNativeMode) with an
//     other-platform SDK set: its ISDK operation;
//  3. else the Android operation.
// Variants: an operation without an Android method (mini-game only) answers the
// default at step 3; the mini-game storage and other operations of the "Other"
// group (WebGlSetStringSync, WebGlGetStringSync, CleanAllFileCache, AppQuit,
// GetZelId) call the other-platform SDK whenever one is set, without steps 1 and 2,
// and answer the default otherwise.
#include "sdk/android/AndroidCallMacros.h"

namespace GameFramework {
namespace SdkRoute {

#define GF_ANDROID_CALL(Family, Operation, Method, Result, Class, Log, Line, Default, Params) \
    GF_SDK_RESULT(Result) Operation(GF_SDK_PARAMS(Params));
#include "platform/AndroidCalls.def"
#undef GF_ANDROID_CALL

}  // namespace SdkRoute
}  // namespace GameFramework
