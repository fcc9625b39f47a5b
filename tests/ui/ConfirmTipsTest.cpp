// The confirm dialog and the loading overlay, built from the built-in templates
// "UI/ConfirmUI" and "UI/LoadingUI" under the node "UIStory".
#include "tests/ui/WindowFixture.h"
#include "ui/lang/LangModule.h"
#include "ui/window/ConfirmTips.h"

namespace WindowTest {
namespace {

using Engine::LogCapture;

// Exercises the dialog and the overlay through the static functions of ConfirmTips, so successive
// calls in a test work on shared state: the built objects and the stored callbacks. SetUp starts a
// module, which supplies the node both hang under, and then places a dialog template for
// ShowConfirm to build from. Clicks are made by invoking onClick directly, and results are read
// from labels, active flags and counters. Tests about absent parts reset the resources before the
// first show and place a smaller template or none.
class ConfirmTipsTest : public WindowFixture {
protected:
    // The dialog template with the named buttons (each with a label text) and "content".
    void PlaceDialog(const std::vector<std::string>& buttons) {
        GameObject* root = Node("ConfirmUI", nullptr);
        auto* outlet = root->AddComponent<UIOutlet>();
        for (auto& name : buttons) {
            GameObject* b = Node(name, root);
            b->AddComponent<Engine::Button>();
            Node("label", b)->AddComponent<Engine::Text>();
            // The outlet name is what ties a button to its slot, so a name left out of the list
            // gives a template without that child and without its entry.
            outlet->OutletInfos.push_back({name, "Button", b});
        }
        GameObject* content = Node("content", root);
        content->AddComponent<Engine::Text>();
        outlet->OutletInfos.push_back({"content", "Text", content});
        // Registered under the path that ConfirmTips loads from; this has to happen before the
        // first ShowConfirm of a test.
        Engine::Resources::PlaceTemplate(ConfirmTips::kDialogTemplate, root);
    }
    // The slot must be filled: Button gives null for a button the template lacks, and both this
    // and Shown dereference the result.
    static std::string Label(ConfirmTips::Slot s) {
        return ConfirmTips::Button(s)->GetComponentInChildren<Engine::Text>(true)->text;
    }
    static bool Shown(ConfirmTips::Slot s) { return ConfirmTips::Button(s)->gameObject()->activeSelf(); }
    std::shared_ptr<UIModule> module;
    void SetUp() override {
        WindowFixture::SetUp();
        module = StartModule();
        PlaceDialog({"btnTrue", "btnFalse", "btnReconnect"});
    }
};

TEST_F(ConfirmTipsTest, TwoButtonFormsAndTheirLabels) {
    struct Case {
        const char* what;
        std::function<void()> show;
        std::string trueLabel, falseLabel;
    };
    // The three ways to name the labels: none at all, framework keys, or language keys as text.
    // The last two texts come out unchanged as labels here.
    const Case cases[] = {
        {"framework texts by default", [] { ConfirmTips::ShowConfirm("q", ConfirmTips::Callback{}, ConfirmTips::Callback{}); }, "确认", "取消"},
        {"framework keys",
         [] {
             ConfirmTips::ShowConfirm("q", ConfirmTips::Callback{}, GameFrameWorkLangKey::Login_Reconnect, GameFrameWorkLangKey::Fasle);
         },
         "重新连接", "取消"},
        {"language keys", [] { ConfirmTips::ShowConfirm("q", ConfirmTips::Callback{}, "Key.Yes", "Key.No"); }, "Key.Yes", "Key.No"},
    };
    // The shows follow each other without a close, so each one has to overwrite the labels left by
    // the one before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.show();
        ASSERT_NE(ConfirmTips::DialogObject(), nullptr);
        EXPECT_TRUE(ConfirmTips::DialogObject()->activeSelf());
        EXPECT_EQ(Label(ConfirmTips::True), c.trueLabel);
        EXPECT_EQ(Label(ConfirmTips::False), c.falseLabel);
        EXPECT_EQ(ConfirmTips::ContentText()->text, "q");
    }
    // Changed after earlier shows: the default texts are chosen at each show, not once when the
    // dialog is built.
    LangModule::LangTypeStatic = ELangType::RU;  // no column of its own: EN
    ConfirmTips::ShowConfirm("q", ConfirmTips::Callback{}, ConfirmTips::Callback{});
    EXPECT_EQ(Label(ConfirmTips::True), "Yes");
    EXPECT_EQ(ConfirmTips::DialogObject()->transform()->parent(), module->_GetUINode("UIStory"));
}

TEST_F(ConfirmTipsTest, OneButtonThenTwoButtons) {
    int reconnects = 0, trues = 0;
    ConfirmTips::ShowConfirm("lost", GameFrameWorkLangKey::Login_Reconnect, [&] { ++reconnects; });
    EXPECT_FALSE(Shown(ConfirmTips::True));
    EXPECT_FALSE(Shown(ConfirmTips::False));
    EXPECT_TRUE(Shown(ConfirmTips::Reconnect));
    EXPECT_EQ(Label(ConfirmTips::Reconnect), "重新连接");
    // A single callback without a label selects the two-button form and belongs to the true
    // button.
    ConfirmTips::ShowConfirm("sure?", [&] { ++trues; });
    EXPECT_TRUE(Shown(ConfirmTips::True));
    EXPECT_TRUE(Shown(ConfirmTips::False));
    EXPECT_FALSE(Shown(ConfirmTips::Reconnect));
    // A click runs the callback and also hides the dialog.
    ConfirmTips::Button(ConfirmTips::True)->onClick.Invoke();
    EXPECT_EQ(trues, 1);
    EXPECT_FALSE(ConfirmTips::DialogObject()->activeSelf());
    // a click keeps the callback; the reconnect one was kept through the other show
    ConfirmTips::Button(ConfirmTips::True)->onClick.Invoke();
    // Invoke works on the event itself, so the callback runs although this button is hidden at the
    // moment.
    ConfirmTips::Button(ConfirmTips::Reconnect)->onClick.Invoke();
    EXPECT_EQ(trues, 2);
    EXPECT_EQ(reconnects, 1);
}

TEST_F(ConfirmTipsTest, ClicksWithoutCallbacksAndCloseConfirm) {
    ConfirmTips::CloseConfirm();  // nothing shown yet: nothing happens
    EXPECT_EQ(ConfirmTips::DialogObject(), nullptr);
    // Empty callbacks are allowed; a click then just hides the dialog.
    ConfirmTips::ShowConfirm("sure?", ConfirmTips::Callback{}, ConfirmTips::Callback{});
    ConfirmTips::Button(ConfirmTips::True)->onClick.Invoke();
    EXPECT_FALSE(ConfirmTips::DialogObject()->activeSelf());

    int trues = 0, reconnects = 0;
    ConfirmTips::ShowConfirm("lost", "Key.Retry", [&] { ++reconnects; });
    ConfirmTips::CloseConfirm();
    EXPECT_FALSE(ConfirmTips::DialogObject()->activeSelf());
    ConfirmTips::Button(ConfirmTips::Reconnect)->onClick.Invoke();
    EXPECT_EQ(reconnects, 1);  // kept by CloseConfirm
    ConfirmTips::ShowConfirm("sure?", [&] { ++trues; });
    // Closing differs from clicking: a click leaves the true button's callback in place, while
    // CloseConfirm drops it and keeps only the reconnect one.
    ConfirmTips::CloseConfirm();
    ConfirmTips::Button(ConfirmTips::True)->onClick.Invoke();
    EXPECT_EQ(trues, 0);  // cleared by CloseConfirm
}

TEST_F(ConfirmTipsTest, AMissingButtonLeavesItsSlotEmpty) {
    // Drops the three-button template from SetUp. This works because no dialog has been built from
    // it yet in this test.
    Engine::Resources::ResetForTests();
    PlaceDialog({"btnFalse", "btnReconnect"});
    // Capturing starts before the show, since the buttons are looked up there. Two lines are
    // expected for the one gap, from the outlet lookup and from the dialog.
    LogCapture log;
    int falses = 0;
    ConfirmTips::ShowConfirm("sure?", ConfirmTips::Callback{}, [&] { ++falses; });
    EXPECT_TRUE(log.Contains("未找到GameObject对象,请在UIOutlet中设置:btnTrue"));
    EXPECT_TRUE(log.Contains("确认框缺少按钮:btnTrue"));
    EXPECT_EQ(ConfirmTips::Button(ConfirmTips::True), nullptr);
    EXPECT_EQ(Label(ConfirmTips::False), "取消");  // the false label stays on its own button
    // Here btnFalse is the first button of the template, yet it still acts as the false button:
    // slots go by name, not by position.
    ConfirmTips::Button(ConfirmTips::False)->onClick.Invoke();
    EXPECT_EQ(falses, 1);
}

TEST_F(ConfirmTipsTest, LoadingOverlayIsBuiltOnce) {
    ConfirmTips::CloseLoadingUI();  // nothing yet
    EXPECT_EQ(ConfirmTips::OverlayObject(), nullptr);
    // Placed only now, so that the close above meets neither an overlay nor a template.
    GameObject* templ = Node("LoadingUI", nullptr);
    Engine::Resources::PlaceTemplate(ConfirmTips::kOverlayTemplate, templ);
    ConfirmTips::ShowLoadingUI();
    GameObject* overlay = ConfirmTips::OverlayObject();
    ASSERT_NE(overlay, nullptr);
    ConfirmTips::ShowLoadingUI();
    EXPECT_EQ(ConfirmTips::OverlayObject(), overlay);
    // No dialog was shown in this test, so a count of 1 means that the second show reused the
    // first overlay.
    EXPECT_EQ(module->_GetUINode("UIStory")->childCount(), 1);
    EXPECT_TRUE(overlay->activeSelf());
    EXPECT_EQ(Rect(overlay)->anchorMax, (Engine::Vector2{1, 1}));
    ConfirmTips::CloseLoadingUI();
    EXPECT_FALSE(overlay->activeSelf());
}

TEST_F(ConfirmTipsTest, WithoutTemplatesNothingIsShown) {
    // Removes the dialog template from SetUp; an overlay template was not placed in this test, so
    // both loads fail.
    Engine::Resources::ResetForTests();
    LogCapture log;
    ConfirmTips::ShowConfirm("q", ConfirmTips::Callback{}, ConfirmTips::Callback{});
    ConfirmTips::ShowLoadingUI();
    EXPECT_EQ(ConfirmTips::DialogObject(), nullptr);
    EXPECT_EQ(ConfirmTips::OverlayObject(), nullptr);
    EXPECT_TRUE(log.Contains("UI/ConfirmUI 未找到"));
    EXPECT_TRUE(log.Contains("UI/LoadingUI 未找到"));
}

}  // namespace
}  // namespace WindowTest
