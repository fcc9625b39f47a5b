// The health-advisory banner as the app ships it ("AntiAddiction" of the built-in
// resources) under the UI root, driven through the user facade: its text by age
// level, placement, colour, the endless scroll, the once-per-process show and close
// and their refusals; and the age-rating button (a test button with three badges).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/settings/AppSetting.h"
#include "platform/AndroidLibrary.h"
#include "platform/Texture.h"
#include "platform/Time.h"
#include "sdk/AppUserManager.h"
#include "tests/ui/WindowFixture.h"
#include "ui/sdk/AntiAddiction.h"

namespace {

using namespace GameFramework;
using Engine::AndroidLibrary;
using Engine::EngineLoop;
using Engine::GameObject;
using Engine::LogCapture;
using Engine::RectTransform;

// What the platform answers.
struct Platform {
    // Tests fill this by position, so the field order matters: Boot({0, 1, 2}) means level 0,
    // language 1 and page version 2.
    int32_t level = 0;           // age-rating level
    int32_t systemLanguage = 1;  // 1: simplified Chinese
    int32_t pageVersion = 0;     // 2: the public information page replaces the banner
};

// The accessors look the banner up through the user manager on each call and keep no pointer, so
// they stay right when a test boots several times.
class AntiAddictionTest : public WindowTest::WindowFixture {
protected:
    // A fresh process: the UI module with its root, the built-in banner (unless not
    // shipped), the SDK layer with the platform's answers, and the banner's first frame.
    void Boot(const Platform& p = {}, bool ship = true) {
        // Only a repeated Boot restarts. Tests that boot in a loop rely on this to clear the
        // once-per-process flags, which are static members of the banner.
        if (booted_) Restart();
        booted_ = true;
        // The prefab file is settled before the layers start, so they meet either the shipped copy
        // or its absence. Removing a file that does not exist is no error.
        const std::string path = dataDir() + "/Resources/AntiAddiction.prefab";
        if (ship)
            TestSupport::WriteFile(path, TestSupport::ReadFile(TestSupport::SourceDir() + "/content/Resources/AntiAddiction.prefab"));
        else
            std::filesystem::remove(path);
        module = StartModule();
        StartSdkLayer();
        // The answers have to be in place before the Step below, which runs the banner's first
        // frame: right after Boot the text for the level is already chosen, with no show needed.
        AndroidLibrary::Answer("getUnderAgeLimitLevelStatic", p.level);
        AndroidLibrary::Answer("getSystemLanguage", p.systemLanguage);
        AndroidLibrary::Answer("getAppInfoPageVersion", p.pageVersion);
        EngineLoop::Step();
        // With a lower limit, RunFrames(20, 1) would advance by less than 20 s and the scroll
        // positions expected by the tests would not be reached.
        Engine::Time::setMaximumDeltaTime(1);  // steps of 1 s pass unclamped
    }
    static AppUserManager* User() { return AppUserManager::Instance(); }
    // Null when the manager or its banner object is gone. The helpers below dereference the result
    // unchecked, so they need a Boot with the shipped prefab and a banner that still exists.
    static AntiAddiction* Banner() {
        GameObject* go = User() ? User()->AntiAddictionPrefab.get() : nullptr;
        return go ? go->GetComponent<AntiAddiction>() : nullptr;
    }
    static RectTransform* BannerRect() { return static_cast<RectTransform*>(Banner()->transform()); }
    static RectTransform* Txt() { return Banner()->AntiAddictionTxt.get(); }
    static Engine::Text* Label() { return Txt()->gameObject()->GetComponent<Engine::Text>(); }
    // The game's call when its main menu opens.
    static void GameShows() { User()->ShowAntiAddiction(false, -60, "#FFFFFF", ""); }

