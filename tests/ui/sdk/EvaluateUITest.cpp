// The rating prompt on the shipped view "UI/EvaluateUI": the star view of each
// variant and its star choices, the old and ask-first views' buttons, labels,
// placement and scale, the counters it stores, the reused view, and a view
// lacking outlets.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/settings/AppSetting.h"
#include "data/userdata/GlobalData.h"
#include "data/userdata/UserDataPrefs.h"
#include "tests/ui/WindowFixture.h"
#include "ui/sdk/EvaluateUI.h"
#include "ui/widgets/UIExtension.h"

namespace WindowTest {
namespace {

using Engine::AndroidLibrary;
using Engine::LogCapture;

constexpr int32_t kToday = 9;

class EvaluateUITest : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        for (const char* rel : {"Resources/UI/EvaluateUI.prefab", "Resources/Config/GFLanguageConfig.json"})
            TestSupport::WriteFile(dataDir() + "/" + rel, TestSupport::ReadFile(TestSupport::SourceDir() + "/content/" + rel));
        module = StartModule();
        StartSdkLayer();
        AndroidLibrary::Answer("getDaysByFirstLaunch", kToday);
        UserDataPrefs::OnInit();
    }
    void TearDown() override {
        AppSetting::IsPortrait = false;
        WindowFixture::TearDown();
    }
    // A fresh prompt, store and call record, then the prompt shown with the built-in view.
    void ShowFresh(const std::string& variant) {
        EvaluateUI::ResetForTests();
        UserDataPrefs::ResetForTests(true);
        AndroidLibrary::ClearCalls();
        closes = 0;
        EvaluateUI::Show(variant, nullptr, [this] { ++closes; });
        ASSERT_NE(EvaluateUI::Current(), nullptr);
        ASSERT_TRUE(EvaluateUI::Current()->view);
    }
    static GameObject* View() { return EvaluateUI::Current()->view.get(); }
    static GameObject* Part(const std::string& path) {
        Engine::Transform* t = View()->transform()->Find(path);
        return t ? t->gameObject() : nullptr;
    }
    static bool Shown(const std::string& path) { return Part(path)->activeSelf(); }
    static void Click(const std::string& path) { Part(path)->GetComponent<Engine::Button>()->onClick.Invoke(); }
    static std::string Label(const std::string& path) { return Part(path)->GetComponentInChildren<Engine::Text>(true)->text; }
    // The label events sent: "key:label".
    static std::vector<std::string> Events() {
        std::vector<std::string> out;
        for (const auto* call : AndroidLibrary::CallsOf("onEvent"))
            out.push_back(std::get<Engine::AndroidText>(call->args[0]).value_or("") + ":" +
                          std::get<Engine::AndroidText>(call->args[1]).value_or(""));
        return out;
    }
    static size_t Calls(const char* method) { return AndroidLibrary::CallsOf(method).size(); }
    // How many chosen-star images show, and whether they are the first ones.
    static int ShownStars(bool* inOrder) {
        const auto& images = EvaluateUI::Current()->chosenImages;
        int shown = 0;
        *inOrder = true;
        for (size_t i = 0; i < images.size(); ++i) {
            const bool on = images[i]->gameObject()->activeSelf();
            if (on && static_cast<int>(i) != shown) *inOrder = false;
            shown += on;
        }
        return shown;
    }

    std::shared_ptr<UIModule> module;
    int closes = 0;
};

