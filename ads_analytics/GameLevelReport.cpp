/*
 * Turns the steps of a level into reports sent through the owning ReportManager, and keeps a state
 * that decides which steps are accepted. A record passes the state check, the state and timer are
 * changed, and Send fills in the mode name and usually the running time. A step out of order, such
 * as a revive without a failure, goes out as an error record instead. Meanwhile the timer calls
 * back into ReportGameLvTimes, which sends the time played in steps under the stored lvId.
 */
#include "ads_analytics/ReportManager.h"
#include "core/log/CLog.h"

namespace GameFramework {

using namespace JsonProperties;
using Level = ReportManager::GameLevelReport;

// The timer's callback captures this, so the object must stay at one address while the timer can
// fire, and the owner must outlive it.
Level::GameLevelReport(ReportManager& owner)
    : lvTimer([this](int time, int total) { ReportGameLvTimes(time, total); }), owner_(owner) {}

// Sets mode_name (and the level's running seconds as _duration) and sends.
template <class T>
void Level::Send(T* record, bool withDuration) {
    record->mode_name = AppSetting::mineGameModelName();
    if (withDuration) record->_duration = lvTimer.TotalTime();
    owner_.OnNewEvent(record);
}

bool Level::CheckLvRunning() {
    if (m_LvReportState == LeveLReportState::LvRunning) return true;
    ReportError(std::string("上报不合规：关卡未开始") + ToString(m_LvReportState));
    return false;
}

// The text travels in the login_uid property of a login_nethttperror record and bypasses Send, so
// state and timer stay as they are.
void Level::ReportError(const std::string& ErrorMsg) {
    auto record = owner_.GetNewReportJsonData<login_nethttperror>(true);
    record->login_uid = ErrorMsg;
    owner_.NewReport_login_nethttperror(record.get());
}

void Level::Start(game_start* record) {
    CLog::ReportLog("上报关卡开始");
    // Forgets a pause the game asked for itself, so that general pauses reach the new level.
    DrivingPauseLv = false;
    // The rest of the previous level goes out under its own id.
    if (m_LvReportState == LeveLReportState::LvRunning) lvTimer.Pause();
    lvTimer.Start();
    m_LvReportState = LeveLReportState::LvRunning;
    // Changed after the old level's Pause because ReportGameLvTimes reads lvId when it fires: if 6
    // starts while 5 runs, the rest carries 5.
    lvId = record->mode_level.value_or(0);
    Send(record, false);
}

// A step that ends the running level's play: the rest of its step goes out, then
// the record with the level's running time.
template <class T>
void Level::EndStep(T* record, const char* line, LeveLReportState next) {
    CLog::ReportLog(line);
    if (!CheckLvRunning()) return;
    lvTimer.Pause();
    m_LvReportState = next;
    Send(record, true);
}

void Level::Complete(game_complete* record) { EndStep(record, "上报关卡完成", LeveLReportState::LvNoStart); }
void Level::GameDraw(game_draw* record) { EndStep(record, "上报关卡平局", LeveLReportState::LvNoStart); }
// LvCanRevive is the one state Revive accepts; after the other two endings a new Start is needed.
void Level::Fail(game_fail* record) { EndStep(record, "上报关卡失败", LeveLReportState::LvCanRevive); }

void Level::Revive(game_revive* record) {
    CLog::ReportLog("上报关卡复活");
    if (m_LvReportState != LeveLReportState::LvCanRevive) {
        ReportError("上报不合规：复活必须在失败上报后面");
        return;
    }
    DrivingPauseLv = false;
    m_LvReportState = LeveLReportState::LvRunning;
    lvTimer.Continue();
    Send(record, true);
}

void Level::Progress(game_progress* record) {
    CLog::ReportLog("上报关卡进度");
    if (CheckLvRunning()) Send(record, true);
}

void Level::Foul(game_foul* record) {
    CLog::ReportLog("上报关卡Foul");
    if (CheckLvRunning()) Send(record, true);
}

void Level::Pause(game_pause* record) {
    CLog::ReportLog("上报关卡暂停");
    if (!CheckLvRunning()) {
        // NewReportGamePause sets this flag before calling here; left set after a refusal, it
        // would keep general pauses from the level.
        DrivingPauseLv = false;
        return;
    }
    m_LvReportState = LeveLReportState::LvPause;
    lvTimer.Pause();
    Send(record, true);
}

void Level::Continue(game_continue* record) {
    CLog::ReportLog("上报关卡继续");
    // A quit level can be resumed like a paused one; after a failure the way back is Revive or
    // Start.
    if (m_LvReportState != LeveLReportState::LvQuit && m_LvReportState != LeveLReportState::LvPause) {
        ReportError(std::string("上报不合规：继续上报 状态不对[") + ToString(m_LvReportState) + "]");
        return;
    }
    m_LvReportState = LeveLReportState::LvRunning;
    lvTimer.Continue();
    Send(record, true);
}

void Level::Skip(game_skip* record) {
    if (m_LvReportState == LeveLReportState::LvRunning) {
        lvTimer.Pause();
        DrivingPauseLv = false;
        m_LvReportState = LeveLReportState::LvNoStart;
        Send(record, true);
        return;
    }
    // Outside LvRunning a skip is still sent, with duration 0, and the state stays: a paused level
    // remains paused.
    record->_duration = 0;
    Send(record, false);
}

void Level::Quit() {
    if (m_LvReportState != LeveLReportState::LvRunning && m_LvReportState != LeveLReportState::LvPause) return;
    CLog::ReportLog("上报关卡离开");
    if (m_LvReportState != LeveLReportState::LvPause) Pause();
    // Set last, because Pause() leaves the state at LvPause.
    m_LvReportState = LeveLReportState::LvQuit;
}

void Level::Pause() {
    auto record = owner_.GetNewReportJsonData<game_pause>(false);
    record->mode_level = lvId;
    Pause(record.get());
}

void Level::Continue() {
    auto record = owner_.GetNewReportJsonData<game_continue>(false);
    record->mode_level = lvId;
    Continue(record.get());
}

void Level::GamePause(bool IsPause) {
    // Compares the enumerator's number, so a new state's value decides whether it reacts to
    // application pauses.
    if (static_cast<int>(m_LvReportState) < 100) return;
    if (IsPause)
        Pause();
    else
        Continue();
}

void Level::GameFocus(bool IsFocus) {
    if (static_cast<int>(m_LvReportState) < 100) return;
    if (IsFocus)
        LVGameForeground();
    else
        LVGameBackground();
}

void Level::LVGameForeground() {
    CLog::ReportLog(std::string("m_LvReportState=") + ToString(m_LvReportState));
    if (m_LvReportState == LeveLReportState::LvNoStart) return;
    CLog::ReportLog("上报关卡前台");
    auto record = owner_.GetNewReportJsonData<game_foreground>(false);
    record->mode_level = lvId;
    Send(record.get(), true);
}

void Level::LVGameBackground() {
    if (m_LvReportState == LeveLReportState::LvNoStart) return;
    CLog::ReportLog("上报关卡后台");
    auto record = owner_.GetNewReportJsonData<game_background>(false);
    record->mode_level = lvId;
    Send(record.get(), true);
}

// Sends the step the timer hands over, whereas Send writes the total.
void Level::ReportGameLvTimes(int time, int) {
    auto record = owner_.GetNewReportJsonData<level_gaming>(false);
    record->mode_level = lvId;
    record->mode_name = AppSetting::mineGameModelName();
    record->_duration = time;
    owner_.OnNewEvent(record.get());
}

void Level::Update() {
    if (m_LvReportState == LeveLReportState::LvRunning) lvTimer.Update();
}

void Level::Stop() {
    lvTimer.Stop();
    m_LvReportState = LeveLReportState::LvNoStart;
}

}  // namespace GameFramework
