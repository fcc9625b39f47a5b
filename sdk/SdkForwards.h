#pragma once
// The facades' plain forwards: for every row of the call table in a family, a member
// of the operation's name that applies the routing rule (SdkRoute) to its arguments
// and answers the result unchanged. A facade derives from its family's forwards and
// declares itself the operations that do more (its declaration hides the forward).
#include <boost/preprocessor/comparison/equal.hpp>
#include <boost/preprocessor/control/iif.hpp>

#include "sdk/SdkRoute.h"

#define GF_SDK_FAMILY_Ads 1
#define GF_SDK_FAMILY_AppInfo 2
#define GF_SDK_FAMILY_AppUser 3
#define GF_SDK_FAMILY_Report 4
#define GF_SDK_FAMILY_SDKTool 5
#define GF_SDK_FAMILY_Other 6

#define GF_SDK_EAT3(a, b, c)
#define GF_SDK_FORWARD_DEF(Operation, Result, Params) \
    GF_SDK_RESULT(Result) Operation(GF_SDK_PARAMS(Params)) const { return SdkRoute::Operation(GF_SDK_ARGS(Params)); }
// The forward of a row when its family is the wanted one, else nothing.
#define GF_SDK_FORWARD_IF(Family, Wanted, Operation, Result, Params)                                       \
    BOOST_PP_IIF(BOOST_PP_EQUAL(BOOST_PP_CAT(GF_SDK_FAMILY_, Family), Wanted), GF_SDK_FORWARD_DEF, GF_SDK_EAT3) \
    (Operation, Result, Params)

namespace GameFramework {

struct AppInfoForwards {
#define GF_ANDROID_CALL(Family, Operation, Method, Result, Class, Log, Line, Default, Params) \
    GF_SDK_FORWARD_IF(Family, GF_SDK_FAMILY_AppInfo, Operation, Result, Params)
#include "platform/AndroidCalls.def"
#undef GF_ANDROID_CALL
};

struct AppUserForwards {
#define GF_ANDROID_CALL(Family, Operation, Method, Result, Class, Log, Line, Default, Params) \
    GF_SDK_FORWARD_IF(Family, GF_SDK_FAMILY_AppUser, Operation, Result, Params)
#include "platform/AndroidCalls.def"
#undef GF_ANDROID_CALL
};

struct SDKToolForwards {
#define GF_ANDROID_CALL(Family, Operation, Method, Result, Class, Log, Line, Default, Params) \
    GF_SDK_FORWARD_IF(Family, GF_SDK_FAMILY_SDKTool, Operation, Result, Params)
#include "platform/AndroidCalls.def"
#undef GF_ANDROID_CALL
};

}  // namespace GameFramework
