#include "data/userdata/GlobalData.h"

#include <any>

#include "core/events/MsgDispatcher.h"
#include "core/registry/GameFrameEntry.h"
#include "core/settings/AppSetting.h"
#include "data/userdata/UserDataHooks.h"
#include "data/userdata/UserDataKey.h"
#include "data/userdata/UserDataPrefs.h"

namespace GameFramework {

using Key = UserDataKey;
using Prefs = UserDataPrefs;

float GlobalData::MusicGameVolume() { return Prefs::GetFloat(Key::MusicGameVolume, 1); }
void GlobalData::SetMusicGameVolume(float v) { Prefs::SetFloat(Key::MusicGameVolume, v); }
float GlobalData::SoundGameVolume() { return Prefs::GetFloat(Key::SoundGameVolume, 1); }
void GlobalData::SetSoundGameVolume(float v) { Prefs::SetFloat(Key::SoundGameVolume, v); }
int32_t GlobalData::Vibration() { return Prefs::GetInt(Key::Vibration, 0); }
void GlobalData::SetVibration(int32_t v) { Prefs::SetInt(Key::Vibration, v); }
std::string GlobalData::MineGameMainGame() { return Prefs::GetString(Key::MineGameMainGame); }
void GlobalData::SetMineGameMainGame(const std::string& v) { Prefs::SetString(Key::MineGameMainGame, v); }
int32_t GlobalData::IsFirstStart() { return Prefs::GetInt(Key::FirstStart, 0); }
void GlobalData::SetIsFirstStart(int32_t v) { Prefs::SetInt(Key::FirstStart, v); }
int32_t GlobalData::Day() { return Prefs::GetInt(Key::Day, 0); }
void GlobalData::SetDay(int32_t v) { Prefs::SetInt(Key::Day, v); }
int32_t GlobalData::CommonGold() { return Prefs::GetInt(Key::CommonGold, 0); }
void GlobalData::SetCommonGold(int32_t v) { Prefs::SetInt(Key::CommonGold, v); }
int32_t GlobalData::IsShowEvaluate() { return Prefs::GetInt(Key::IsShowEvaluate, 0); }
void GlobalData::SetIsShowEvaluate(int32_t v) { Prefs::SetInt(Key::IsShowEvaluate, v); }
int32_t GlobalData::LastShowEvaluateUIDay() { return Prefs::GetInt(Key::LastShowEvaluateUIDay, -1); }
void GlobalData::SetLastShowEvaluateUIDay(int32_t v) { Prefs::SetInt(Key::LastShowEvaluateUIDay, v); }
int32_t GlobalData::ShowEvaluateUICount() { return Prefs::GetInt(Key::ShowEvaluateUICount, 0); }
void GlobalData::SetShowEvaluateUICount(int32_t v) { Prefs::SetInt(Key::ShowEvaluateUICount, v); }
int32_t GlobalData::ClickUserProtocol() { return Prefs::GetInt(Key::ClickUserProtocol, 0); }
void GlobalData::SetClickUserProtocol(int32_t v) { Prefs::SetInt(Key::ClickUserProtocol, v); }
std::string GlobalData::IDFATouchtime() { return Prefs::GetString(Key::IDFA_Touchtime); }
void GlobalData::SetIDFATouchtime(const std::string& v) { Prefs::SetString(Key::IDFA_Touchtime, v); }
std::string GlobalData::NoticeTouchtime() { return Prefs::GetString(Key::Notice_Touchtime); }
void GlobalData::SetNoticeTouchtime(const std::string& v) { Prefs::SetString(Key::Notice_Touchtime, v); }
int32_t GlobalData::NoticeCount() { return Prefs::GetInt(Key::NoticeCount, 0); }
void GlobalData::SetNoticeCount(int32_t v) { Prefs::SetInt(Key::NoticeCount, v); }
int32_t GlobalData::IDFAIsOpen() { return Prefs::GetInt(Key::IDFAIsOpen, 0); }
void GlobalData::SetIDFAIsOpen(int32_t v) { Prefs::SetInt(Key::IDFAIsOpen, v); }
int32_t GlobalData::IDFAReceiveAward() { return Prefs::GetInt(Key::IDFAReceiveAward, 0); }
void GlobalData::SetIDFAReceiveAward(int32_t v) { Prefs::SetInt(Key::IDFAReceiveAward, v); }

std::string GlobalData::LoginUserID() { return Prefs::GetString(Key::LoginUserID); }

void GlobalData::SetLoginUserID(const std::string& id) {
    const std::string stored = Prefs::GetString(Key::LoginUserID);
    if (UserDataHooks::ReportLoginUserIDChange) UserDataHooks::ReportLoginUserIDChange(stored, id);
    Prefs::SetString(Key::LoginUserID, id);
}

int32_t GlobalData::IsSynLocalData() { return Prefs::GetInt(Key::LoginUserID, 0); }
void GlobalData::SetIsSynLocalData(int32_t v) { Prefs::SetInt(Key::LoginUserID, v); }
int32_t GlobalData::NetReportUserRatio() { return Prefs::GetInt(Key::NetReportUserRatio, -1); }
void GlobalData::SetNetReportUserRatio(int32_t v) { Prefs::SetInt(Key::NetReportUserRatio, v); }

bool GlobalData::IsReleaseVersion() {
    if (AppSetting::IsVersionPackage) return true;
    return UserDataHooks::IsDebugVer && !UserDataHooks::IsDebugVer();
}

bool GlobalData::ActiveVideoBtn() { return UserDataHooks::IsAdsVideoOpen && UserDataHooks::IsAdsVideoOpen(); }

int32_t GlobalData::InstallDay() {
    return UserDataHooks::DaysByFirstLaunch ? UserDataHooks::DaysByFirstLaunch() : 0;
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

namespace GameFramework {

void GlobalData::PauseGame(bool pause) { GameFrameEntry::PauseGame(pause, true); }

bool GlobalData::IsGamePause() { return GameFrameEntry::IsPauseGame(); }

}  // namespace GameFramework
