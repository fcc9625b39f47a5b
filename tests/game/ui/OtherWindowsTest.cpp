// The two windows nothing in the game opens, over the packed game: the level-end
// screen's label and buttons, and the agreement page chosen by its argument.
#include <string>

#include "tests/game/ui/WindowsFixture.h"

namespace GameWindowsTests {
namespace {

class OtherWindowsTest : public WindowsFixture {};

TEST_F(OtherWindowsTest, TheLevelEndScreen) {
    struct Case {
        const char* button;
        GameStatus status;
        bool closes;
        GameStatus after;
        int level;  // the level after the tap
        bool home;  // the home screen opens
        size_t clicks;
        size_t shares;
    };
    // Two levels won, the second being played: the next start plays level 3.
    const Case cases[] = {
        {"btn_ReStartGame", GameStatus::GameOver, false, GameStatus::GameOver, 2, false, 1, 0},
        {"btn_StartNextGame", GameStatus::GameStart, false, GameStatus::GameStart, 2, false, 0, 0},
        {"btn_StartNextGame", GameStatus::GameOver, true, GameStatus::GameStart, 3, false, 1, 0},
        {"btn_BackHome", GameStatus::GameOver, true, GameStatus::Normal, 2, true, 1, 0},
        // The game's share; the SDK share function bound to the button adds nothing.
        {"btn_Share", GameStatus::GameOver, false, GameStatus::GameOver, 2, false, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " in " + std::to_string(static_cast<int>(c.status)));
        windowMessages.clear();
        WonLevels(2);
        Level()->CurLevelId = 2;
        Level()->gameStatus = c.status;
        auto over = Open<GameOverUI>();
        EXPECT_EQ(over->txt_LevelInfo->text, "LEVEL 2");
        const size_t clicks = Clicks();
        const size_t shares = Calls("shareText");
        Tap(over->Get(c.button));
        Engine::EngineLoop::RunFrames(60);
        EXPECT_EQ(Messages("CloseUI GameOverUI"), c.closes ? 1u : 0u);
        EXPECT_EQ(Level()->gameStatus, c.after);
        EXPECT_EQ(Level()->CurLevelId, c.level);
        EXPECT_EQ(Messages("OpenUI MainUI"), c.home ? 1u : 0u);
        EXPECT_EQ(Clicks(), clicks + c.clicks);
        EXPECT_EQ(Calls("shareText"), shares + c.shares);
        Close<GameOverUI>();
        Close<MainUI>();
    }
}

TEST_F(OtherWindowsTest, TheShareButtonShowsOnlyWhileSharingIsOpen) {
    AndroidLibrary::Answer("isShowShare", false);
    auto over = Open<GameOverUI>();
    EXPECT_FALSE(Shown(over->btn_Share));
    EXPECT_TRUE(Shown(over->btn_BackHome));
}

TEST_F(OtherWindowsTest, TheAgreementPageShowsTheTextItsArgumentChooses) {
    struct Case {
        const char* what;
        ObjectArray args;
        bool userAgreement;
    };
    const Case cases[] = {{"true", {true}, true}, {"false", {false}, false}, {"none", {}, false}, {"1", {1}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        windowMessages.clear();
        auto page = Open<UserAgreementUI>(c.args);
        EXPECT_EQ(page->isUserAgreement, c.userAgreement);
        EXPECT_EQ(Shown(page->userAgreement), c.userAgreement);
        EXPECT_EQ(Shown(page->privacy), !c.userAgreement) << "the other page stays as authored: hidden";
        Tap(page->backBtn);
        EXPECT_TRUE(WaitFor("CloseUI UserAgreementUI"));
    }
}

}  // namespace
}  // namespace GameWindowsTests