    std::shared_ptr<UIModule> module;
    bool booted_ = false;
};

TEST_F(AntiAddictionTest, TheGameCallPlacesItAtTheBottomAndScrollsWithoutEnd) {
    Boot();
    ASSERT_NE(Banner(), nullptr);
    // Parked under the SDK object, hidden, with the long text for level 0.
    EXPECT_EQ(Banner()->transform()->parent(), User()->transform());
    EXPECT_FALSE(Banner()->gameObject()->activeSelf());
    EXPECT_EQ(Banner()->txtContent, AntiAddiction::tipsBy8);
    // The literal positions and widths below hold only for a 720 x 1280 root, so any other size
    // stops the test here.
    const Engine::Rect screen = module->UIRoot->rect();
    ASSERT_EQ(screen.width, 720);
    ASSERT_EQ(screen.height, 1280);

    GameShows();
    EXPECT_EQ(Banner()->transform()->parent(), module->_GetUINode("UIMessage"));
    EXPECT_TRUE(Banner()->gameObject()->activeSelf());
    // Of the 110, 60 come from the offset of -60 that GameShows passes; the other 50 remain with
    // an offset of 0, as the -1230 in Placement shows.
    EXPECT_EQ(BannerRect()->anchoredPosition, Engine::Vector2(0, -(1280 - 110)));
    EXPECT_FLOAT_EQ(BannerRect()->sizeDelta.x, 720);
    EXPECT_EQ(Banner()->transform()->localScale(), Engine::Vector3(1, 1, 1));
    EXPECT_EQ(Label()->text, AntiAddiction::tipsBy8);
    EXPECT_EQ(Label()->color, Engine::Color::white());
    EXPECT_EQ(Txt()->anchoredPosition, Engine::Vector2(0, 0));  // the paused scroll waits

    // From the frame after the show: toward -(text width) - screen width over 20 s,
    // then again from the start, without end.
    const float end = -Txt()->sizeDelta.x - 720;
    int seconds = 0;
    for (const int at : {1, 10, 20, 25, 65}) {
        // RunFrames takes the frames still to go, not the absolute time: the five stops run 1, 9,
        // 10, 5 and 40 frames of 1 s.
        EngineLoop::RunFrames(at - seconds, 1);
        seconds = at;
        SCOPED_TRACE(at);
        // The remainder folds the time into one 20 s pass. At 20 it is 0, so the text is back at
        // the start; at 25 and at 65 it is 5, a quarter of the way to the end.
        EXPECT_NEAR(Txt()->anchoredPosition.x, end * static_cast<float>(at % 20) / 20, 1e-2);
        EXPECT_NEAR(Txt()->anchoredPosition.y, 0, 1e-4);
    }
    EXPECT_TRUE(Banner()->AntiAddictionTxtTweener.IsPlaying());
}

TEST_F(AntiAddictionTest, Placement) {
    Boot();
    struct Case {
        const char* what;
        bool isTop;
        float offsetY;
        bool portrait, bangs;
        float bangsPixel;
        Engine::Vector2 position;
        float width;
    };
    // At the bottom y is -(1280 - 50) minus the offset: 0 gives -1230 and -60 gives -1170. At the
    // top y is the offset itself. The width grows by twice the notch, 720 + 2 * 30 = 780, only in
    // landscape with IsBangs set; otherwise the 30 is ignored.
    const Case cases[] = {
        {"bottom, the game's offset", false, -60, true, false, 0, {0, -1170}, 720},
        {"bottom, no offset", false, 0, true, false, 0, {0, -1230}, 720},
        {"top", true, -40, true, false, 0, {0, -40}, 720},
        {"landscape with a notch", true, 0, false, true, 30, {0, 0}, 780},
        {"portrait with a notch", true, 0, true, true, 30, {0, 0}, 720},
        {"landscape without a notch", true, 0, false, false, 30, {0, 0}, 720},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AppSetting::IsPortrait = c.portrait;
        AppSetting::IsBangs = c.bangs;
        AppSetting::BangsPixel = c.bangsPixel;
        // The same banner can be placed again and again here because it has not been shown yet;
        // the show after the loop ends that.
        Banner()->InitAntiAddiction(module->_GetUINode("UIMessage"), module->UIRoot->rect(), c.isTop, c.offsetY);
        EXPECT_EQ(BannerRect()->anchoredPosition, c.position);
        EXPECT_FLOAT_EQ(BannerRect()->sizeDelta.x, c.width);
    }
    // These settings are static and would otherwise carry the last case's values into the show
    // below.
    AppSetting::IsPortrait = false;
    AppSetting::IsBangs = false;
    AppSetting::BangsPixel = 0;
    // Once shown, later placements are ignored.
    GameShows();
    Banner()->InitAntiAddiction(module->_GetUINode("UIMain"), {0, 0, 100, 100}, true, 5);
    EXPECT_EQ(Banner()->transform()->parent(), module->_GetUINode("UIMessage"));
    EXPECT_EQ(BannerRect()->anchoredPosition, Engine::Vector2(0, -1170));
}

TEST_F(AntiAddictionTest, TextByAgeLevelAndColour) {
    struct Case {
        int32_t level;
        const char* colour;
        const char* text;
        std::string expectedText;
        Engine::Color expectedColour;
        bool warns;
    };
    // Level 0 selects tipsBy8 and levels 3, 12 and 16 select tips1, unless the caller passes a
    // text of its own. An empty colour means white without a warning, while a malformed one, such
    // as five hex digits, falls back to white with one warning. The alpha 80 is hex for 128, hence
    // 128/255.
    const Case cases[] = {
        {0, "#FFFFFF", "", AntiAddiction::tipsBy8, Engine::Color::white(), false},
        {12, "", "", AntiAddiction::tips1, Engine::Color::white(), false},
        {3, "#FF000080", "", AntiAddiction::tips1, Engine::Color(1, 0, 0, 128 / 255.0f), false},
        {0, "yellow", "适度游戏", "适度游戏", Engine::Color(1, 1, 0, 1), false},
        {16, "#12345", "", AntiAddiction::tips1, Engine::Color::white(), true},
        {0, "not a colour", "", AntiAddiction::tipsBy8, Engine::Color::white(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + " " + c.colour + " " + c.text);
        // Each case needs its own process, since a second show in the same one would be refused
        // and leave the first case's text and colour.
        Boot({c.level});
        // Opened after Boot, so that only warnings from the show itself are counted.
        LogCapture log;
        User()->ShowAntiAddiction(false, -60, c.colour, c.text);
        EXPECT_EQ(Label()->text, c.expectedText);
        EXPECT_NEAR(Label()->color.r, c.expectedColour.r, 1e-6);
        EXPECT_NEAR(Label()->color.g, c.expectedColour.g, 1e-6);
        EXPECT_NEAR(Label()->color.b, c.expectedColour.b, 1e-6);
        EXPECT_NEAR(Label()->color.a, c.expectedColour.a, 1e-6);
        EXPECT_EQ(log.Lines(Engine::LogType::Warning).size(), c.warns ? 1u : 0u);
        EXPECT_TRUE(Banner()->gameObject()->activeSelf());
    }
}

TEST_F(AntiAddictionTest, ShownAtMostOncePerProcess) {
    // Not a China phone: the first show leaves it hidden, the second only logs.
    Boot({0, 2});
    GameShows();
    // The refused show still uses up the one attempt: the flag is set although the banner stays
    // hidden, which is why the next call only logs.
    EXPECT_TRUE(AntiAddiction::IsShowAntiAddiction);
    EXPECT_FALSE(Banner()->IsCanActive);
    EXPECT_FALSE(Banner()->gameObject()->activeSelf());
    LogCapture log;
    GameShows();
    EXPECT_TRUE(log.Contains("已经显示过防沉迷提示了"));
    EXPECT_FALSE(Banner()->gameObject()->activeSelf());
    // The public information page: the facade does not even place it; closing does nothing.
    Boot({0, 1, 2});
    LogCapture pageLog;
    GameShows();
    EXPECT_TRUE(pageLog.Contains("显示防沉迷失败----启用公共信息页"));
    // Unlike the language refusal above, this one comes before the attempt is recorded, so the
    // flag stays false and the banner keeps its parent.
    EXPECT_FALSE(AntiAddiction::IsShowAntiAddiction);
    EXPECT_EQ(Banner()->transform()->parent(), User()->transform());
    // The banner's own check refuses as well.
    Banner()->CheckCanShow();
    EXPECT_FALSE(Banner()->IsCanActive);
}

TEST_F(AntiAddictionTest, CloseOnceAfterAShow) {
    Boot();
    User()->CloseAntiAddiction();  // before any show: nothing
    EXPECT_FALSE(AntiAddiction::IsCloseAntiAddiction);
    GameShows();
    EngineLoop::RunFrames(5, 1);
    const Engine::Vector2 at = Txt()->anchoredPosition;
    // Makes sure the scroll was moving; otherwise the unchanged position checked after the close
    // would prove nothing.
    EXPECT_LT(at.x, 0);
    User()->CloseAntiAddiction();
    EXPECT_TRUE(AntiAddiction::IsCloseAntiAddiction);
    EXPECT_FALSE(Banner()->gameObject()->activeSelf());
    EngineLoop::RunFrames(5, 1);
    EXPECT_EQ(Txt()->anchoredPosition, at);  // stopped where it was
    LogCapture log;
    GameShows();  // a closed banner never shows again
    EXPECT_TRUE(log.Contains("已经显示过防沉迷提示了"));
    EXPECT_FALSE(Banner()->gameObject()->activeSelf());
    // A repeated close has to stay silent; the log opened above covers both this call and the
    // refused show.
    User()->CloseAntiAddiction();
    EXPECT_TRUE(log.Lines(Engine::LogType::Warning).empty());
}

TEST_F(AntiAddictionTest, TheScrollDoesNothingOnceClosedBeforeItsFrame) {
    Boot();
    GameShows();
    // No frame runs between show and close, so the scroll, which starts in the frame after the
    // show, is still pending. That frame then has to leave the text at 0 and start no tween.
    User()->CloseAntiAddiction();
    EngineLoop::RunFrames(10, 1);
    EXPECT_EQ(Txt()->anchoredPosition, Engine::Vector2(0, 0));
    EXPECT_FALSE(Banner()->AntiAddictionTxtTweener.IsPlaying());
}

TEST_F(AntiAddictionTest, ADestroyedBannerOnlyWarnsWhenClosed) {
    Boot();
    GameShows();
    AntiAddiction* banner = Banner();
    Engine::Object::Destroy(banner->gameObject());
    // The frame lets the destruction take effect, so the close below meets a banner that is gone.
    EngineLoop::Step();
    LogCapture log;
    User()->CloseAntiAddiction();
    EXPECT_TRUE(log.Contains("CloseAntiAddiction, this = null"));
    EXPECT_FALSE(AntiAddiction::IsCloseAntiAddiction);
}

TEST_F(AntiAddictionTest, WithoutTheBuiltInTheCallsDoNothingAfterOneWarning) {
    Boot({}, /*ship=*/false);
    EXPECT_EQ(User()->antiAddiction, nullptr);
    EXPECT_FALSE(User()->AntiAddictionPrefab);
    // Opened after Boot: the single warning expected below is the total for the three calls, not
    // one for each.
    LogCapture log;
    GameShows();
    User()->CloseAntiAddiction();
    GameShows();
    const auto warnings = log.Lines(Engine::LogType::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("AntiAddiction"), std::string::npos);
    EXPECT_FALSE(AntiAddiction::IsShowAntiAddiction);
}

// ---- the age-rating button: a test button with an image and three badges.
class UnderAgeLimitLevelTest : public TestSupport::FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        StartSdkLayer();
        texture = std::make_shared<Engine::Texture2D>(4, 4);
        // The three badges share one texture and are told apart by sprite pointer, not by picture.
        for (int i = 0; i < 3; ++i)
            badges.push_back(Engine::Sprite::Create(texture, {0, 0, 4, 4}, {0.5f, 0.5f}));
    }
    // The button with the component; its first frame runs with the platform's answers.
    UnderAgeLimitLevel* Make(int32_t level, int32_t pageVersion, size_t sprites, bool withButton = true) {
        AndroidLibrary::Answer("getUnderAgeLimitLevelStatic", level);
        AndroidLibrary::Answer("getAppInfoPageVersion", pageVersion);
        GameObject* go = GameObject::CreateWith<RectTransform>("AgeButton");
        // image and button always point at the object of the latest Make, so a test has to check
        // one case before it makes the next.
        image = go->AddComponent<Engine::Image>();
        button = go->AddComponent<Engine::Button>();
        auto* age = go->AddComponent<UnderAgeLimitLevel>();
        // The component's fields are filled before the Step because its first frame uses them.
        // Without withButton only the reference stays empty; the object still has a button that a
        // test can click.
        if (withButton) age->m_button = Engine::Ref<Engine::Button>(button);
        // sprites may be at most 3, the number of badges; a larger value would run past the end of
        // the vector.
        age->imgs.assign(badges.begin(), badges.begin() + static_cast<std::ptrdiff_t>(sprites));
        EngineLoop::Step();
        return age;
    }
    std::shared_ptr<Engine::Texture2D> texture;
    std::vector<std::shared_ptr<Engine::Sprite>> badges;
    Engine::Image* image = nullptr;
    Engine::Button* button = nullptr;
};

