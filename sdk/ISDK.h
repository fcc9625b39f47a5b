#pragma once
// The other-platform SDK interface: a mini-game native build's platform SDK derives
// from it and overrides what it serves. Every operation of the call table
// (platform/AndroidCalls.def, including the rows only such a platform serves) is a
// virtual with a default body: nothing, false, 0, or no text (null). Two differ:
// ShowVideoStatic(flag, tag) calls ShowVideoStatic(flag) on the same object, and
// WebGlGetStringSync(key, defaultValue) answers defaultValue.
#include <string>

#include "sdk/android/AndroidCallMacros.h"

namespace GameFramework {

class ISDK {
public:
    virtual ~ISDK() = default;
    // The object's text form (its type name unless a platform says otherwise).
    virtual std::string ToString() const { return "GameFramework.ISDK"; }

#define GF_ISDK_BODY_Zero(Result) \
    { return GF_SDK_RESULT(Result)(); }
#define GF_ISDK_BODY_Custom(Result) ;
#define GF_ANDROID_CALL(Family, Operation, Method, Result, Class, Log, Line, Default, Params) \
    virtual GF_SDK_RESULT(Result) Operation(GF_SDK_PARAMS_UNUSED(Params)) BOOST_PP_CAT(GF_ISDK_BODY_, Default)(Result)
#include "platform/AndroidCalls.def"
#undef GF_ANDROID_CALL
#undef GF_ISDK_BODY_Zero
#undef GF_ISDK_BODY_Custom
};

}  // namespace GameFramework
