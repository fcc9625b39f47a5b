// Fuzz target: the game's online table override over any parameter text. The SDK
// layer runs over the stand-in Android library, which answers the online
// parameter with the input; each of the game's nine row types is overridden from
// it, then copied by position into the video-button records. A table either keeps
// its one shipped row or holds rows under their own, distinct keys.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "ads_analytics/VideoBtnData.h"
#include "core/startup/FrameworkTypes.h"
#include "game/config/ConfigMgr.h"
#include "platform/AndroidLibrary.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Routine.h"
#include "sdk/SdkBridge.h"
#include "sdk/ZelSDKManager.h"

namespace {

using namespace GameFramework;
using namespace GameFramework::MineGame;

void Ready() {
    static const bool ready = [] {
        Engine::Debug::SetStderrSink(false);
        RegisterAllTypes();
        Engine::AndroidLibrary::ResetForTests();
        SdkBridge::Register();
        AppSetting::IsIgnoreSDK = false;
        AppSetting::SetEPlatformType(EReleasePlatform::RPAndroid);
        ZelSDKManager::InitSDK();
        Engine::EngineLoop::Step();
        if (!AppInfoManager::Instance()) std::abort();
        // The SDK layer's start-up routines wait on requests nobody answers here;
        // they end now rather than outlive the run.
        Engine::Scheduler::Clear();
        return true;
    }();
    (void)ready;
}

// Overrides a table holding one default row; checks what it holds after.
template <class T>
void Override(ConfigMgr::Table<T>& table) {
    table.clear();
    T shipped{};
    table.TryAdd(shipped.UniqueID(), shipped);
    ConfigMgr::OverrideFromOnlineParams(table, "fuzz_table");
    if (table.empty()) std::abort();
    size_t count = 0;
    for (const auto& [key, row] : table) {
        if (row.UniqueID() != key) std::abort();
        if (table.Find(key) != &row) std::abort();  // one row per key
        ++count;
    }
    if (count != table.size()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Ready();
    Engine::AndroidLibrary::Answer("getOnlineConfigParams",
                                   Engine::AndroidText(std::string(reinterpret_cast<const char*>(data), size)));
    ConfigMgr& mgr = ConfigMgr::Instance();
    Override(mgr.dicChannel);
    Override(mgr.dicChannelProcedure);
    Override(mgr.dicLevel);
    Override(mgr.dicVideoBtn);
    Override(mgr.dicMLanguageImage);
    Override(mgr.dicEffect);
    Override(mgr.dicLanguage);
    Override(mgr.dicAudio);
    ConfigMgr::Table<SettingConfig> settings;
    Override(settings);

    ConfigMgr::Table<VideoBtnData> records;
    ConfigMgr::CopyRows(records, mgr.dicVideoBtn);
    if (records.size() != mgr.dicVideoBtn.size()) std::abort();  // their keys are their first fields
    ConfigMgr::CopyRows(mgr.dicLanguage, mgr.dicLanguage);
    Engine::AndroidLibrary::ClearCalls();
    return 0;
}
