// Fuzz target: the ads facade's platform callbacks and the video-button table over
// arbitrary bytes. The first byte picks the receiver: one of the five ad callbacks,
// sent by name to the SDK object and delivered in the next frame (a rewarded video
// is under way before each "afterVideo", and must not be after it), or the table
// "VideoBtnConfig" read from the bytes, then every row's lookup; the rest is the
// payload. A feed ad is on screen before each input, so the big-ad callback and the
// screen-size change run their whole paths.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ads_analytics/AdsManager.h"
#include "ads_analytics/VideoBtnManager.h"
#include "core/log/CLog.h"
#include "core/settings/AppSetting.h"
#include "core/startup/FrameworkTypes.h"
#include "data/config/ConfigRead.h"
#include "data/userdata/GlobalData.h"
#include "platform/AndroidLibrary.h"
#include "platform/AssetBundle.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/UI.h"
#include "sdk/SdkBridge.h"
#include "sdk/ZelSDKManager.h"

namespace {

using namespace GameFramework;

constexpr const char* kCallbacks[] = {"showInterstitialResult", "showInterstitialClose", "afterVideo",
                                      "setVideoButtonStatus", "requestGameOverBigAdsCallback"};
constexpr size_t kCallbackCount = sizeof(kCallbacks) / sizeof(kCallbacks[0]);

size_t g_seen = 0;
std::string g_table;

// A feed-ad frame with its picture, footer, cover and placeholder.
Engine::RectTransform* FeedFrame() {
    static Engine::GameObject* root = [] {
        Engine::GameObject* r = Engine::GameObject::CreateWith<Engine::RectTransform>("feed");
        for (const char* name : {"PictureRect", "FooterRect", "SnowflakeImg"}) {
            Engine::GameObject* part = Engine::GameObject::CreateWith<Engine::RectTransform>(name);
            part->transform()->SetParent(r->transform(), false);
            part->AddComponent<Engine::Image>();
        }
        return r;
    }();
    return static_cast<Engine::RectTransform*>(root->transform());
}

AdsManager& Ads() {
    static AdsManager* const ads = [] {
        Engine::Debug::SetStderrSink(false);
        RegisterAllTypes();
        SdkBridge::Register();
        AppSetting::IsIgnoreSDK = false;
        AppSetting::SetEPlatformType(EReleasePlatform::RPAndroid);
        CLog::SetIsShowLog(true);
        CLog::ActiveLogTag(static_cast<LogTAG>(-1));
        Engine::AndroidLibrary::Answer("getAdsStatusStatic", int32_t{2});
        Engine::AndroidLibrary::Answer("showAdsStatic", int32_t{7});
        ZelSDKManager::InitSDK();
        Engine::EngineLoop::RunFrames(5);
        AdsManager* a = AdsManager::Instance();
        a->IsOpenAdsRepory = true;
        a->InterstPlayCallBack.Add([](bool opened) { g_seen += opened; });
        a->InterstCloseCallBack.Add([] { ++g_seen; });
        // The table's text comes from the bytes, through the package loading path.
        AppSetting::SetUseNewRes(true);
        ConfigRead::PackageTextLoader = [](const std::string& name) {
            return std::make_shared<Engine::TextAsset>(name, std::vector<uint8_t>(g_table.begin(), g_table.end()));
        };
        return a;
    }();
    return *ads;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    AdsManager& ads = Ads();
    if (size == 0) return 0;
    const std::string payload(reinterpret_cast<const char*>(data + 1), size - 1);
    const size_t pick = data[0] % (kCallbackCount + 1);
    if (pick < kCallbackCount) {
        if (ads.currInformationFlowId < 0) ads.ShowInformationFlow(FeedFrame());
        const std::string method = kCallbacks[pick];
        if (method == "afterVideo") {
            GlobalData::SetIsLookVideo(true);
            ads.videoPlayAction = [](const std::string& flag, bool success) { g_seen += flag.size() + success; };
        }
        Engine::AndroidLibrary::SendCallback(Engine::AndroidLibrary::kSdkObject, method, payload);
        Engine::EngineLoop::Step();
        if (method == "afterVideo" && GlobalData::IsLookVideo()) __builtin_trap();
        if (method == "requestGameOverBigAdsCallback") {
            ads.NotifyScreenSizeChanged();
            Engine::EngineLoop::RunFrames(15);
        }
    } else {
        g_table = payload;
        VideoBtnManager::InvalidateVideoBtnData();
        if (auto row = VideoBtnManager::GetVideoBtnData(0)) g_seen += row->ReportLable.size();
        for (const auto& [id, row] : VideoBtnManager::Table()) {
            if (!row || row->id != id) __builtin_trap();
            const int show = static_cast<int>(row->showType);
            g_seen += static_cast<size_t>(show) + row->Video_param1.size();
        }
    }
    Engine::AndroidLibrary::ClearCalls();
    return 0;
}
