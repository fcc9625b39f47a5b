/*
 * Runs the tools facade's start-up and per-frame work, plus a few variants of routed platform
 * calls. Awake settles the debug flag first, because Start's toast and InitConfig both read it.
 * Start then decides the domain mode, begins reading the game information and creates the frame
 * counter, which Update feeds and the periodic log line reads.
 */
#include "sdk/SDKToolManager.h"

#include <fmt/format.h>

#include "core/lifecycle/GameFrameWorkQorv.h"
#include "core/log/CLog.h"
#include "core/settings/FrameworkTexts.h"
#include "data/userdata/GlobalData.h"
#include "platform/Application.h"
#include "platform/Log.h"
#include "platform/Profiler.h"
#include "platform/Time.h"
#include "sdk/AppInfoManager.h"
#include "sdk/SdkReports.h"

namespace GameFramework {

bool SDKToolManager::DebugVer() {
    const SDKToolManager* tools = Instance();
    return tools ? tools->IsDebugVer : true;
}

void SDKToolManager::Awake() {
    SdkFacade::Awake();
    IsDebugVer = IsDebugVersion();
    // A build with the SDK switched off counts as a debug build.
    if (AppSetting::IsIgnoreSDK) IsDebugVer = true;
}

void SDKToolManager::Start() {
    if (!AppSetting::IsVersionPackage && IsDebugVer) ShowToast("请注意，这个包是测试包！！！！");
    InitConfig();
    StartCoroutine(LoadGameInfo());
    m_fpsCounter.emplace(1.0f);
}

void SDKToolManager::Update() {
    if (m_fpsCounter) {
        // Unscaled time keeps the frame rate true when the game is slowed or paused.
        const float dt = Engine::Time::unscaledDeltaTime();
        m_fpsCounter->Update(dt, dt);
    }
    DebugGameProInfo();
}

void SDKToolManager::DebugGameProInfo() {
    const double now = Engine::Time::unscaledTime();
    // debugWeekTime starts at 0, so the first line comes on the first frame with a time above 0.
    // Logged at 0.5 s with the interval of 120, the next is due after 120.5 s.
    if (!(now > debugWeekTime)) return;
    debugWeekTime = static_cast<float>(now) + debugInterval;
    const float fps = m_fpsCounter ? m_fpsCounter->CurrentFps() : 0.0f;
    Engine::Debug::Log(fmt::format("gameInfo: FPS:{:.2f} 游戏内存:{} /{}", fps, Engine::Profiler::GetTotalAllocatedMemoryLong(),
                                   Engine::Profiler::GetTotalReservedMemoryLong()));
}

void SDKToolManager::InitConfig() {
    const AppInfoManager* info = AppInfoManager::Instance();
    const SdkText v = info ? info->GetOnlineConfigParams("NetDType") : SdkText();
    // A missing value, an empty one and "1" leave the flag as it was; "2", for example, sets it.
    // Nothing here clears it again.
    if (v && !v->empty() && *v != "1") IsActiveD = true;
    if (!IsDebugVer && IsActiveD) {
        ShowToast("错误!，非法的域名获取模式");
        if (SdkReports::ReportGetDType) SdkReports::ReportGetDType();
    }
    if (IsActiveD) {
        CLog::SDKLog("准备加载域名配置");
        GameFrameWorkQorv::LoadDomainTable();
    }
}

void SDKToolManager::VibrateStatic_Override(int64_t milliseconds, int32_t shakeLevel) const {
    if (GlobalData::Vibration() != 0) VibrateStatic(milliseconds, shakeLevel);
}

void SDKToolManager::StartSettingStatic_M(const SdkText& pageTitle) const {
    // An unset title and an empty one are treated alike here; on other phones either is passed on
    // unchanged.
    if (FrameworkTexts::IsChinaPhone && (!pageTitle || pageTitle->empty())) {
        StartSettingStatic(std::string("更多设置"));
        return;
    }
    StartSettingStatic(pageTitle);
}

bool SDKToolManager::CanShowOppoGameCenterStatic() const {
    const bool result = SdkRoute::CanShowOppoGameCenterStatic();
    CLog::SDKLog(std::string("调用代理层canShowOppoGameCenterStatic: 结果为:[") + (result ? "True" : "False") + "]");
    return result;
}

void SDKToolManager::CleanAllFileCache() const {
    CLog::GFDefaultLog("CleanAllFileCache清除缓存");
    SdkRoute::CleanAllFileCache();
}

void SDKToolManager::AppQuit() const { Engine::Application::Quit(); }

}  // namespace GameFramework
