#pragma once
// The game logic controller of the level flow: the game status, the number of the
// level being played and the saved progress; it starts a level in a freshly loaded
// level scene, restarts it in place, goes home, and keeps the books of a win.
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
    // The level scene.
    static constexpr const char* kLevelScene = "SampleScene";

    std::shared_ptr<LevelManager> levelManager;
    // The level being played (1 = first); not saved.
    int CurLevelId = 0;
    GameStatus gameStatus = GameStatus::Normal;
    // Seconds left of the interstitial cool-down a win from "InterstLevel" on sets;
    // counted down, read by nothing.
    float interstitialCooldown = 0;

    bool ActiveUpdate() const override { return activeUpdate_; }
    void SetActiveUpdate(bool active) override { activeUpdate_ = active; }
    // Takes the progress model from the data pool; the status becomes Normal.
    void OnInit() override;
    void Updata(float elapseSeconds, float) override {
        if (interstitialCooldown > 0) interstitialCooldown -= elapseSeconds;
    }
    // Stops its tick and forgets the single instance.
    void OnDispose() override;

    // A level is being played: the one after the highest won, in a freshly loaded
    // level scene.
    void StartGame();
    // The same level again, in place; without a level scene a warning.
    void ReStartGame();
    // Back to the home screen: status Normal, the in-level screen closed.
    void ExitGame();
    // A won level: status GameOver, the progress raised and saved at once, the
    // "game_complete" report, an interstitial from "InterstLevel" on.
    void GameSuccess();

private:
    bool activeUpdate_ = false;
};

}  // namespace GameFramework::MineGame
