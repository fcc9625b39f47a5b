// Fuzz target: the tools facade's platform answers over arbitrary bytes. The first
// byte picks the receiver: one of the callbacks by name on the SDK object (redeem
// codes, content checks, QR code, photo permission, file picker, certification,
// the intranet check's end outside a check), the direct three-value content-check
// form, or the launch intent read by GetNotifyParams; the rest is the payload. Every kept callback and event has a
// listener, and logging is on with every channel, so each answer runs its whole
// path (records, events, redacted log lines).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/log/CLog.h"
#include "core/settings/AppSetting.h"
#include "platform/AndroidLibrary.h"
#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "sdk/SDKToolManager.h"
#include "sdk/SdkBridge.h"
#include "sdk/ZelSDKManager.h"

namespace {

using namespace GameFramework;

constexpr const char* kCallbacks[] = {
    "redeemGetAllInfoCallback",        "redeemGetCodeCallback",  "redeemVerifyCodeCallback",
    "redeemOffCodeCallback",           "checkThirdSensitiveInfoCallback", "checkThirdSensitiveInfoCallback_XYX",
    "createQRcodeCallback",            "showPhotoCameraAuthorizationCallback", "serverFileSelectorCallBack",
    "certificationCallback",           "checkTestModeCallback",
};
constexpr size_t kCallbackCount = sizeof(kCallbacks) / sizeof(kCallbacks[0]);

// Something the listeners write to, so that nothing they receive is thrown away.
size_t g_seen = 0;

SDKToolManager& Tools() {
    static SDKToolManager* const tools = [] {
        Engine::Debug::SetStderrSink(false);
        SdkBridge::Register();
        AppSetting::IsIgnoreSDK = false;
        AppSetting::SetEPlatformType(EReleasePlatform::RPAndroid);
        CLog::SetIsShowLog(true);
        CLog::ActiveLogTag(static_cast<LogTAG>(-1));
        ZelSDKManager::InitSDK();
        // The SDK start's own routines (first frame, game information) run to their
        // end before the first input.
        Engine::EngineLoop::RunFrames(5);
        SDKToolManager* t = SDKToolManager::Instance();
        t->CDKActivityInfo.Add([](int32_t code, const std::optional<std::vector<CDKActivity>>& list) {
            g_seen += static_cast<size_t>(code);
            if (list)
                for (const CDKActivity& a : *list) g_seen += a.name.size() + static_cast<size_t>(a.id);
        });
        t->GenerateCdk.Add([](int32_t, const std::string& msg) { g_seen += msg.size(); });
        t->VerifyCdk.Add([](int32_t, const std::optional<CDKInfo>& info) {
            if (info) g_seen += info->name.size() + info->deviceId.size() + static_cast<size_t>(info->rewardType);
        });
        t->OffCodeCdk.Add([](int32_t, const std::string& msg) { g_seen += msg.size(); });
        t->CheckThirdSensitiveInfo_M(std::string("fuzz"), [](const SDKToolManager::CheckSensitiveReult& r) {
            g_seen += r.IsOk + r.riskDescription.value_or("").size() + r.riskresult.value_or("").size();
        }, 1, std::string("scene"));
        t->createQRcodeAsyncStatic_Override(std::string("fuzz"), 8, 8, 0, [](const std::string& p) { g_seen += p.size(); });
        t->ShowPhotoCameraAuthorizationStatic_Override(1, [](int32_t a, int32_t b) { g_seen += static_cast<size_t>(a + b); });
        t->FileSelector(std::string("*"), [](const std::string& p) { g_seen += p.size(); });
        Engine::AndroidLibrary::ClearCalls();
        return t;
    }();
    return *tools;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SDKToolManager& tools = Tools();
    if (size == 0) return 0;
    const std::string payload(reinterpret_cast<const char*>(data + 1), size - 1);
    const size_t pick = data[0] % (kCallbackCount + 2);
    if (pick < kCallbackCount) {
        if (!tools.OnMessage(kCallbacks[pick], payload)) __builtin_trap();
    } else if (pick == kCallbackCount) {
        const size_t split = size > 1 ? data[1] % size : 0;
        tools.checkThirdSensitiveInfoCallback_XYX(payload.substr(0, split), payload.substr(split), (data[0] & 0x80) != 0);
    } else {
        Engine::AndroidLibrary::Answer("getGlobeIntent", Engine::AndroidText(payload));
        const NotifyParams p = tools.GetNotifyParams();
        g_seen += p.CM_TYPE.size() + p.CM_ACTION.size() + p.CM_DATAFIELD.size();
    }
    Engine::AndroidLibrary::ClearCalls();
    return 0;
}
