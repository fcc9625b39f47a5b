/*
 * Chooses the procedure row of the run and puts small fronts before adverts, rating prompt, sounds
 * and vibration. InitProcedure finds the platform's ChannelConfig row, takes a row id from the
 * column of the app's channel and fetches that procedure row; two later checks can replace the
 * result by row 1. A missing advert, user or tool service makes its front do nothing.
 */
#include "game/process/ProcessControl.h"

#include "ads_analytics/AdsManager.h"
#include "core/log/CLog.h"
#include "game/config/ConfigMgr.h"
#include "media/audio/AudioFrontEnds.h"
#include "platform/Color.h"
#include "sdk/AppInfoManager.h"
#include "sdk/AppUserManager.h"
#include "sdk/SDKExtension.h"
#include "sdk/SDKToolManager.h"

namespace GameFramework::MineGame {

namespace {
const Engine::Color kGreen{0, 1, 0, 1};

std::optional<ChannelProcedureConfig> ProcedureRow(int id) {
    // Returned as a copy, so the chosen row does not depend on the table's storage.
    if (const ChannelProcedureConfig* row = ConfigMgr::Instance().dicChannelProcedure.Find(id)) return *row;
    return std::nullopt;
}
}  // namespace

std::string ToString(ABChannelType channel) {
    switch (channel) {
        case ABChannelType::NOAB: return "NOAB";
        case ABChannelType::channelA: return "channelA";
        case ABChannelType::channelB: return "channelB";
        case ABChannelType::channelC: return "channelC";
    }
    // Reached for values outside the enum, as when InitProcedure casts an unknown app channel: 5
    // gives the text 5.
    return std::to_string(static_cast<int>(channel));
}

std::optional<ChannelProcedureConfig> ABProcessConst::GetChannelProcedureConfig(int channel, EReleasePlatform platform) {
    const ChannelConfig* row = ConfigMgr::Instance().dicChannel.Find(static_cast<int32_t>(platform));
    if (!row) return std::nullopt;
    int32_t id = 0;
    switch (channel) {
        case static_cast<int>(ABChannelType::NOAB): id = row->noAB; break;
        case static_cast<int>(ABChannelType::channelA): id = row->channelA; break;
        case static_cast<int>(ABChannelType::channelB): id = row->channelB; break;
        case static_cast<int>(ABChannelType::channelC): id = row->channelC; break;
        default: return std::nullopt;
    }
    return ProcedureRow(id);
}

void ProcessControl::OnDispose() {
    activeUpdate_ = false;
    ForgetInstance();
}

void ProcessControl::InitProcedure() {
    const EReleasePlatform platform = AppSetting::ReleasePlatform();
    AppInfoManager* info = AppInfoManager::Instance();
    // Without an AppInfoManager the channel counts as 0, which is channelA.
    const int channel = info ? info->GetAppChannelId() : 0;
    procedureConfig = ABProcessConst::GetChannelProcedureConfig(channel, platform);
    if (!procedureConfig) {
        CLog::Error("未找到渠道[" + std::to_string(channel) + "]平台[" + ToString(platform) + "]的流程配置，使用流程1");
        procedureConfig = ProcedureRow(1);
    }
    // Runs after the lookup in order to override it: on RPIOS a DesignMode switch that is not open
    // forces row 1, whatever the channel gave.
    if (platform == EReleasePlatform::RPIOS && !SDKExtension::IsOpen(SDKOpenFunction::DesignMode, false)) {
        CLog::LogByColor(kGreen, "当前为IOS开审核状态");
        procedureConfig = ProcedureRow(1);
    }
    // A missing AppInfoManager counts as not being on the install version. The local channel keeps
    // its value, so the log line below names the channel from before the reset to -1.
    if (!(info && info->IsInstallVersion())) {
        CLog::LogByColor(kGreen, "当前为老用户");
        if (info) info->SetAppChannelId(-1);
        procedureConfig = ProcedureRow(1);
    }
    CLog::LogByColor(kGreen, "当前获取到的AB测试: " + ToString(static_cast<ABChannelType>(channel)));
    CLog::LogByColor(kGreen, std::string("当前渠道: ") + ToString(platform));
    // Row 1 itself can be absent from the table; procedureConfig is then empty, so its readers
    // have to check it.
    CLog::LogByColor(kGreen,
                     "当前流程id: " + (procedureConfig ? std::to_string(procedureConfig->id) : std::string("none")));
}

void ProcessControl::ShowEvaluate() {
    if (AppUserManager* user = AppUserManager::Instance()) user->ShowEvaluate_M(std::function<void()>{});
}

void ProcessControl::ShowBanner() {
    if (AdsManager* ads = AdsManager::Instance()) ads->ShowBanner(1, true);
}

void ProcessControl::CloseBanner() {
    if (AdsManager* ads = AdsManager::Instance()) ads->HideBanner();
}

void AudioController::PlayUISound(int id, AudioCompositeType type) {
    // The front end takes a list of ids, so a single sound goes in as a list of one.
    UIAudioManager::Instance().Play(type, UIAudioManager::IdList{id});
}

void JumpSDKTools::Vibrate(int64_t milliseconds, int level) {
    if (SDKToolManager* tools = SDKToolManager::Instance()) tools->VibrateStatic_Override(milliseconds, level);
}

}  // namespace GameFramework::MineGame
