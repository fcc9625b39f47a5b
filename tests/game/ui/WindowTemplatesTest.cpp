// Every game window from its packed template: the layer node it opens under, its
// animations, every outlet found, each outlet widget on the screen, and the CJK
// font on every text.
#include <string>
#include <vector>

#include "platform/Font.h"

#include "tests/game/ui/WindowsFixture.h"

namespace GameWindowsTests {
namespace {

// Opens each window from its template and compares it with a table of layer node, animations and
// outlet names. Check does the whole round for one window type, from opening to closing, and turns
// errors logged on the way into test failures. A second test ties the registered type names to the
// template paths derived from them. A renamed, added or removed outlet, or a window moved to
// another layer, needs its row changed here as well.
class WindowTemplatesTest : public WindowsFixture {
protected:
    // Opens the window, checks it, and closes it again.
    template <class T>
    void Check(const char* node, EUIAnim open, EUIAnim close, const std::vector<std::string>& outlets) {
        SCOPED_TRACE(Name<T>());
        // Starts before the opening and is read after the closing, so errors logged while loading,
        // showing or closing the window all count.
        Engine::LogCapture log;
        auto ui = Open<T>();
        ASSERT_TRUE(ui && ui->gameObject);
        EXPECT_EQ(ui->transform->parent(), UI()->_GetUINode(node));
        EXPECT_EQ(ui->OpenAnim, open);
        EXPECT_EQ(ui->CloseAnim, close);
        // Together with the lookup of each name below, equal sizes mean that an outlet added to
        // the template but not to the table is noticed too.
        EXPECT_EQ(ui->objectList.size(), outlets.size());
        // In screen pixels, not canvas units. The canvas is 1280 high and matched by height, so
        // one unit is 1920 / 1280 = 1.5 pixels, and its width of 720 units fills the 1080 pixels
        // exactly.
        const Engine::Rect screen{0, 0, 1080, 1920};
        for (const std::string& name : outlets) {
            GameObject* go = ui->Get(name);
            // A fatal failure returns from Check only: the closing below is skipped and the test
            // goes on with the next window.
            ASSERT_NE(go, nullptr) << name;
            const Engine::Rect r = Rect(go)->worldRect();
            EXPECT_GT(r.width, 0) << name;
            EXPECT_GT(r.height, 0) << name;
            EXPECT_TRUE(r.x >= screen.x && r.y >= screen.y && r.x + r.width <= screen.width &&
                        r.y + r.height <= screen.height)
                << name << " lies off the screen";
        }
        // Every text draws with the CJK font of the built-in resources.
        for (Engine::Text* text : ui->gameObject->template GetComponentsInChildren<Engine::Text>(true)) {
            ASSERT_TRUE(text->font) << text->gameObject()->name();
            EXPECT_EQ(text->font->name(), "SIMHEI") << text->gameObject()->name();
        }
        Close<T>();
        for (const std::string& line : log.Lines(Engine::LogType::Error)) ADD_FAILURE() << line;
    }
};

TEST_F(WindowTemplatesTest, EveryWindowOpensUnderItsNodeWithAllItsOutlets) {
    Check<MainUI>("UIAlert", EUIAnim::FadeIn, EUIAnim::FadeOut,
                  {"txt_Logo", "btn_StartGame", "btn_Setting", "btnUserDeal", "imgOnceTip", "btnPivacy", "btnArticle"});
    Check<GameUI>("UIWindow", EUIAnim::FadeIn, EUIAnim::FadeOut, {"btn_Setting", "txt_LevelInfo"});
    Check<SettingUI>("UIStory", EUIAnim::FadeIn, EUIAnim::FadeOut,
                     {"slide_Voice", "slide_Vibrator", "btn_Edit", "btn_Share", "btn_Privacy", "btn_BackHome",
                      "btn_ReStart", "btn_Close", "HomeBtnPanel", "GameBtnPanel", "img_Voice", "img_Vibrator"});
    Check<GuildUI>("UIWindow", EUIAnim::None, EUIAnim::None, {"finger", "startPoint", "endPoint", "txt_Guild"});
    Check<GameOverUI>("UIWindow", EUIAnim::FadeIn, EUIAnim::FadeOut,
                      {"txt_GameOver", "btn_ReStartGame", "btn_StartNextGame", "btn_BackHome", "btn_Share",
                       "txt_LevelInfo"});
    Check<UserAgreementUI>("UIAlert", EUIAnim::None, EUIAnim::None, {"backBtn", "userAgreement", "privacy"});
}

TEST_F(WindowTemplatesTest, TheWindowsAreRegisteredUnderTheGroupMainMenu) {
    struct Case {
        std::string registered;
        const char* full;
        const char* path;
    };
    const std::vector<Case> cases = {
        {Engine::TypeRegistry::FullName<MainUI>(), "GameFramework.MineGame.MainMenu.MainUI", "MainMenu/MainUI"},
        {Engine::TypeRegistry::FullName<GameUI>(), "GameFramework.MineGame.MainMenu.GameUI", "MainMenu/GameUI"},
        {Engine::TypeRegistry::FullName<SettingUI>(), "GameFramework.MineGame.MainMenu.SettingUI", "MainMenu/SettingUI"},
        {Engine::TypeRegistry::FullName<GuildUI>(), "GameFramework.MineGame.MainMenu.GuildUI", "MainMenu/GuildUI"},
        {Engine::TypeRegistry::FullName<GameOverUI>(), "GameFramework.MineGame.MainMenu.GameOverUI",
         "MainMenu/GameOverUI"},
        {Engine::TypeRegistry::FullName<UserAgreementUI>(), "GameFramework.MineGame.MainMenu.UserAgreementUI",
         "MainMenu/UserAgreementUI"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.registered, c.full);
        // The path is the last two parts of the full name, joined by a slash:
        // "GameFramework.MineGame.MainMenu.GameUI" gives "MainMenu/GameUI". Moving a window to
        // another group therefore changes where its template is looked up.
        EXPECT_EQ(UIPathOf(c.registered), c.path);
    }
    // Opened by its registered name too.
    auto ui = UI()->Open("GameFramework.MineGame.MainMenu", "GameUI");
    // Opening by name returns the base type, so the cast shows that the registry created the right
    // class.
    EXPECT_NE(std::dynamic_pointer_cast<GameUI>(ui), nullptr);
    EXPECT_TRUE(WaitFor("OpenUI GameUI"));
}

}  // namespace
}  // namespace GameWindowsTests
