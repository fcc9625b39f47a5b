#include "data/userdata/GlobalData.h"

#include <any>

#include "ads_analytics/ReportManager.h"
#include "core/events/MsgDispatcher.h"
#include "core/settings/AppSetting.h"
#include "data/userdata/UserDataKey.h"
#include "data/userdata/UserDataPrefs.h"
#include "sdk/SDKToolManager.h"

namespace GameFramework {

using K = UserDataKey;
using P = UserDataPrefs;

float GlobalData::MusicGameVolume() { return P::GetFloat(K::MusicGameVolume, 1); }
void GlobalData::SetMusicGameVolume(float v) { P::SetFloat(K::MusicGameVolume, v); }
float GlobalData::SoundGameVolume() { return P::GetFloat(K::SoundGameVolume, 1); }
void GlobalData::SetSoundGameVolume(float v) { P::SetFloat(K::SoundGameVolume, v); }
int32_t GlobalData::Vibration() { return P::GetInt(K::Vibration, 0); }
void GlobalData::SetVibration(int32_t v) { P::SetInt(K::Vibration, v); }
std::string GlobalData::MineGameMainGame() { return P::GetString(K::MineGameMainGame); }
void GlobalData::SetMineGameMainGame(const std::string& v) { P::SetString(K::MineGameMainGame, v); }
int32_t GlobalData::IsFirstStart() { return P::GetInt(K::FirstStart, 0); }
void GlobalData::SetIsFirstStart(int32_t v) { P::SetInt(K::FirstStart, v); }
int32_t GlobalData::Day() { return P::GetInt(K::Day, 0); }
void GlobalData::SetDay(int32_t v) { P::SetInt(K::Day, v); }
int32_t GlobalData::CommonGold() { return P::GetInt(K::CommonGold, 0); }
void GlobalData::SetCommonGold(int32_t v) { P::SetInt(K::CommonGold, v); }
int32_t GlobalData::IsShowEvaluate() { return P::GetInt(K::IsShowEvaluate, 0); }
void GlobalData::SetIsShowEvaluate(int32_t v) { P::SetInt(K::IsShowEvaluate, v); }
int32_t GlobalData::LastShowEvaluateUIDay() { return P::GetInt(K::LastShowEvaluateUIDay, -1); }
void GlobalData::SetLastShowEvaluateUIDay(int32_t v) { P::SetInt(K::LastShowEvaluateUIDay, v); }
int32_t GlobalData::ShowEvaluateUICount() { return P::GetInt(K::ShowEvaluateUICount, 0); }
void GlobalData::SetShowEvaluateUICount(int32_t v) { P::SetInt(K::ShowEvaluateUICount, v); }
int32_t GlobalData::ClickUserProtocol() { return P::GetInt(K::ClickUserProtocol, 0); }
void GlobalData::SetClickUserProtocol(int32_t v) { P::SetInt(K::ClickUserProtocol, v); }
std::string GlobalData::IDFATouchtime() { return P::GetString(K::IDFA_Touchtime); }
void GlobalData::SetIDFATouchtime(const std::string& v) { P::SetString(K::IDFA_Touchtime, v); }
std::string GlobalData::NoticeTouchtime() { return P::GetString(K::Notice_Touchtime); }
void GlobalData::SetNoticeTouchtime(const std::string& v) { P::SetString(K::Notice_Touchtime, v); }
int32_t GlobalData::NoticeCount() { return P::GetInt(K::NoticeCount, 0); }
void GlobalData::SetNoticeCount(int32_t v) { P::SetInt(K::NoticeCount, v); }
int32_t GlobalData::IDFAIsOpen() { return P::GetInt(K::IDFAIsOpen, 0); }
void GlobalData::SetIDFAIsOpen(int32_t v) { P::SetInt(K::IDFAIsOpen, v); }
int32_t GlobalData::IDFAReceiveAward() { return P::GetInt(K::IDFAReceiveAward, 0); }
void GlobalData::SetIDFAReceiveAward(int32_t v) { P::SetInt(K::IDFAReceiveAward, v); }

std::string GlobalData::LoginUserID() { return P::GetString(K::LoginUserID); }

void GlobalData::SetLoginUserID(const std::string& id) {
    const std::string stored = P::GetString(K::LoginUserID);
    if (ReportManager* r = ReportManager::Instance()) r->ReportLoginUserIDChange(stored, id);
    P::SetString(K::LoginUserID, id);
}

int32_t GlobalData::IsSynLocalData() { return P::GetInt(K::LoginUserID, 0); }
void GlobalData::SetIsSynLocalData(int32_t v) { P::SetInt(K::LoginUserID, v); }
int32_t GlobalData::NetReportUserRatio() { return P::GetInt(K::NetReportUserRatio, -1); }
void GlobalData::SetNetReportUserRatio(int32_t v) { P::SetInt(K::NetReportUserRatio, v); }

bool GlobalData::IsReleaseVersion() {
    if (AppSetting::IsVersionPackage) return true;
    SDKToolManager* tools = SDKToolManager::Instance();
    return tools && !tools->IsDebugVer;
}

int32_t GlobalData::InstallDay() {
    SDKToolManager* tools = SDKToolManager::Instance();
    return tools ? tools->GetDaysByFirstLaunch() : 0;
}

void GlobalData::CheckNewDay() {
    const int32_t installDay = InstallDay();
    if (Day() == installDay) return;
    const int32_t oldDay = Day();
    SetDay(installDay);
    ObjectArray args{std::any(Day()), std::any(oldDay)};
    MsgDispatcher::SendMessage(GameEnterNewDay, &args);
}

void GlobalData::ResetForTests() {
    hideVideo_ = jumpVideo_ = isLookVideo_ = useGameCollectionNetVersion_ = false;
    MineAppName = "-1";
    EngineType = 0;
    GameName.clear();
    appDefaultLangType = ELangType::ZH_CN;
    localELangLibrary = LocalELangLibrary::ZH_CN;
    IsUseApplicationFocus = true;
    IsFirstStartGame = true;
}

}  // namespace GameFramework
