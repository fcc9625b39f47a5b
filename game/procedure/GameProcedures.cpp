/*
 * Drives the game through three states: the first asks for the second on entry, the second runs
 * the game until the ReadyExitGame message arrives, and the third saves and announces ExitGame on
 * entry. Each state keeps the owner it gets in OnInit, because the helper and the message handler
 * that change state are passed none. StarGame registers the exit listener and the play-time timer
 * on entry and removes both on leaving. The OnUpdate and OnDestroy overrides only pass the call to
 * the base.
 */
#include "game/procedure/GameProcedures.h"

#include <cstdint>
#include <limits>
#include <stdexcept>

#include "ads_analytics/ReportManager.h"
#include "core/events/GlobalEventType.h"
#include "core/events/MsgDispatcher.h"
#include "core/log/CLog.h"
#include "core/registry/GameFrameEntry.h"
#include "core/util/Utils.h"
#include "data/userdata/GlobalData.h"
#include "data/userdata/UserDataPrefs.h"
#include "debugger/DebuggerSystemKalm.h"
#include "game/MineGameMain.h"
#include "game/level/LevelController.h"
#include "game/ui/MainUI.h"
#include "media/time/TimeModule.h"
#include "platform/Color.h"
#include "platform/Log.h"
#include "sdk/AppUserManager.h"
#include "sdk/PermissionMgr.h"
#include "ui/window/UIModule.h"