// Each variant against the stars 3, 4, 5 and the buttons named "x" and "-1":
// "rate" opens the store rating and closes, "offerN" keeps the prompt open with
// the first N chosen stars and the feedback buttons, "none" is a star the view of
// that variant does not bind.
TEST_F(EvaluateUITest, StarChoicesOfEachVariant) {
    const std::vector<std::string> stars = {"3", "4", "5", "x", "-1"};
    struct Row {
        std::string variant;
        std::vector<std::string> outcomes;  // per star
        const char* reportKey;               // the label events' key, nullptr: none
    };
    const Row rows[] = {
        {"2.1", {"rate", "rate", "rate", "offer0", "offer0"}, "xingpinjia"},
        {"2.4", {"offer3", "rate", "rate", "offer0", "offer0"}, "xingpinjia"},
        {"2.5", {"offer3", "offer4", "rate", "offer0", "offer0"}, "xingpinjia"},
        {"1", {"none", "none", "none", "none", "none"}, "pingjia"},
        {"2.51", {"none", "none", "none", "none", "none"}, nullptr},
    };
    for (const Row& row : rows) {
        for (size_t s = 0; s < stars.size(); ++s) {
            const std::string& star = stars[s];
            const std::string& outcome = row.outcomes[s];
            SCOPED_TRACE(row.variant + " star " + star + ": " + outcome);
            ShowFresh(row.variant);
            if (star == "x" || star == "-1") Part("New/NoChoise/1")->setName(star);  // a star of another name
            Click("New/NoChoise/" + star);
            const bool rated = outcome == "rate", offered = outcome.rfind("offer", 0) == 0, none = outcome == "none";
            EXPECT_EQ(Calls("showEvaluate"), rated ? 1u : 0u);
            EXPECT_EQ(Calls("showFeedback"), 0u);
            EXPECT_EQ(View()->activeSelf(), !rated);
            EXPECT_EQ(closes, rated ? 1 : 0);
            EXPECT_EQ(GlobalData::IsShowEvaluate(), none ? 0 : 1);
            std::vector<std::string> events;
            if (row.reportKey) events.push_back(std::string(row.reportKey) + ":open1");
            if (row.reportKey && !none) {
                const std::string count = star == "x" ? "0" : star;
                events.push_back(std::string(row.reportKey) + ":click" + count);
            }
            EXPECT_EQ(Events(), events);
            if (row.variant == "1" || row.variant == "2.51") {
                EXPECT_FALSE(Shown("New"));
                continue;
            }
            EXPECT_EQ(Shown("New/Choise"), offered);
            EXPECT_EQ(Shown("New/NewBtnTrue"), offered);
            EXPECT_EQ(Shown("New/NewBtnFasle"), offered);
            EXPECT_EQ(Shown("New/NewBtnNext"), !offered);
            if (offered) {
                bool inOrder = false;
                EXPECT_EQ(ShownStars(&inOrder), std::stoi(outcome.substr(5)));
                EXPECT_TRUE(inOrder);
            }
        }
    }
}

// The buttons of every view: what each opens, whether it stores the never-again
// flag, what it reports and that it closes the prompt.
TEST_F(EvaluateUITest, ButtonsOfEachView) {
    struct Case {
        std::string variant;
        std::string button;
        size_t feedback, rating;
        int flag;
        std::vector<std::string> events;  // after the showing's own
    };
    const Case cases[] = {
        {"1", "Old/btnUnLike", 1, 0, 1, {"pingjia:feedback"}},
        {"1", "Old/btnWait", 0, 0, 0, {"pingjia:close"}},
        {"1", "Old/btnGoEvaluate", 0, 1, 1, {"pingjia:like"}},
        {"2.51", "XunWenpingjia/btnXwNo", 0, 0, 0, {}},
        {"2.51", "XunWenpingjia/btnXwGoEvaluate", 0, 1, 1, {}},
        {"2.4", "New/NewBtnNext", 0, 0, 0, {"xingpinjia:close"}},
        {"2.4", "New/NewBtnTrue", 1, 0, 0, {}},
        {"2.4", "New/NewBtnFasle", 0, 0, 0, {}},
        {"2.5", "New/NewBtnNext", 0, 0, 0, {"xingpinjia:close"}},
        {"2.1", "New/NewBtnTrue", 1, 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variant + " " + c.button);
        ShowFresh(c.variant);
        int uiClicks = 0;
        auto listener = MsgDispatcher::AddScopedEventListener(UIExtension::kButtonClickMessage,
                                                              MsgDispatcher::EventHandler([&](ObjectArray*) { ++uiClicks; }));
        Click(c.button);
        EXPECT_EQ(uiClicks, 1);  // bound through the UI extension
        EXPECT_EQ(Calls("showFeedback"), c.feedback);
        EXPECT_EQ(Calls("showEvaluate"), c.rating);
        EXPECT_EQ(GlobalData::IsShowEvaluate(), c.flag);
        std::vector<std::string> events = Events();
        if (!events.empty()) events.erase(events.begin());  // the showing's label
        EXPECT_EQ(events, c.events);
        EXPECT_FALSE(View()->activeSelf());
        EXPECT_EQ(closes, 1);
    }
}