TEST_F(UnderAgeLimitLevelTest, TheBadgeOfTheAgeLevel) {
    struct Case {
        int32_t level, pageVersion;
        int badge;  // -1: hidden
    };
    // 16 takes badge 2, 12 takes badge 1, and both 3 and 8 take badge 0. Level 0 hides the button,
    // and so does page version 2 even at level 16, with the same log line.
    for (const Case c : {Case{16, 0, 2}, Case{12, 0, 1}, Case{3, 0, 0}, Case{8, 0, 0}, Case{0, 0, -1}, Case{16, 2, -1}}) {
        SCOPED_TRACE(std::to_string(c.level) + " page " + std::to_string(c.pageVersion));
        LogCapture log;
        // Calls recorded for an earlier case would otherwise be added to the count of 1 expected
        // after the click.
        AndroidLibrary::ClearCalls();
        Make(c.level, c.pageVersion, 3);
        if (c.badge < 0) {
            EXPECT_FALSE(button->gameObject()->activeSelf());
            EXPECT_TRUE(log.Contains("SDK:适龄提醒返回值是0，隐藏适龄提醒按钮"));
            EXPECT_EQ(image->sprite, nullptr);
            continue;
        }
        EXPECT_TRUE(button->gameObject()->activeSelf());
        EXPECT_EQ(image->sprite, badges[static_cast<size_t>(c.badge)]);
        button->onClick.Invoke();
        EXPECT_EQ(AndroidLibrary::CallsOf("showEligibleAgeAlertStatic").size(), 1u);
    }
}

TEST_F(UnderAgeLimitLevelTest, AnIncompleteTemplateOnlyWarns) {
    struct Case {
        size_t sprites;
        bool withButton;
        const char* line;
    };
    // Two sprites are as incomplete as none, and give the same line. Level 16 would pick badge 2,
    // the very one missing from a list of two.
    for (const Case c : {Case{2, true, "SDK:适龄提醒所需的按钮图不全"}, Case{0, true, "SDK:适龄提醒所需的按钮图不全"},
                         Case{3, false, "SDK:适龄提醒按钮未找到"}}) {
        SCOPED_TRACE(c.line);
        LogCapture log;
        AndroidLibrary::ClearCalls();
        Make(16, 0, c.sprites, c.withButton);
        EXPECT_TRUE(log.Contains(c.line));
        // An incomplete setup, unlike level 0, leaves the button visible, but with no badge and no
        // reaction to a click.
        EXPECT_TRUE(button->gameObject()->activeSelf());
        EXPECT_EQ(image->sprite, nullptr);
        button->onClick.Invoke();
        EXPECT_TRUE(AndroidLibrary::CallsOf("showEligibleAgeAlertStatic").empty());
    }
}

}  // namespace
