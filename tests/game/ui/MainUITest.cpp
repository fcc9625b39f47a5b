// The home screen over the packed game: the banner hidden while it is open, the
// start button, the settings button, the agreement buttons with their SDK
// functions and the once-only tip.
#include <string>
#include <vector>

#include "sdk/AppUserManager.h"
#include "tests/game/ui/WindowsFixture.h"
#include "ui/sdk/AntiAddiction.h"

namespace GameWindowsTests {
namespace {

// Opens the home screen over the packed game and checks its outside effects: Android calls, window
// messages, click sounds, the level controller's state and the stored agreement flag. Click and
// call counts are mostly read just before a tap and compared after it, so earlier sounds and calls
// do not matter. The level controller, the banner flags, the user store and the message record
// outlive a pass of a case loop, so the looped tests reset what they rely on in each pass.
class MainUITest : public WindowsFixture {};

TEST_F(MainUITest, TheBannerIsHiddenWhileTheHomeScreenIsOpen) {
    auto home = Open<MainUI>();
    EXPECT_EQ(Calls("hideBannerStatic"), 1u);
    EXPECT_EQ(Calls("showBannerStatic"), 0u);
    Close<MainUI>();
    const auto shown = AndroidLibrary::CallsOf("showBannerStatic");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->args, (std::vector<Engine::AndroidValue>{int32_t{1}, true}));
    // Still the single call made on opening: closing asks for the banner to be shown and does not
    // hide it a second time.
    EXPECT_EQ(Calls("hideBannerStatic"), 1u);
}

TEST_F(MainUITest, StartClosesTheHealthBannerStartsTheNextLevelAndShowsTheGameScreen) {
    struct Case {
        const char* what;
        bool gameScreenOpen;
    };
    const Case cases[] = {{"the game screen opens", false}, {"the open game screen is refreshed", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The count of "OpenUI GameUI" below covers the whole record. In the second case the
        // opening just ahead adds one, and the start must leave it at 1.
        windowMessages.clear();
        Level()->gameStatus = GameStatus::Normal;
        // Zeroed so that the 7 expected later can come only from the start: with level 6 won, it
        // plays 6 + 1.
        Level()->CurLevelId = 0;
        WonLevels(6);
        std::shared_ptr<GameUI> before;
        if (c.gameScreenOpen) before = Open<GameUI>();
        AppUserManager::Instance()->ShowAntiAddiction(false, -60, "#FFFFFF", "");
        ASSERT_TRUE(AntiAddiction::IsShowAntiAddiction);
        auto home = Open<MainUI>();
        const size_t clicks = Clicks();

        Tap(home->btn_StartGame);
        EXPECT_TRUE(AntiAddiction::IsCloseAntiAddiction);
        EXPECT_EQ(Level()->gameStatus, GameStatus::GameStart);
        EXPECT_EQ(Level()->CurLevelId, 7) << "the level after the highest won";
        ASSERT_TRUE(WaitFor("CloseUI MainUI"));
        EXPECT_EQ(UI()->GetUI<MainUI>(), nullptr);
        EXPECT_EQ(Clicks(), clicks + 1);
        auto game = UI()->GetUI<GameUI>();
        ASSERT_TRUE(game);
        if (c.gameScreenOpen) {
            EXPECT_EQ(game, before);
            EXPECT_EQ(Messages("OpenUI GameUI"), 1u) << "not opened again";
        } else {
            EXPECT_TRUE(WaitFor("OpenUI GameUI"));
        }
        // In the second case the screen was opened while CurLevelId was still 0, so this label
        // also proves the refresh.
        EXPECT_EQ(game->txt_LevelInfo->text, "level 7");
        EXPECT_TRUE(Shown(game->btn_Setting));

        Close<GameUI>();
        // The banner's flags are static and would otherwise carry over into the next case.
        AntiAddiction::ResetForTests();
    }
}

TEST_F(MainUITest, TheSettingsButtonOpensTheSettingsWithAClick) {
    auto home = Open<MainUI>();
    const size_t clicks = Clicks();
    Tap(home->btn_Setting);
    ASSERT_TRUE(WaitFor("OpenUI SettingUI"));
    EXPECT_EQ(Clicks(), clicks + 1);
    EXPECT_EQ(Level()->gameStatus, GameStatus::Normal) << "the home screen pauses nothing";
}

TEST_F(MainUITest, TheOnceTipGoesForGoodAfterEitherAgreementButton) {
    struct Case {
        const char* button;
        const char* sdkCall;  // the SDK function bound to the button
    };
    const Case cases[] = {{"btnPivacy", "gotoPrivacyPolicyStatic"}, {"btnUserDeal", "gotoTermsServiceStatic"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // Each button has to start from a store with no agreement in it, or the tip would already
        // be hidden by the first case's tap.
        UserDataPrefs::DeleteAll();
        ASSERT_TRUE(UserDataPrefs::OnSave());
        auto home = Open<MainUI>();
        EXPECT_TRUE(Shown(home->imgOnceTip)) << "shown until an agreement button is pressed";
        const size_t sdkCalls = Calls(c.sdkCall);
        const size_t clicks = Clicks();

        Tap(home->Get(c.button));
        Engine::EngineLoop::RunFrames(10);  // time for a click sound to load and start
        EXPECT_FALSE(Shown(home->imgOnceTip));
        EXPECT_EQ(GlobalData::ClickUserProtocol(), 1);
        EXPECT_EQ(Calls(c.sdkCall), sdkCalls + 1) << "the SDK function runs as well";
        EXPECT_EQ(Clicks(), clicks) << "no click sound";

        // Saved in the user store, read again by a later run: the tip stays away.
        ASSERT_TRUE(UserDataPrefs::OnSave());
        UserDataPrefs::ResetForTests();
        UserDataPrefs::OnInit();
        Close<MainUI>();
        home = Open<MainUI>();
        EXPECT_FALSE(Shown(home->imgOnceTip));
        EXPECT_TRUE(Shown(home->btnPivacy));
        Close<MainUI>();
    }
}

TEST_F(MainUITest, TheAgreementButtonsShowOnlyWhileTheirFunctionIsOpen) {
    // Replaces the true answered in SetUp, before the window opens. The start button and the tip
    // stay visible, so the answer affects the agreement buttons and not the whole screen.
    AndroidLibrary::Answer("isShowPolicy", false);
    auto home = Open<MainUI>();
    EXPECT_FALSE(Shown(home->btnPivacy));
    EXPECT_FALSE(Shown(home->btnUserDeal));
    EXPECT_TRUE(Shown(home->btn_StartGame));
    EXPECT_TRUE(Shown(home->imgOnceTip));
}

}  // namespace
}  // namespace GameWindowsTests
