// The level flow as the game shell uses it: the progress model's file, the level
// controller's start, restart and exit, and its disposal.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/registry/GameFrameEntry.h"
#include "data/models/DataManagerPool.h"
#include "data/models/MineGameLogicModule.h"
#include "game/GameTypes.h"
#include "game/level/LevelController.h"
#include "game/level/LevelManager.h"
#include "serialization/files/FileCryptoHelper.h"
#include "tests/data/DataFixture.h"

namespace LevelFlowTests {
namespace {

using namespace GameFramework;
using namespace GameFramework::MineGame;

// Checks the level controller and its saved progress with the game's models registered but no
// level scene loaded. Each test goes through Boot, which starts the model pool before the
// controller is initialised. The stored record becomes levelUserData.levelId during that start,
// and StartGame then works out CurLevelId from it. Pool and controller are shared instances, so a
// test that needs a second start resets both first.
class LevelFlowTest : public DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        RegisterGameModels();
    }
    // The pool started with the game's models, and the controller initialised.
    LevelController* Boot() {
        DataManagerPool::Instance().OnInit();
        LevelController* level = LevelController::I();
        level->OnInit();
        return level;
    }
};

TEST_F(LevelFlowTest, ProgressIsReadSavedAndFreshWhenUnreadable) {
    struct Case {
        const char* what;
        const char* stored;  // null: no file
        int levelId;
    };
    const Case cases[] = {
        {"no file: level 1 next", nullptr, 0},
        {"three levels won", R"({"levelId":3})", 3},
        {"not JSON", "nope", 0},
        {"no such member", R"({"other":9})", 0},
    };
    for (const Case& c : cases) {
        DataManagerPool::ResetForTests();
        LevelController::ResetForTests();
        // A case with null in stored needs the file to be absent, so whatever was left from before
        // goes first.
        std::filesystem::remove(LevelManager().LocalFilePath());
        if (c.stored) {
            ASSERT_TRUE(FileCryptoHelper::SaveModelFile("LevelManager", c.stored, true)) << c.what;
        }
        LevelController* level = Boot();
        ASSERT_TRUE(level->levelManager) << c.what;
        EXPECT_EQ(level->levelManager->levelUserData.levelId, c.levelId) << c.what;
        EXPECT_EQ(level->gameStatus, GameStatus::Normal) << c.what;
        level->StartGame();
        EXPECT_EQ(level->gameStatus, GameStatus::GameStart) << c.what;
        // With {"levelId":3} stored the start gives level 4; an unreadable record counts as 0 and
        // gives level 1.
        EXPECT_EQ(level->CurLevelId, c.levelId + 1) << c.what << ": a start continues after the highest won";
    }
    // The pool's save writes the record as {"levelId":n}.
    LevelController::I()->levelManager->levelUserData.levelId = 7;
    DataManagerPool::Instance().SaveData();
    EXPECT_EQ(FileCryptoHelper::ReadModelFile("LevelManager", true), R"({"levelId":7})");
}

TEST_F(LevelFlowTest, RestartWithoutALevelSceneWarnsAndExitGoesHome) {
    LevelController* level = Boot();
    level->StartGame();
    log_.Clear();
    level->ReStartGame();
    EXPECT_EQ(CountEnding("重新开始关卡失败：关卡场景未加载"), 1u);
    // The refused restart leaves the status as StartGame set it.
    EXPECT_EQ(level->gameStatus, GameStatus::GameStart);
    for (GameStatus from : {GameStatus::GameStart, GameStatus::GameOver, GameStatus::GamePause}) {
        level->gameStatus = from;
        level->ExitGame();
        EXPECT_EQ(level->gameStatus, GameStatus::Normal);
    }
}

TEST_F(LevelFlowTest, DisposalForgetsTheInstanceOnlyAfterItsCall) {
    LevelController* first = Boot();
    first->SetActiveUpdate(true);
    first->CurLevelId = 5;
    first->OnDispose();
    // first is dereferenced up to here; after the next I() it is only compared as an address.
    EXPECT_FALSE(first->ActiveUpdate()) << "the disposed controller is still readable";
    LevelController* next = LevelController::I();
    EXPECT_NE(next, first);
    // The 5 set on the disposed controller must not carry over to the new one.
    EXPECT_EQ(next->CurLevelId, 0);
}

}  // namespace
}  // namespace LevelFlowTests