TEST_F(EvaluateUITest, LabelsGroupsAndPlacement) {
    struct Case {
        std::string variant;
        const char* group;  // the one group shown
        std::vector<std::pair<std::string, std::string>> labels;
        std::vector<std::string> hidden;
    };
    const Case cases[] = {
        {"2.4",
         "New",
         {{"New/New_title", "给我们评分"},
          {"New/New_Des", "如果你喜欢这款游戏，请给我们五星好评！"},
          {"New/NewBtnFasle", "以后再说"},
          {"New/NewBtnTrue", "去评分"},
          {"New/NewBtnNext", "不再提示"}},
         {"New/NewBtnFasle", "New/NewBtnTrue", "New/Choise"}},
        {"2.51",
         "XunWenpingjia",
         {{"XunWenpingjia/XwTitle", "你喜欢这款游戏吗？"},
          {"XunWenpingjia/btnXwNo", "不喜欢"},
          {"XunWenpingjia/btnXwGoEvaluate", "喜欢"}},
         {}},
        // the old view keeps the template's own texts
        {"1", "Old", {{"Old/btnUnLike", "不喜欢"}, {"Old/btnWait", "以后再说"}, {"Old/btnGoEvaluate", "去评价"}}, {}},
        {"0", "New", {{"New/New_title", "给我们评分"}}, {"New/Choise"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variant);
        LogCapture log;
        ShowFresh(c.variant);
        EXPECT_TRUE(log.Lines(Engine::LogType::Error).empty());
        for (const char* group : {"Old", "New", "XunWenpingjia"}) EXPECT_EQ(Shown(group), std::string(group) == c.group) << group;
        for (const auto& [path, text] : c.labels) EXPECT_EQ(Label(path), text) << path;
        for (const auto& path : c.hidden) EXPECT_FALSE(Shown(path)) << path;
        EXPECT_EQ(View()->transform()->parent(), module->_GetUINode("UIMessage"));
        auto* rect = Rect(View());
        EXPECT_EQ(rect->anchorMin, Engine::Vector2(0, 0));
        EXPECT_EQ(rect->anchorMax, Engine::Vector2(1, 1));
        EXPECT_EQ(rect->offsetMin(), Engine::Vector2(0, 0));
        EXPECT_EQ(rect->offsetMax(), Engine::Vector2(0, 0));
        EXPECT_EQ(EvaluateUI::Current()->starButtons.size(), c.group == std::string("New") ? 5u : 0u);
    }
}

// The group view the settings asset names carries every outlet of each view as well.
TEST_F(EvaluateUITest, TheShippedGroupView) {
    TestSupport::WriteFile(dataDir() + "/Resources/EvaluateA.prefab",
                           TestSupport::ReadFile(TestSupport::SourceDir() + "/content/Resources/EvaluateA.prefab"));
    for (const char* variant : {"1", "2.4", "2.51"}) {
        SCOPED_TRACE(variant);
        EvaluateUI::ResetForTests();
        LogCapture log;
        GameObject* view = GameObject::Instantiate(Engine::Resources::LoadTemplate("EvaluateA"));
        EvaluateUI::Show(variant, view, {});
        EXPECT_TRUE(log.Lines(Engine::LogType::Error).empty()) << log.Lines(Engine::LogType::Error).front();
        EXPECT_EQ(View(), view);
        EXPECT_TRUE(view->activeSelf());
        const bool stars = std::string(variant) == "2.4";
        EXPECT_EQ(EvaluateUI::Current()->starButtons.size(), stars ? 5u : 0u);
        EXPECT_EQ(EvaluateUI::Current()->chosenImages.size(), stars ? 5u : 0u);
    }
}

// Portrait on a reference width of 720 shrinks to 0.66; landscape shrinks a canvas
// lower than 950 in proportion.
TEST_F(EvaluateUITest, BothScaleRules) {
    auto* scaler = canvasObject->GetComponent<Engine::CanvasScaler>();
    struct Case {
        const char* what;
        bool portrait;
        float referenceWidth, match;
        int screenW, screenH;
        float scale;
    };
    const Case cases[] = {
        {"portrait, width 720", true, 720, 1, 1080, 1920, 0.66f},
        {"portrait, width 1080", true, 1080, 0, 1920, 1080, 1},
        {"landscape, canvas height 1280", false, 720, 1, 1920, 1080, 1},
        {"landscape, canvas height 405", false, 720, 0, 1920, 1080, 405.0f / 950},
        {"landscape, canvas height 760", false, 720, 0, 720, 760, 0.8f},
        {"landscape, canvas height 950", false, 720, 0, 720, 950, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AppSetting::IsPortrait = c.portrait;
        scaler->referenceResolution = {c.referenceWidth, 1280};
        scaler->matchWidthOrHeight = c.match;
        Engine::Screen::resolution.width = c.screenW;
        Engine::Screen::resolution.height = c.screenH;
        ShowFresh("2.4");
        const Engine::Vector3 scale = View()->transform()->localScale();
        EXPECT_NEAR(scale.x, c.scale, 1e-5);
        EXPECT_NEAR(scale.y, c.scale, 1e-5);
        EXPECT_NEAR(scale.z, c.scale, 1e-5);
    }
    // no scaler: 1
    Engine::Object::DestroyImmediate(scaler);
    AppSetting::IsPortrait = true;
    ShowFresh("2.4");
    EXPECT_FLOAT_EQ(View()->transform()->localScale().x, 1);
}

// Each showing stores the day and the count and reports "open<count>"; from the
// third on the never-again flag is stored, whatever the player then presses.
TEST_F(EvaluateUITest, EachShowingCountsAndTheThirdEndsThePrompt) {
    EvaluateUI::ResetForTests();
    AndroidLibrary::ClearCalls();
    GlobalData::SetLastShowEvaluateUIDay(2);
    for (int showing = 1; showing <= 3; ++showing) {
        SCOPED_TRACE(showing);
        EvaluateUI::Show("2.5", nullptr, {});
        Click("New/NewBtnFasle");
        // what the file holds
        UserDataPrefs::ResetForTests();
        UserDataPrefs::OnInit();
        EXPECT_EQ(GlobalData::ShowEvaluateUICount(), showing);
        EXPECT_EQ(GlobalData::LastShowEvaluateUIDay(), kToday);
        EXPECT_EQ(GlobalData::Day(), kToday);
        EXPECT_EQ(GlobalData::IsShowEvaluate(), showing >= 3 ? 1 : 0);
    }
    EXPECT_EQ(Events(), (std::vector<std::string>{"xingpinjia:open1", "xingpinjia:open2", "xingpinjia:open3"}));
}

// The prompt is made once: a later showing keeps the first style and the built
// view, destroys a view handed in, and runs only its own close action.
TEST_F(EvaluateUITest, ALaterShowingReusesThePrompt) {
    ShowFresh("2.4");
    GameObject* built = View();
    Click("New/NewBtnNext");
    ASSERT_EQ(closes, 1);
    GameObject* handed = GameObject::Instantiate(Engine::Resources::LoadTemplate(EvaluateUI::kViewTemplate));
    Engine::Ref<GameObject> handedRef = handed;
    int laterCloses = 0;
    EvaluateUI::Show("1", handed, [&] { ++laterCloses; });
    Engine::EngineLoop::Step();
    EXPECT_FALSE(handedRef);
    EXPECT_EQ(View(), built);
    EXPECT_TRUE(built->activeSelf());
    EXPECT_EQ(EvaluateUI::Current()->style, EvaluateStyle::new2Point4);
    EXPECT_TRUE(Shown("New"));
    EXPECT_FALSE(Shown("Old"));
    Click("New/NoChoise/5");  // good from 4 stars
    EXPECT_EQ(Calls("showEvaluate"), 1u);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(laterCloses, 1);
    // a showing without a close action clears it
    EvaluateUI::Show("2.5", nullptr, {});
    Click("New/NewBtnFasle");
    EXPECT_EQ(laterCloses, 1);
    EXPECT_EQ(Events(), (std::vector<std::string>{"xingpinjia:open1", "xingpinjia:close", "xingpinjia:open2",
                                                  "xingpinjia:click5", "xingpinjia:open3"}));
}

// A view whose outlet list lacks parts: each missing outlet is an error line that
// names it and its element is left out; the rest of the prompt works.
TEST_F(EvaluateUITest, AViewLackingOutlets) {
    GameObject* root = Node("PartialView", nullptr);
    GameObject* group = Node("New", root);
    GameObject* des = Node("New_Des", group);  // no text
    auto button = [&](const char* name) {
        GameObject* b = Node(name, group);
        b->AddComponent<Engine::Button>();
        Node("label", b)->AddComponent<Engine::Text>();
        return b;
    };
    GameObject* no = button("NewBtnFasle");
    GameObject* next = button("NewBtnNext");
    GameObject* row = Node("Choise", group);
    for (const char* n : {"1", "2", "3"}) Node(n, row)->AddComponent<Engine::Image>();
    GameObject* hiddenStar = Node("4", row);
    hiddenStar->AddComponent<Engine::Image>();
    hiddenStar->SetActive(false);  // not among the chosen images
    auto* label = next->GetComponentInChildren<Engine::Text>(true);
    root->AddComponent<UIOutlet>()->OutletInfos = {
        {"New", "GameObject", group}, {"New_Des", "Text", des},   {"NewBtnFasle", "Button", no},
        {"NewBtnNext", "Button", next}, {"Choise", "GameObject", row}, {"NoChoise", "Text", label},  // no object
    };
    EvaluateUI::ResetForTests();
    AndroidLibrary::ClearCalls();
    LogCapture log;
    EvaluateUI::Show("2.4", root, {});
    const auto errors = log.Lines(Engine::LogType::Error);
    for (const char* missing : {"Old", "XunWenpingjia", "New_title", "NewBtnTrue", "New_Des"}) {
        EXPECT_EQ(std::count_if(errors.begin(), errors.end(),
                                [&](const std::string& e) { return e.size() >= strlen(missing) &&
                                                                   e.compare(e.size() - strlen(missing), strlen(missing), missing) == 0; }),
                  1)
            << missing;
    }
    EXPECT_EQ(errors.size(), 5u);
    EvaluateUI* ui = EvaluateUI::Current();
    EXPECT_EQ(ui->view.get(), root);
    EXPECT_EQ(label->text, "不再提示");
    EXPECT_TRUE(ui->starButtons.empty());
    EXPECT_EQ(ui->chosenImages.size(), 3u);
    ui->OnClickStar("2");
    EXPECT_TRUE(row->activeSelf());
    EXPECT_TRUE(no->activeSelf());
    EXPECT_FALSE(next->activeSelf());
    bool inOrder = false;
    EXPECT_EQ(ShownStars(&inOrder), 2);
    ui->OnClickStar("-3");  // below 0: every chosen star hidden
    EXPECT_EQ(ShownStars(&inOrder), 0);
    no->GetComponent<Engine::Button>()->onClick.Invoke();
    EXPECT_FALSE(root->activeSelf());
    EXPECT_EQ(Calls("showEvaluate"), 0u);
}

}  // namespace
}  // namespace WindowTest
