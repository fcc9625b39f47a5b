// The level flow over the packed game: from the home screen, levels cycle through
// "LevelConfig" in the freshly loaded level scene, a win raises and saves the
// progress at once and plays the win sequence, a restart keeps one level object,
// the interstitial from "InterstLevel" on, and the reports of a level.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/registry/GameFrameEntry.h"
#include "game/config/ConfigMgr.h"
#include "game/drag/DragController.h"
#include "game/level/GameController.h"
#include "game/level/LevelController.h"
#include "game/ui/GameUI.h"
#include "game/ui/MainUI.h"
#include "game/ui/SettingUI.h"
#include "platform/AndroidLibrary.h"
#include "platform/Audio.h"
#include "platform/UI.h"
#include "serialization/files/FileCryptoHelper.h"
#include "tests/game/level/LevelFixture.h"
#include "ui/window/UIModule.h"

namespace GameTests {
namespace {

// Plays whole levels through the level controller, with the real scene, windows, sound and reports
// behind it. Tests of the scene start a level with StartAfter, which sets the progress and runs
// frames until the level object and its pieces are there. Tests of the win rules set levelId and
// CurLevelId directly and call GameSuccess without loading a level. Progress, CurLevelId and
// gameStatus live in the shared controller, so each step inside a loop sees what the step before
// left there.
class LevelPlayTest : public LevelFixture {};

TEST_F(LevelPlayTest, LevelsCycleThroughTheTable) {
    // Three rows of the game's own levels.
    ConfigMgr& config = ConfigMgr::Instance();
    std::vector<LevelConfig> rows;
    // Copies the rows, because the table they come from is cleared below and refilled with just
    // these three.
    for (const auto& [key, row] : config.dicLevel)
        if (rows.size() < 3) rows.push_back(row);
    ASSERT_EQ(rows.size(), 3u);
    config.dicLevel.clear();
    for (const LevelConfig& row : rows) config.dicLevel.TryAdd(row.UniqueID(), row);
    for (int level = 1; level <= 5; ++level) {
        const std::string loaded = StartAfter(level - 1);
        EXPECT_EQ(Level()->CurLevelId, level);
        EXPECT_EQ(Level()->gameStatus, GameStatus::GameStart);
        // The table wraps around: level 3 takes index 2, level 4 takes (4 - 1) % 3 = 0 and level 5
        // takes index 1. The suffix is the one an instantiated prefab's name carries.
        EXPECT_EQ(loaded, rows[static_cast<size_t>((level - 1) % 3)].levelName + "(Clone)") << level;
        ASSERT_NE(LevelObject(), nullptr);
        EXPECT_NE(LevelObject()->GetComponent<DragController>(), nullptr);
    }
    auto ui = GameFrameEntry::HaveModule<UIModule>();
    EXPECT_TRUE(ui->GetUI<MainMenu::GameUI>());
}

TEST_F(LevelPlayTest, AWinRaisesTheProgressAndSavesItAtOnce) {
    struct Case {
        int saved;    // progress before
        int level;    // the level won
        int after;    // progress after
    };
    // A win only ever raises the progress: winning level 5 with 9 saved keeps 9, while winning
    // level 4 with 3 saved gives 4.
    const std::vector<Case> cases = {{0, 1, 1}, {9, 5, 9}, {3, 4, 4}};
    for (const Case& c : cases) {
        Level()->levelManager->levelUserData.levelId = c.saved;
        Level()->CurLevelId = c.level;
        Level()->GameSuccess();
        EXPECT_EQ(Level()->gameStatus, GameStatus::GameOver);
        EXPECT_EQ(Level()->levelManager->levelUserData.levelId, c.after);
        // The test never calls the pool's SaveData, so the file can hold this value only if
        // GameSuccess wrote it.
        EXPECT_EQ(FileCryptoHelper::ReadModelFile("LevelManager", true),
                  "{\"levelId\":" + std::to_string(c.after) + "}");
    }
    // The next start continues after the highest won.
    Level()->levelManager->levelUserData.levelId = 9;
    StartAfter(9);
    // CurLevelId was 4 after the last case, so 10 can only come from the saved progress of 9.
    EXPECT_EQ(Level()->CurLevelId, 10);
}

TEST_F(LevelPlayTest, ARestartKeepsOneLevelObject) {
    const std::string first = StartAfter(0);
    ASSERT_FALSE(first.empty());
    GameController* controller = GameController::Instance;
    for (int i = 0; i < 2; ++i) {
        Level()->ReStartGame();
        // LevelObject gives null unless the root has exactly one child, so the wait goes on while
        // there are none or two.
        ASSERT_TRUE(RunUntil([] { return LevelObject() != nullptr; }, 300));
        EXPECT_EQ(GameController::Instance, controller);  // no scene reload
        EXPECT_EQ(controller->LevelRoot->childCount(), 1);
        EXPECT_EQ(LevelObject()->name(), first);
    }
}

TEST_F(LevelPlayTest, InterstitialsFromInterstLevelOn) {
    // The threshold is inclusive: level 2 shows no interstitial, level 3 is the first that does.
    ConfigMgr::Instance().settingConfig->InterstLevel = 3;
    for (int level = 1; level <= 4; ++level) {
        // The recorded calls add up over the loop, so each level is judged by the difference from
        // this count.
        const size_t before = Engine::AndroidLibrary::CallsOf("showInterstitialResult").size();
        Level()->CurLevelId = level;
        Level()->GameSuccess();
        EXPECT_EQ(Engine::AndroidLibrary::CallsOf("showInterstitialResult").size() - before, level >= 3 ? 1u : 0u)
            << level;
    }
    // Without a setting row: a warning and no interstitial.
    ConfigMgr::Instance().settingConfig.reset();
    Engine::LogCapture log;
    const size_t before = Engine::AndroidLibrary::CallsOf("showInterstitialResult").size();
    Level()->GameSuccess();
    EXPECT_EQ(Engine::AndroidLibrary::CallsOf("showInterstitialResult").size(), before);
    EXPECT_TRUE(log.Contains("没有SettingConfig行，不显示插屏广告"));
}

TEST_F(LevelPlayTest, TheWinSequenceThenTheNextLevelInAFreshScene) {
    StartAfter(0);
    GameController* first = GameController::Instance;
    ASSERT_NE(first, nullptr);
    const size_t wins = Played("win");
    first->PlayWinSequence();
    // No frame has run since the call, so the status and the progress must change at the start of
    // the sequence and not at its end.
    EXPECT_EQ(Level()->gameStatus, GameStatus::GameOver);
    EXPECT_EQ(Level()->levelManager->levelUserData.levelId, 1);
    // The win sound about half a second in, the effect shown, then the next level.
    Engine::EngineLoop::RunFrames(20);  // 0.33 s at 60 frames a second
    EXPECT_EQ(Played("win"), wins);
    Engine::EngineLoop::RunFrames(20);
    // After 40 frames, about 0.67 s, the sound has played exactly once, so it falls between frames
    // 21 and 40.
    EXPECT_EQ(Played("win"), wins + 1);
    ASSERT_TRUE(first->effect);
    EXPECT_TRUE(first->effect->activeSelf());
    // The old controller goes with its scene (a new one may take its address).
    Engine::Ref<GameController> old(first);
    ASSERT_TRUE(RunUntil([&old] { return !old.alive() && GameController::Instance && LevelObject(); }, 300));
    EXPECT_EQ(Level()->CurLevelId, 2);
    EXPECT_EQ(Level()->gameStatus, GameStatus::GameStart);
}

TEST_F(LevelPlayTest, TheReportsOfALevel) {
    // Two levels won means level 3 is played, the value both reports must carry in "mode_level".
    StartAfter(2);
    Level()->GameSuccess();
    std::vector<std::string> names;
    for (const auto& e : reports.JsonEvents())
        if (e.eventName == "game_start" || e.eventName == "game_complete") {
            names.push_back(e.eventName);
            bool level = false;
            for (const auto& [key, value] : e.properties) level = level || (key == "mode_level" && value == "3");
            EXPECT_TRUE(level) << e.eventName;
        }
    // Comparing the whole list checks order and number together: a second "game_start" or a
    // swapped pair fails.
    EXPECT_EQ(names, (std::vector<std::string>{"game_start", "game_complete"}));
}

TEST_F(LevelPlayTest, TheInLevelScreenAnswersTapsInTheLevelScene) {
    ASSERT_FALSE(StartAfter(0).empty());
    auto ui = GameFrameEntry::HaveModule<UIModule>();
    ASSERT_TRUE(RunUntil([&ui] { return ui->GetUI<MainMenu::GameUI>() != nullptr; }, 120));
    Engine::EngineLoop::RunFrames(30);
    auto game = ui->GetUI<MainMenu::GameUI>();
    ASSERT_TRUE(game->btn_Setting);
    const auto* rect = dynamic_cast<const Engine::RectTransform*>(game->btn_Setting->transform());
    ASSERT_NE(rect, nullptr);
    const Engine::Rect r = rect->worldRect();
    // The centre of the button's world rect is used directly as a touch position, so this relies
    // on the canvas's world units matching screen pixels. A rect at x 100 with width 40 is touched
    // at x 120.
    const Engine::Vector2 at{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    TouchAt(at, Engine::TouchPhase::Began);
    // TouchAt steps one frame per call, so press and release reach the screen in separate frames
    // at the same point, as a tap.
    TouchAt(at, Engine::TouchPhase::Ended);
    EXPECT_TRUE(RunUntil([&ui] { return ui->GetUI<MainMenu::SettingUI>() != nullptr; }, 60))
        << "the settings button's tap reached it";
}

TEST_F(LevelPlayTest, NoRowForTheLevelGoesHome) {
    ConfigMgr::Instance().dicLevel.clear();
    Engine::LogCapture log;
    Level()->levelManager->levelUserData.levelId = 0;
    // Started directly and not with StartAfter, which expects a level object to appear and would
    // report a failure here.
    Level()->StartGame();
    // Progress 0 asks for level 1, the number named in the warning.
    ASSERT_TRUE(RunUntil([&] { return log.Contains("关卡配置中没有关卡[1]对应的行"); }, 300));
    Engine::EngineLoop::RunFrames(30);
    EXPECT_EQ(Level()->gameStatus, GameStatus::Normal);
    EXPECT_EQ(LevelObject(), nullptr);
    auto ui = GameFrameEntry::HaveModule<UIModule>();
    EXPECT_TRUE(ui->GetUI<MainMenu::MainUI>());
    EXPECT_FALSE(ui->GetUI<MainMenu::GameUI>());
}

}  // namespace
}  // namespace GameTests
