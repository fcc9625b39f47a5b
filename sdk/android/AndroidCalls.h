#pragma once
// The Android call table: one static operation per row of platform/AndroidCalls.def,
// in the wrapper namespaces AdsAndroid (28), AppInfoAndroid (46), AppUserAndroid
// (47), ReportAndroid (12) and SDKToolAndroid (88).
//
// Every operation: takes the handle of its row's class (AndroidClass), passes its
// parameters in order, makes one static call of its Android method asking for its
// result kind, writes its log line after the call, and returns the result as
// received. Nothing is caught: a failing call raises Engine::AndroidException and
// writes no line. Only the routing rule (SdkRoute) calls these.
//
// The log line: "调用安卓" + method + ": " + name[value]... for a call without result,
// "调用安卓" + method + ":: " + name[value]... + " 返回值为：[" + result + "]" with one;
// values in their text form (True/False, a null text as nothing, an array by its
// kind "int[]" / "text[]"); a hidden cell as empty brackets. Channel Ads for the
// ads family, SDK for app information, user and tools; the analytics family writes
// only the home-app mark (Report, green); four sound and time calls write none.
#include <array>
#include <span>

#include "platform/AndroidBridge.h"
#include "sdk/android/AndroidCallMacros.h"
#include "sdk/android/AndroidClass.h"

namespace GameFramework {

enum class AndroidLogChannel : uint8_t { Ads, SDK, Report, Silent };
enum class AndroidLineShape : uint8_t { Plain, WideColon, HideResult };

struct AndroidCallParam {
    const char* name = "";
    Engine::AndroidKind kind = Engine::AndroidKind::None;
    bool hidden = false;
};

// One row of the table.
struct AndroidCallRow {
    const char* family;
    const char* operation;
    const char* method;  // "" for the rows only a mini-game platform serves
    Engine::AndroidKind result;
    AndroidClassSlot classSlot;
    AndroidLogChannel log;
    AndroidLineShape line;
    std::array<AndroidCallParam, 8> params;
    uint8_t paramCount;

    bool hasAndroidMethod() const { return *method != '\0'; }
    std::span<const AndroidCallParam> parameters() const { return {params.data(), paramCount}; }
};

// Row ids, in table order.
enum AndroidRowId : uint16_t {
#define GF_ANDROID_CALL(Family, Operation, Method, Result, Class, Log, Line, Default, Params) GF_SDK_ROW_ID,
#include "platform/AndroidCalls.def"
#undef GF_ANDROID_CALL
    kAndroidRowCount
};

struct AndroidCallTable {
    // Every row: the Android operations and the rows of the other-platform interface
    // that have none.
    static std::span<const AndroidCallRow> Rows();
    static const AndroidCallRow& Row(AndroidRowId id) { return Rows()[id]; }
    // Makes the row's call and writes its line (the wrappers' one body).
    static Engine::AndroidValue Invoke(AndroidRowId id, std::span<const Engine::AndroidValue> args);
    // The row's log line for these arguments and result.
    static std::string LogLine(const AndroidCallRow& row, std::span<const Engine::AndroidValue> args,
                               const Engine::AndroidValue& result);
};

#define GF_ANDROID_WRAPPER_DECL(Family, Operation, Result, Params) \
    namespace Family##Android {                                    \
    GF_SDK_RESULT(Result) Operation(GF_SDK_PARAMS(Params));        \
    }
#define GF_ANDROID_WRAPPER_NONE(Family, Operation, Result, Params)
#define GF_ANDROID_CALL(Family, Operation, Method, Result, Class, Log, Line, Default, Params)                     \
    BOOST_PP_IIF(GF_SDK_HAS_ANDROID(Class), GF_ANDROID_WRAPPER_DECL, GF_ANDROID_WRAPPER_NONE)(Family, Operation, \
                                                                                              Result, Params)
#include "platform/AndroidCalls.def"
#undef GF_ANDROID_CALL
#undef GF_ANDROID_WRAPPER_DECL
#undef GF_ANDROID_WRAPPER_NONE

}  // namespace GameFramework
