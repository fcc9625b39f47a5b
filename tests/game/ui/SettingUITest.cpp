// The settings popup over the packed game: the level's buttons only over a level,
// the sound and vibration switches with their sliders and icons from the atlas
// "NewSetting", the buttons, and a paused level running again once it has closed.
#include <string>

#include "platform/Texture.h"
#include "tests/game/ui/WindowsFixture.h"

namespace GameWindowsTests {
namespace {

// Drives the settings popup by taps and compares the stored settings, the widgets, the level
// status and the Android calls before and after. It is opened directly, from the home screen, or
// through OpenOverLevel, which leaves the level paused as in play. Icons arrive later than the
// popup itself, so sprite checks go through ShowsSprite, which runs frames until the name matches.
// Waits on window messages also accept ones already recorded, so loops that wait for the same
// message in each pass empty the record first.
class SettingUITest : public WindowsFixture {
protected:
    // The popup opened as the in-level screen opens it, over a running level.
    std::shared_ptr<SettingUI> OpenOverLevel() {
        auto game = Open<GameUI>();
        // The in-level button reacts only in GameStart, so the status has to be set before the
        // tap. The tap then turns it into GamePause, which is the status callers find when this
        // returns.
        Level()->gameStatus = GameStatus::GameStart;
        Tap(game->btn_Setting);
        EXPECT_TRUE(WaitFor("OpenUI SettingUI"));
        return UI()->GetUI<SettingUI>();
    }
    // Frames until the image shows the sprite (the atlas loads in the frame loop).
    static bool ShowsSprite(Engine::Image* image, const std::string& sprite) {
        // The sprite is null until one is assigned, hence the test before its name is read. After
        // 60 frames without a match the result is false, so callers must check it. The raw image
        // pointer is used in every frame, so the window has to stay open meanwhile.
        return Engine::EngineLoop::RunUntil([image, sprite] { return image->sprite && image->sprite->name() == sprite; }, 60);
    }
};

TEST_F(SettingUITest, TheLevelButtonsShowOnlyOverALevel) {
    struct Case {
        const char* from;
        bool overLevel;
    };
    const Case cases[] = {{"the home screen", false}, {"a level", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        // Without this the second pass would take the first pass's "OpenUI SettingUI" for its own
        // and go on before the popup had opened.
        windowMessages.clear();
        std::shared_ptr<SettingUI> settings;
        if (c.overLevel) {
            settings = OpenOverLevel();
        } else {
            Level()->gameStatus = GameStatus::Normal;
            auto home = Open<MainUI>();
            Tap(home->btn_Setting);
            ASSERT_TRUE(WaitFor("OpenUI SettingUI"));
            settings = UI()->GetUI<SettingUI>();
        }
        ASSERT_TRUE(settings);
        EXPECT_EQ(Shown(settings->GameBtnPanel), c.overLevel);
        EXPECT_EQ(Shown(settings->btn_BackHome), c.overLevel);
        EXPECT_EQ(Shown(settings->btn_ReStart), c.overLevel);
        EXPECT_TRUE(Shown(settings->HomeBtnPanel));
        EXPECT_TRUE(Shown(settings->btn_Close));
        // Close returns at once for a window that is not open, so the same three calls serve both
        // cases, though each opened only one of the two screens below the popup.
        Close<SettingUI>();
        Close<MainUI>();
        Close<GameUI>();
    }
}

TEST_F(SettingUITest, TheSoundSwitchMutesAboveNinetyNineHundredthsElseTurnsBothOnWithAClick) {
    struct Case {
        float music;
        float sound;
        float expected;  // music and sound after the tap
    };
    // The limit is strict: music at 0.995 mutes, while exactly 0.99 turns both volumes up to 1.
    // Music at 1.0 mutes even with sound at 0.4, and 0.5 with 0.8 goes to full and not to silence,
    // so a partly lowered volume counts as off.
    const Case cases[] = {{0.995f, 1.0f, 0.0f}, {1.0f, 0.4f, 0.0f}, {0.99f, 0.0f, 1.0f}, {0.5f, 0.0f, 1.0f},
                          {0.0f, 0.0f, 1.0f}, {0.5f, 0.8f, 1.0f}};
    auto settings = Open<SettingUI>();
    int volumeMessages = 0;
    // Declared after the counter its handler captures by reference, so it is destroyed first and
    // the handler never outlives the counter.
    auto listener = MsgDispatcher::AddScopedEventListener(
        "GlobalVolumeChange", MsgDispatcher::EventHandler([&volumeMessages](ObjectArray*) { ++volumeMessages; }));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.music) + " / " + std::to_string(c.sound));
        GlobalData::SetMusicGameVolume(c.music);
        GlobalData::SetSoundGameVolume(c.sound);
        settings->Refresh();
        // Zeroed after the two setters and the refresh, so that only messages caused by the tap
        // are counted.
        volumeMessages = 0;
        const size_t clicks = Clicks();
        Tap(settings->slide_Voice);
        Engine::EngineLoop::RunFrames(10);  // time for a click sound to load and start
        EXPECT_FLOAT_EQ(GlobalData::MusicGameVolume(), c.expected);
        EXPECT_FLOAT_EQ(GlobalData::SoundGameVolume(), c.expected);
        EXPECT_EQ(volumeMessages, 2) << "music, then sound, through the audio manager";
        EXPECT_EQ(Clicks(), clicks + (c.expected > 0 ? 1 : 0)) << "a click only when turning sound on";
        EXPECT_FLOAT_EQ(settings->slide_Voice->value(), c.expected > 0 ? 1.0f : 0.0f);
        EXPECT_TRUE(ShowsSprite(settings->img_Voice.get(), c.expected > 0 ? "icon_shengyinkai" : "icon_shengyinguan"));
    }
}

