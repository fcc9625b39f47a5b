#include "sdk/IDFAHelper.h"

#include "core/log/CLog.h"
#include "core/settings/AppSetting.h"
#include "data/userdata/GlobalData.h"
#include "data/userdata/UserDataPrefs.h"
#include "sdk/AppInfoManager.h"
#include "sdk/SDKExtension.h"
#include "sdk/SdkReports.h"

namespace GameFramework {
namespace {

int32_t TrackingState() {
    const AppInfoManager* info = AppInfoManager::Instance();
    return info ? info->GetATTrackStateStatic() : 0;
}

// DesignMode open: the app is not under store review (without the SDK manager it
// counts as under review).
bool OutOfReview() {
    return ZelSDKManager::Instance() != nullptr && SDKExtension::IsOpen(SDKOpenFunction::DesignMode, false);
}

bool EntrySwitchedOn() {
    const AppInfoManager* info = AppInfoManager::Instance();
    if (!info) return false;
    const SdkText value = info->GetOnlineConfigParams(std::string("IDFA_Game_") + AppSetting::MineGameName());
    return value && *value == "1";
}

}  // namespace

std::string ToString(IDFAEntryState state) {
    switch (state) {
        case IDFAEntryState::NoIDFA: return "NoIDFA";
        case IDFAEntryState::NoOpenIDFA: return "NoOpenIDFA";
        case IDFAEntryState::NoReceiveAward: return "NoReceiveAward";
        case IDFAEntryState::ReceiveAward: return "ReceiveAward";
    }
    return std::to_string(static_cast<int32_t>(state));
}

bool IDFAHelper::RefreshIDFAEnterState() {
    TrackingState();  // the facade logs the answer
    const bool outOfReview = OutOfReview();
    const bool switchedOn = EntrySwitchedOn();
    UpdateState();
    if (!switchedOn) {
        CLog::SDKLog("IDFA:在线参数配置错误");
        return false;
    }
    if (!outOfReview) {
        CLog::SDKLog("IDFA:审核状态，不开启入口");
        return false;
    }
    CLog::SDKLog("IDFA:iDFAState=" + ToString(State));
    return State == IDFAEntryState::NoOpenIDFA || State == IDFAEntryState::NoReceiveAward;
}

void IDFAHelper::ClickIDFAEnterBtn() { ReportOnce("Show"); }

IDFAEntryState IDFAHelper::UpdateState() {
    const int32_t tracking = TrackingState();
    if (tracking == 2) {
        State = IDFAEntryState::NoIDFA;
        return State;
    }
    if (tracking == 1) {
        ReportOnce("Open");
        GlobalData::SetIDFAIsOpen(1);
        State = GlobalData::IDFAReceiveAward() != 0 ? IDFAEntryState::ReceiveAward : IDFAEntryState::NoReceiveAward;
    } else {
        if (GlobalData::IDFAIsOpen() == 1) ReportOnce("Close");
        State = IDFAEntryState::NoOpenIDFA;
        GlobalData::SetIDFAIsOpen(0);
    }
    if (GlobalData::IDFAReceiveAward() == 1) State = IDFAEntryState::ReceiveAward;
    return State;
}

void IDFAHelper::ClickOpen() {
    if (State != IDFAEntryState::NoOpenIDFA) return;
    ReportOnce("Click");
    const AppInfoManager* info = AppInfoManager::Instance();
    if (!info) return;
    if (TrackingState() == -1)
        info->ShowAllowedUserATTrackStatic();
    else
        info->ShowPreferences();
}

void IDFAHelper::MarkOpened() {
    if (State == IDFAEntryState::NoReceiveAward) GlobalData::SetIDFAIsOpen(1);
}

void IDFAHelper::ReceiveAward() {
    GlobalData::SetIDFAReceiveAward(1);
    UserDataPrefs::OnSave();
    State = IDFAEntryState::ReceiveAward;
}

void IDFAHelper::ReportOnce(const std::string& step) {
    if (SdkReports::ReportEventOnlyOnce)
        SdkReports::ReportEventOnlyOnce("IDFAreward", step + "_" + AppSetting::MineGameName());
}

}  // namespace GameFramework
