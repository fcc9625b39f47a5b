#pragma once
// The game's three top-level procedures: PreLoad passes straight on to StarGame,
// which runs the whole game (the home screen, the 30 s play-time timer, the
// debugger's level jump) until the framework asks the game to exit; ExitGame then
// saves the user store and announces the exit.
#include <string>

#include "core/events/ObjectArray.h"
#include "core/fsm/ProcedureBase.h"

namespace GameFramework::MineGame {

using ProcedureOwner = IFsm<IProcedureManager>;

class ProcedurePreLoad : public ProcedureBase {
public:
    void OnInit(ProcedureOwner* owner) override;
    void OnEnter(ProcedureOwner* owner) override;
    void OnUpdate(ProcedureOwner* owner, float elapseSeconds, float realElapseSeconds) override;
    void OnLeave(ProcedureOwner* owner, bool isShutdown) override;
    void OnDestroy(ProcedureOwner* owner) override;

private:
    void GoToStarGame();
    ProcedureOwner* procedureFsm = nullptr;
};

class ProcedureStarGame : public ProcedureBase {
public:
    // The debugger command that jumps to a level.
    static constexpr const char* kJumpLevelCommand = "跳关";

    int playTimeTimerId = 0;

    void OnInit(ProcedureOwner* owner) override;
    void OnEnter(ProcedureOwner* owner) override;
    void OnUpdate(ProcedureOwner* owner, float elapseSeconds, float realElapseSeconds) override;
    void OnLeave(ProcedureOwner* owner, bool isShutdown) override;
    void OnDestroy(ProcedureOwner* owner) override;

    // The debugger's text: a decimal integer makes that level current and reloads
    // it in place; any other text is ignored.
    void JumpToLevel(const std::string& text);

private:
    void EnterMainMenu();
    void RegisterJumpLevelCommand();
    void ReportPlayTime(int seconds);
    void OnReadyExitGame(ObjectArray* args);
    ProcedureOwner* procedureFsm = nullptr;
};

class ProcedureExitGame : public ProcedureBase {
public:
    void OnInit(ProcedureOwner* owner) override;
    void OnEnter(ProcedureOwner* owner) override;
    void OnUpdate(ProcedureOwner* owner, float elapseSeconds, float realElapseSeconds) override;
    void OnLeave(ProcedureOwner* owner, bool isShutdown) override;
    void OnDestroy(ProcedureOwner* owner) override;

private:
    void SaveAndExit();
    ProcedureOwner* procedureFsm = nullptr;
};

}  // namespace GameFramework::MineGame