TEST_F(SettingUITest, TheVibrationSwitchFlipsTheSettingWithAClick) {
    struct Case {
        int before;
        int after;
        float slider;
        const char* sprite;
    };
    const Case cases[] = {{0, 1, 1.0f, "icon_zhendongkai"}, {1, 0, 0.0f, "icon_zhendongguan"}};
    auto settings = Open<SettingUI>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        // No refresh follows, unlike in the sound test: the slider and icon checked below must be
        // brought up to date by the tap itself.
        GlobalData::SetVibration(c.before);
        const size_t clicks = Clicks();
        Tap(settings->slide_Vibrator);
        Engine::EngineLoop::RunFrames(10);  // time for a click sound to load and start
        EXPECT_EQ(GlobalData::Vibration(), c.after);
        EXPECT_EQ(Clicks(), clicks + 1);
        EXPECT_FLOAT_EQ(settings->slide_Vibrator->value(), c.slider);
        EXPECT_TRUE(ShowsSprite(settings->img_Vibrator.get(), c.sprite));
    }
}

TEST_F(SettingUITest, TheSwitchesShowTheStoredSettingsWhenOpened) {
    struct Case {
        int vibration;
        float sound;
        float vibrationSlider;
        float soundSlider;
        const char* vibrationSprite;
        const char* soundSprite;
    };
    // The sound slider knows only on and off: a stored 0.2 shows as 1 with the "on" icon, and only
    // 0 shows as off. The last case also mixes the two settings, so neither switch can be reading
    // the other's value.
    const Case cases[] = {{1, 1.0f, 1, 1, "icon_zhendongkai", "icon_shengyinkai"},
                          {0, 0.0f, 0, 0, "icon_zhendongguan", "icon_shengyinguan"},
                          {0, 0.2f, 0, 1, "icon_zhendongguan", "icon_shengyinkai"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.vibration) + " / " + std::to_string(c.sound));
        GlobalData::SetVibration(c.vibration);
        GlobalData::SetSoundGameVolume(c.sound);
        // Opened anew in each pass, after the settings are stored, because the test is about what
        // the opening itself puts on the widgets.
        auto settings = Open<SettingUI>();
        EXPECT_FLOAT_EQ(settings->slide_Vibrator->value(), c.vibrationSlider);
        EXPECT_FLOAT_EQ(settings->slide_Voice->value(), c.soundSlider);
        EXPECT_TRUE(ShowsSprite(settings->img_Vibrator.get(), c.vibrationSprite));
        EXPECT_TRUE(ShowsSprite(settings->img_Voice.get(), c.soundSprite));
        // The icons keep their authored size.
        EXPECT_EQ(Rect(settings->img_Voice->gameObject())->sizeDelta, (Engine::Vector2{80, 80}));
        Close<SettingUI>();
    }
}