namespace GameFramework::MineGame {

// ----- ProcedurePreLoad -----

void ProcedurePreLoad::OnInit(ProcedureOwner* owner) {
    ProcedureBase::OnInit(owner);
    procedureFsm = owner;
}

void ProcedurePreLoad::OnEnter(ProcedureOwner* owner) {
    ProcedureBase::OnEnter(owner);
    // Asks for the next state from within OnEnter, so the base call has to be done first.
    GoToStarGame();
}

void ProcedurePreLoad::OnUpdate(ProcedureOwner* owner, float elapseSeconds, float realElapseSeconds) {
    ProcedureBase::OnUpdate(owner, elapseSeconds, realElapseSeconds);
}

void ProcedurePreLoad::OnLeave(ProcedureOwner* owner, bool isShutdown) { ProcedureBase::OnLeave(owner, isShutdown); }

void ProcedurePreLoad::OnDestroy(ProcedureOwner* owner) { ProcedureBase::OnDestroy(owner); }

void ProcedurePreLoad::GoToStarGame() {
    Engine::Debug::Log("预加载完成");
    ChangeState<ProcedureStarGame>(procedureFsm);
}

// ----- ProcedureStarGame -----

void ProcedureStarGame::OnInit(ProcedureOwner* owner) {
    ProcedureBase::OnInit(owner);
    procedureFsm = owner;
}

void ProcedureStarGame::OnEnter(ProcedureOwner* owner) {
    ProcedureBase::OnEnter(owner);
    MsgDispatcher::AddEventListener(GameFramework::GlobalEventType::ReadyExitGame,
                                    MsgDispatcher::EventHandler(this, &ProcedureStarGame::OnReadyExitGame));
    // The id is kept for OnLeave. Without a TimeModule it keeps its old value, 0 at first, and no
    // play time is reported.
    if (auto time = GameFrameEntry::HaveModule<TimeModule>())
        playTimeTimerId = time->AddLoopTimer(30, true, TimeModule::LoopCallback(this, &ProcedureStarGame::ReportPlayTime),
                                             true, false);
    EnterMainMenu();
}

void ProcedureStarGame::OnUpdate(ProcedureOwner* owner, float elapseSeconds, float realElapseSeconds) {
    ProcedureBase::OnUpdate(owner, elapseSeconds, realElapseSeconds);
}

void ProcedureStarGame::OnLeave(ProcedureOwner* owner, bool isShutdown) {
    ProcedureBase::OnLeave(owner, isShutdown);
    if (auto time = GameFrameEntry::HaveModule<TimeModule>()) time->RemoveLoopTimer(playTimeTimerId);
    // The handler is built again from the same object and method as in OnEnter, as the registered
    // one was not kept; the two must stay alike.
    MsgDispatcher::RemoveEventListener(GameFramework::GlobalEventType::ReadyExitGame,
                                       MsgDispatcher::EventHandler(this, &ProcedureStarGame::OnReadyExitGame));
}

void ProcedureStarGame::OnDestroy(ProcedureOwner* owner) { ProcedureBase::OnDestroy(owner); }

// A missing user, UI or report service skips just its own step, and the rest of the entry still
// runs.
void ProcedureStarGame::EnterMainMenu() {
    CLog::LogByColor(Engine::Color(0, 1, 0, 1), "开始非框架内容加载--------------");
    AppUserManager* user = AppUserManager::Instance();
    if (user) user->ShowAntiAddiction(false, -60, "#FFFFFF", "");
    Engine::Debug::Log("显示主UI");
    PermissionMgr::DefineRequestPermission(PermissionType::IDFA);
    if (user) user->FirstEvaluateTimes = 1;
    if (auto ui = GameFrameEntry::HaveModule<UIModule>()) ui->Show<MainMenu::MainUI>();
    if (ReportManager* report = ReportManager::Instance()) report->StartGameModel(MineGameModel::LevelModel);
    GlobalData::CheckNewDay();
    MineGameMain::EnterGame = true;
    RegisterJumpLevelCommand();
}

void ProcedureStarGame::RegisterJumpLevelCommand() {
    // Release versions stop before the debugger is even looked up, so the level jump is not
    // registered there.
    if (GlobalData::IsReleaseVersion()) return;
    DebuggerSystemKalm* debugger = DebuggerSystemKalm::I();
    if (!debugger) {
        CLog::Warning(std::string("没有调试器实例，未添加调试命令：") + kJumpLevelCommand);
        return;
    }
    debugger->AddFunction(kJumpLevelCommand, DebuggerSystemKalm::Callback(this, &ProcedureStarGame::JumpToLevel));
}

void ProcedureStarGame::JumpToLevel(const std::string& text) {
    int level = 0;
    try {
        // Text that is no integer or does not fit in 32 bits throws, and the jump is dropped with
        // the current level untouched.
        level = static_cast<int>(UtilsDetail::ToInteger(text, std::numeric_limits<int32_t>::min(),
                                                        std::numeric_limits<int32_t>::max()));
    } catch (const std::exception&) {
        return;
    }
    LevelController* levels = LevelController::I();
    // Set before the restart, because GameController::StartGame reads the number from here. The
    // saved progress stays as it is until a win: jumping to level 12 with 3 saved keeps 3, and
    // winning it saves 12. Without a level scene the restart only warns, and the next
    // LevelController::StartGame overwrites the number.
    levels->CurLevelId = level;
    levels->ReStartGame();
}

void ProcedureStarGame::ReportPlayTime(int seconds) {
    if (ReportManager* report = ReportManager::Instance()) report->ReportGamePlayTime(seconds);
}

void ProcedureStarGame::OnReadyExitGame(ObjectArray*) {
    // Goes out ahead of the state change, and so ahead of the save that ProcedureExitGame does on
    // entry.
    MsgDispatcher::SendMessage(GameFramework::GlobalEventType::MineGameExitLogic);
    ChangeState<ProcedureExitGame>(procedureFsm);
}

// ----- ProcedureExitGame -----

void ProcedureExitGame::OnInit(ProcedureOwner* owner) {
    ProcedureBase::OnInit(owner);
    procedureFsm = owner;
}

void ProcedureExitGame::OnEnter(ProcedureOwner* owner) {
    ProcedureBase::OnEnter(owner);
    SaveAndExit();
}

void ProcedureExitGame::OnUpdate(ProcedureOwner* owner, float elapseSeconds, float realElapseSeconds) {
    ProcedureBase::OnUpdate(owner, elapseSeconds, realElapseSeconds);
}

void ProcedureExitGame::OnLeave(ProcedureOwner* owner, bool isShutdown) { ProcedureBase::OnLeave(owner, isShutdown); }

void ProcedureExitGame::OnDestroy(ProcedureOwner* owner) { ProcedureBase::OnDestroy(owner); }

// The save comes before the ExitGame message, so the data is written before listeners act on the
// exit. Its result is discarded: a failed save does not hold up the exit.
void ProcedureExitGame::SaveAndExit() {
    (void)UserDataPrefs::OnSave();
    MsgDispatcher::SendMessage(GameFramework::GlobalEventType::ExitGame);
}

}  // namespace GameFramework::MineGame
