#pragma once
// The game logic controller of the level flow: the game status, the number of the
// level being played and the saved progress. So far it carries what the game shell
// calls (initialisation, start, restart and exit); loading the level scene and the
// win bookkeeping come with the play loop.
#include <memory>

#include "core/util/Singletons.h"
#include "data/models/IControl.h"
#include "game/level/GameStatus.h"
#include "game/level/LevelManager.h"

namespace GameFramework::MineGame {

class LevelController : public ControlBase<LevelController>, public IControl {
public:
    // The in-level screen, closed on the way home.
    static constexpr const char* kGameUI = "GameUI";

    std::shared_ptr<LevelManager> levelManager;
    // The level being played (1 = first); not saved.
    int CurLevelId = 0;
    GameStatus gameStatus = GameStatus::Normal;

    bool ActiveUpdate() const override { return activeUpdate_; }
    void SetActiveUpdate(bool active) override { activeUpdate_ = active; }
    // Takes the progress model from the data pool; the status becomes Normal.
    void OnInit() override;
    void Updata(float, float) override {}
    // Stops its tick and forgets the single instance.
    void OnDispose() override;

    // A level is being played: the one after the highest won.
    void StartGame();
    // The same level again, in place; without a level scene a warning.
    void ReStartGame();
    // Back to the home screen: status Normal, the in-level screen closed.
    void ExitGame();

private:
    bool activeUpdate_ = false;
};

}  // namespace GameFramework::MineGame