TEST_F(SettingUITest, ClosingRunsAPausedLevelAgainOnceTheWindowIsGone) {
    struct Case {
        GameStatus whileOpen;
        GameStatus afterClose;
    };
    const Case cases[] = {{GameStatus::GamePause, GameStatus::GameStart},
                          {GameStatus::Normal, GameStatus::Normal},
                          {GameStatus::GameOver, GameStatus::GameOver},
                          {GameStatus::GameStart, GameStatus::GameStart}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.whileOpen));
        windowMessages.clear();
        auto settings = Open<SettingUI>();
        // Set by hand once the popup is open, so the case tests the status found at closing,
        // whatever it was at opening. Only GamePause changes, to GameStart; a finished level must
        // not be started again by closing the popup.
        Level()->gameStatus = c.whileOpen;
        const size_t clicks = Clicks();
        Tap(settings->btn_Close);
        // The tap runs just two frames, so the fade is still under way here. The level may resume
        // only after the close message.
        EXPECT_EQ(Level()->gameStatus, c.whileOpen) << "unchanged while the closing fades out";
        ASSERT_TRUE(WaitFor("CloseUI SettingUI"));
        EXPECT_EQ(Level()->gameStatus, c.afterClose);
        EXPECT_EQ(Clicks(), clicks + 1);
    }
}

TEST_F(SettingUITest, BackHomeLeavesTheLevelWithoutASound) {
    auto settings = OpenOverLevel();
    ASSERT_EQ(Level()->gameStatus, GameStatus::GamePause);
    const size_t clicks = Clicks();
    Tap(settings->btn_BackHome);
    // The status must leave GamePause before the popup is gone: its closing turns a paused level
    // into a running one, which would leave a level playing behind the home screen.
    EXPECT_EQ(Level()->gameStatus, GameStatus::Normal);
    ASSERT_TRUE(WaitFor("CloseUI SettingUI"));
    ASSERT_TRUE(WaitFor("CloseUI GameUI"));
    ASSERT_TRUE(WaitFor("OpenUI MainUI"));
    EXPECT_EQ(Level()->gameStatus, GameStatus::Normal) << "the closed popup resumes nothing";
    EXPECT_EQ(Clicks(), clicks);
}

TEST_F(SettingUITest, RestartClosesThePopupAndPlaysTheLevelAgain) {
    auto settings = OpenOverLevel();
    // Differs from what a fresh start would pick by progress: restart has to keep the number,
    // where the home screen's start button moves on to the level after the highest won.
    Level()->CurLevelId = 4;
    const size_t clicks = Clicks();
    Tap(settings->btn_ReStart);
    ASSERT_TRUE(WaitFor("CloseUI SettingUI"));
    EXPECT_EQ(Clicks(), clicks + 1);
    EXPECT_EQ(Level()->gameStatus, GameStatus::GameStart);
    EXPECT_EQ(Level()->CurLevelId, 4) << "the same level";
    EXPECT_TRUE(UI()->GetUI<GameUI>());
}

TEST_F(SettingUITest, ShareFeedbackAndPrivacy) {
    struct Case {
        const char* button;
        const char* call;  // the Android call the tap makes; none for the privacy button
    };
    const Case cases[] = {{"btn_Share", "shareText"}, {"btn_Edit", "showFeedback"}, {"btn_Privacy", nullptr}};
    auto settings = Open<SettingUI>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // The total over all Android calls is needed for the privacy button, which has no call
        // name to look for and must add none.
        const size_t calls = AndroidLibrary::Calls().size();
        const size_t clicks = Clicks();
        Tap(settings->Get(c.button));
        Engine::EngineLoop::RunFrames(10);  // time for a click sound to load and start
        if (c.call) {
            // An absolute count works here because each call name occurs in one case only.
            EXPECT_EQ(Calls(c.call), 1u);
        } else {
            EXPECT_EQ(AndroidLibrary::Calls().size(), calls) << "the privacy button does nothing";
        }
        EXPECT_EQ(Clicks(), clicks) << "no click sound";
        EXPECT_TRUE(UI()->GetUI<SettingUI>()) << "the popup stays open";
    }
}

TEST_F(SettingUITest, TheFeedbackButtonShowsOnlyWhileFeedbackIsOpen) {
    // Answered before the opening, in place of the true from SetUp. The share button has its own
    // function and stays visible.
    AndroidLibrary::Answer("isShowFeedback", false);
    auto settings = Open<SettingUI>();
    EXPECT_FALSE(Shown(settings->btn_Edit));
    EXPECT_TRUE(Shown(settings->btn_Share));
}

}  // namespace
}  // namespace GameWindowsTests
