// The in-level screen over the packed game: the level label, the settings button
// that pauses only a running level, and showing and hiding that button.
#include <string>

#include "tests/game/ui/WindowsFixture.h"

namespace GameWindowsTests {
namespace {

class GameUITest : public WindowsFixture {};

TEST_F(GameUITest, TheLabelShowsTheLevelBeingPlayed) {
    struct Case {
        int level;
        const char* label;
    };
    const Case cases[] = {{7, "level 7"}, {1, "level 1"}, {12, "level 12"}};
    auto game = Open<GameUI>();
    for (const Case& c : cases) {
        Level()->CurLevelId = c.level;
        game->Refresh();
        EXPECT_EQ(game->txt_LevelInfo->text, c.label);
    }
    // Opened in level 7, the label is right from its first frame.
    Close<GameUI>();
    Level()->CurLevelId = 7;
    auto again = UI()->Show<GameUI>();
    ASSERT_TRUE(Engine::EngineLoop::RunUntil([again] { return static_cast<bool>(again->gameObject); }, 30));
    EXPECT_EQ(again->txt_LevelInfo->text, "level 7");
}

TEST_F(GameUITest, TheSettingsButtonActsOnlyWhileALevelIsBeingPlayed) {
    struct Case {
        GameStatus status;
        bool opens;
    };
    const Case cases[] = {{GameStatus::GameStart, true},
                          {GameStatus::GameOver, false},
                          {GameStatus::Normal, false},
                          {GameStatus::GamePause, false}};
    auto game = Open<GameUI>();
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.status));
        windowMessages.clear();
        Level()->gameStatus = c.status;
        const size_t clicks = Clicks();
        Tap(game->btn_Setting);
        Engine::EngineLoop::RunFrames(60);
        EXPECT_EQ(Messages("OpenUI SettingUI"), c.opens ? 1u : 0u);
        EXPECT_EQ(UI()->GetUI<SettingUI>() != nullptr, c.opens);
        EXPECT_EQ(Clicks(), clicks + (c.opens ? 1 : 0));
        EXPECT_EQ(Level()->gameStatus, c.opens ? GameStatus::GamePause : c.status);
        Close<SettingUI>();
    }
}

TEST_F(GameUITest, TheSettingsButtonHidesAndComesBackWithARefresh) {
    auto game = Open<GameUI>();
    EXPECT_TRUE(Shown(game->btn_Setting));
    game->CloseSettingBtnStatus();
    EXPECT_FALSE(Shown(game->btn_Setting));
    game->ShowSettingBtnStatus();
    EXPECT_TRUE(Shown(game->btn_Setting));
    game->CloseSettingBtnStatus();
    game->Refresh();
    EXPECT_TRUE(Shown(game->btn_Setting));
    // A refresh before the window has its object changes nothing and fails nothing.
    Close<GameUI>();
    auto loading = UI()->Show<GameUI>();
    loading->Refresh();
    EXPECT_FALSE(loading->gameObject);
}

}  // namespace
}  // namespace GameWindowsTests
