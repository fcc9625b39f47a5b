// The window base: the hook and message order of an opening and an animated close,
// window sorting, closing while loading, hidden before binding, waits, lookups
// with their error lines, open arguments and list items.
#include "core/util/Utils.h"
#include "platform/Tween.h"
#include "tests/ui/WindowFixture.h"

namespace WindowTest {
namespace {

using Engine::EngineLoop;
using Engine::LogCapture;

// Drives windows through a running module and the engine's frame loop, and checks what can be seen
// from outside: the recorded events, the node tree, canvas values, log lines and released template
// paths. Tests get a module from StartModule and open windows with Show, which returns before the
// window has its object. RunUntil and RunUntilBound bridge that gap, while single calls of
// EngineLoop::Step pin exact frames. Recorded events build up within a test, so some tests clear
// them before the phase they check, and those that repeat a scenario call Restart for every case.
class BaseUITest : public WindowFixture {};

TEST_F(BaseUITest, HookAndMessageOrderOfOneOpeningAndOneClose) {
    auto m = StartModule();
    auto ui = m->Show<RecordingUI>();
    // Show has returned with nothing but the loading mark recorded; all hooks wait for later
    // frames.
    EXPECT_EQ(Events(), (std::vector<std::string>{"showLoading"}));
    RunUntil([&] { return Count("msg:OpenUI") == 1; });
    EXPECT_EQ(Events(), (std::vector<std::string>{"showLoading", "Normalize", "InitializeComponent", "Initialize",
                                                  "VisibleBefore(true)", "VisibleImp(true)", "msg:GF_VisibleUI(true)",
                                                  "InitializeSkin", "Awake", "closeLoading", "Refresh", "OpenLater",
                                                  "msg:OpenUI"}));
    EXPECT_TRUE(ui->isInstance);
    // Cleared so that the next comparison covers the close alone.
    Events().clear();
    // Taken while the window is bound, because the window's own member cannot tell later whether
    // the object was destroyed; this reference turns false when it is.
    Engine::Ref<GameObject> object = ui->gameObject;
    m->Close<RecordingUI>();
    // The module forgets the window at once, although the CloseUI message still has to be waited
    // for below.
    EXPECT_EQ(m->GetUI<RecordingUI>(), nullptr);
    RunUntil([&] { return Count("msg:CloseUI") == 1; });
    EXPECT_EQ(Events(), (std::vector<std::string>{"CloseBefore", "VisibleBefore(false)", "VisibleImp(false)",
                                                  "msg:GF_VisibleUI(false)", "Dispose", "msg:CloseUI"}));
    EXPECT_FALSE(object);
    // A bound window releases its template path exactly once; a window closed while loading does
    // so twice, see ClosingWhileLoading.
    EXPECT_EQ(releases, (std::vector<std::string>{"UI/TestWindows/RecordingUI.prefab"}));
}

TEST_F(BaseUITest, TheOpenRunsTwoFramesAfterTheTemplateArrives) {
    auto m = StartModule();
    auto ui = m->Show<RecordingUI>();
    EngineLoop::Step();  // the template arrives and is placed, inactive and stretched
    ASSERT_EQ(m->_GetUINode("UIWindow")->childCount(), 1);
    GameObject* placed = m->_GetUINode("UIWindow")->GetChild(0)->gameObject();
    EXPECT_FALSE(placed->activeSelf());
    EXPECT_EQ(Rect(placed)->anchorMax, (Engine::Vector2{1, 1}));
    // Placing and binding are separate steps: the object already hangs under its node, but the
    // window learns of it only two frames later.
    EXPECT_FALSE(ui->gameObject);
    EngineLoop::Step();
    EXPECT_FALSE(ui->gameObject);
    EngineLoop::Step();
    // The window binds the very object placed earlier, not a second copy.
    EXPECT_EQ(ui->gameObject.get(), placed);
    EXPECT_TRUE(placed->activeSelf());
}

TEST_F(BaseUITest, WindowSortingOrders) {
    struct Case {
        bool by300;
        std::vector<int> orders;
    };
    // Without the flag the orders start at 10 and rise by 3, so the third window gets 10 + 2 * 3 =
    // 16. With it they start at 100 and rise by 200, so the third gets 100 + 2 * 200 = 500.
    for (const Case& c : {Case{false, {10, 13, 16}}, Case{true, {100, 300, 500}}}) {
        SCOPED_TRACE(c.by300);
        Restart();
        auto m = StartModule();
        // Set before the first Show, so that all three windows are sorted by the same rule.
        m->UIWindowCanvasSortingOrderBy300 = c.by300;
        std::vector<std::shared_ptr<BaseUI>> wins{m->Show<WinA>(), m->Show<WinB>(), m->Show<WinC>()};
        for (auto& w : wins) RunUntilBound(w);
        for (size_t i = 0; i < wins.size(); ++i) {
            auto* canvas = wins[i]->gameObject->GetComponent<Engine::Canvas>();
            // Fatal, because the next lines dereference the canvas.
            ASSERT_NE(canvas, nullptr);
            EXPECT_TRUE(canvas->overrideSorting);
            EXPECT_EQ(canvas->sortingOrder, c.orders[i]);
            EXPECT_EQ(canvas->sortingLayerName, "UIWindow");
            // Indices count from 1; a popup, which takes no part in the sorting, stays at 0.
            EXPECT_EQ(wins[i]->SortingIndex, static_cast<int>(i) + 1);
            EXPECT_NE(wins[i]->gameObject->GetComponent<Engine::GraphicRaycaster>(), nullptr);
        }
        EXPECT_EQ(m->GetWindowNum(), 3);
    }
}

TEST_F(BaseUITest, PopupWindowsGetNoCanvas) {
    auto m = StartModule();
    auto p = m->Show<PopupUI>();
    RunUntilBound(p);
    EXPECT_EQ(p->gameObject->GetComponent<Engine::Canvas>(), nullptr);
    EXPECT_EQ(p->SortingIndex, 0);
    EXPECT_EQ(p->transform->parent(), m->_GetUINode("UIPopup"));
    // The popup is open and bound, yet it does not add to the window count.
    EXPECT_EQ(m->GetWindowNum(), 0);
    EXPECT_TRUE(p->objectList.empty());  // no outlet component: an empty map
}

TEST_F(BaseUITest, TheNextIndexIsOneAboveTheHighestLiveOne) {
    struct Case {
        const char* closed;
        int next;
    };
    // WinA holds index 1 and WinB index 2. Closing WinA leaves 2 as the highest, so the next is 3
    // and the gap at 1 is not refilled; closing WinB leaves 1, so 2 is given out again.
    for (const Case& c : {Case{"WinA", 3}, Case{"WinB", 2}}) {
        SCOPED_TRACE(c.closed);
        Restart();
        auto m = StartModule();
        auto a = m->Show<WinA>();
        auto b = m->Show<WinB>();
        RunUntilBound(b);
        m->CloseForName(c.closed);
        // The close has to be over before the next Show, so that only the surviving window counts
        // for the new index.
        RunUntil([&] { return Count("msg:CloseUI") == 1; });
        auto w = m->Show<WinC>();
        RunUntilBound(w);
        EXPECT_EQ(w->SortingIndex, c.next);
    }
}

TEST_F(BaseUITest, ClosingWhileLoading) {
    auto m = StartModule();
    auto ui = m->Show<RecordingUI>();
    Events().clear();
    // No frame has run since Show, so the template cannot have arrived yet.
    m->Close<RecordingUI>();
    RunUntil([&] { return Count("msg:CloseUI") == 1; });
    // Gives the late template time to land; the second release and the empty node can only be
    // judged after that.
    EngineLoop::RunFrames(5);
    // The same sequence as for a bound window: the close hooks run even though there was never an
    // object to hide.
    EXPECT_EQ(Events(), (std::vector<std::string>{"CloseBefore", "VisibleBefore(false)", "VisibleImp(false)",
                                                  "msg:GF_VisibleUI(false)", "Dispose", "msg:CloseUI"}));
    EXPECT_EQ(m->_GetUINode("UIWindow")->childCount(), 0);  // the late instance went at once
    // released at close and again once the late template had landed
    EXPECT_EQ(releases.size(), 2u);
    EXPECT_FALSE(ui->gameObject);
}

TEST_F(BaseUITest, ALateInstanceHidesTheLoadingMark) {
    auto m = StartModule();
    GameObject* mark = m->Loading();
    // Hidden first, so that the next check proves that Show itself brings the mark up.
    ExtensionMethods::SetVisible(mark, false);
    auto ui = m->Show<LoadingMarkUI>();
    EXPECT_TRUE(ExtensionMethods::IsVisible(mark));
    m->Close<LoadingMarkUI>();
    EngineLoop::RunFrames(10);
    EXPECT_FALSE(ExtensionMethods::IsVisible(mark));
    // a window that binds hides it too
    auto again = m->Show<LoadingMarkUI>();
    EXPECT_TRUE(ExtensionMethods::IsVisible(mark));
    RunUntilBound(again);
    EXPECT_FALSE(ExtensionMethods::IsVisible(mark));
}

TEST_F(BaseUITest, HiddenBeforeBindingBindsActiveAtScaleZeroAndStillOpens) {
    auto m = StartModule();
    auto ui = m->Show<ScaleUI>();
    ui->SetVisible(false);
    // The message goes out at once, although there is no object to hide yet.
    EXPECT_EQ(Count("msg:GF_VisibleUI(false)"), 1u);
    RunUntil([&] { return Count("msg:OpenUI") == 1; });
    ASSERT_TRUE(ui->gameObject);
    EXPECT_TRUE(ui->gameObject->activeSelf());
    EXPECT_TRUE(ui->gameObject->transform()->localScale().ApproxEquals(Engine::Vector3::zero()));
    // The hidden state is applied again at binding, which sends the message a second time; opening
    // does not turn the window visible.
    EXPECT_EQ(Count("msg:GF_VisibleUI(false)"), 2u);
    EXPECT_FALSE(ui->IsVisible());
}

TEST_F(BaseUITest, AwaitSendsTheLoadedMessageOncePerWait) {
    auto m = StartModule();
    auto ui = m->Show<WinA>();
    // Both waits start before binding and are independent, so each sends its own message and the
    // count reaches 2.
    Engine::Task<void> first = ui->Await();
    Engine::Task<void> second = ui->Await();
    RunUntil([&] { return first.IsCompleted() && second.IsCompleted(); }, 20);
    EXPECT_EQ(Count("msg:GF_LoadUIOver"), 2u);
    // on a bound window a wait ends at its first check
    Engine::Task<void> third = ui->Await();
    EngineLoop::Step();
    EXPECT_TRUE(third.IsCompleted());
    EXPECT_EQ(Count("msg:GF_LoadUIOver"), 3u);
    // a wait that ends on disposal sends nothing
    auto b = m->Show<WinB>();
    // Closed before the wait begins: the wait must still end, or its caller would hang, but the
    // count stays at 3.
    m->Close<WinB>();
    Engine::Task<void> fourth = b->Await();
    RunUntil([&] { return fourth.IsCompleted(); }, 20);
    EXPECT_TRUE(fourth.IsCompleted());
    EXPECT_EQ(Count("msg:GF_LoadUIOver"), 3u);
}

TEST_F(BaseUITest, TemplateNotDeliveredDisposesTheWindow) {
    auto m = StartModule();
    LogCapture log;
    auto ui = m->Show<MissingUI>();
    Engine::Task<void> wait = ui->Await();
    RunUntil([&] { return wait.IsCompleted(); }, 20);
    EXPECT_TRUE(wait.IsCompleted());
    EXPECT_TRUE(ui->IsDisposed());
    EXPECT_TRUE(log.Contains("UI/TestWindows/MissingUI"));
    EXPECT_EQ(m->GetUI<MissingUI>(), nullptr);
    // The path is released although nothing was delivered.
    EXPECT_EQ(releases, (std::vector<std::string>{"UI/TestWindows/MissingUI.prefab"}));
    // The counts are unsigned, so a sum of zero means that none of the three messages was sent.
    EXPECT_EQ(Count("msg:OpenUI") + Count("msg:CloseUI") + Count("msg:GF_LoadUIOver"), 0u);
    EXPECT_NE(m->Show<MissingUI>(), ui);  // the next show starts afresh
}

TEST_F(BaseUITest, OutletLookupsAndTheirErrors) {
    auto m = StartModule();
    auto ui = m->Show<WinA>();
    RunUntilBound(ui);
    LogCapture log;
    struct Case {
        const char* what;
        std::function<bool()> check;
        const char* error;  // null: no error line
    };
    // Two kinds of null result are told apart. A listed name that lacks the wanted component, or
    // whose entry names a component instead of an object, gives null silently; an unlisted name or
    // an unknown path gives null and an error line.
    const Case cases[] = {
        {"outlet object", [&] { return ui->Get("title") && ui->Get("title")->name() == "title"; }, nullptr},
        {"outlet component", [&] { return ui->Get<Engine::Text>("title") != nullptr; }, nullptr},
        {"outlet without that component", [&] { return ui->Get<Engine::Text>("icon") == nullptr; }, nullptr},
        {"entry naming a component", [&] { return ui->Get("iconImage") == nullptr; }, nullptr},
        {"missing outlet", [&] { return ui->Get("nope") == nullptr; }, "未找到GameObject对象,请在UIOutlet中设置:nope"},
        {"path below the window", [&] { return ui->GetComponen<Engine::Image>("icon") != nullptr; }, nullptr},
        {"missing path", [&] { return ui->GetComponen<Engine::Image>("icon/deeper") == nullptr; },
         "父对象[WinA],子路径[icon/deeper]下未找到[Image]类型的对象"},
        {"path under another parent",
         [&] { return ui->GetComponen<Engine::Text>("title", ui->Get("icon")) == nullptr; },
         "父对象[icon],子路径[title]下未找到[Text]类型的对象"},
        {"sprites need package loading",
         [&] {
             ui->SetSprite(ui->Get<Engine::Image>("icon"), "s", "a");
             return true;
         },
         "仅支持新资源加载"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared for every row, since a line left by an earlier row would satisfy or spoil the
        // next check.
        log.Clear();
        EXPECT_TRUE(c.check());
        if (c.error)
            EXPECT_TRUE(log.Contains(c.error));
        else
            EXPECT_TRUE(log.Lines(Engine::LogType::Error).empty());
    }
    // Hiding sets the scale to zero, and ShowObject brings the listed objects back to one.
    ui->HideAllObject();
    EXPECT_TRUE(ui->Get("title")->transform()->localScale().ApproxEquals(Engine::Vector3::zero()));
    ui->ShowObject({ui->Get("title")});
    EXPECT_TRUE(ui->Get("title")->transform()->localScale().ApproxEquals(Engine::Vector3::one()));
}

TEST_F(BaseUITest, OpenArguments) {
    auto m = StartModule();
    // Without an index GetArg looks for the first argument of the asked type, so int finds 7 at
    // position 1 and bool, which is absent, gives false. With an index it takes that position and
    // converts: 2.5f becomes 2 as int, and 7 becomes true. Positions outside 0 to 2 give the
    // type's default.
    auto ui = m->Show<WinA>({std::string("name"), 7, 2.5f});
    EXPECT_EQ(ui->GetArg<std::string>(), "name");
    EXPECT_EQ(ui->GetArg<int>(), 7);
    EXPECT_EQ(ui->GetArg<bool>(), false);
    EXPECT_EQ(ui->GetArg<int>(1), 7);
    EXPECT_EQ(ui->GetArg<double>(2), 2.5);
    EXPECT_EQ(ui->GetArg<int>(2), 2);
    EXPECT_EQ(ui->GetArg<bool>(1), true);
    EXPECT_EQ(ui->GetArg<bool>(3), false);
    EXPECT_EQ(ui->GetArg<int>(-1), 0);
    EXPECT_EQ(ui->GetArg<int>(0), 0);  // a text is no number
}

TEST_F(BaseUITest, ListItemsCloneUnderTheirParent) {
    auto m = StartModule();
    auto ui = m->Show<WinA>();
    RunUntilBound(ui);
    BaseItem item;
    // The first argument is the object to clone, the second the parent of the clone.
    item.Instantiate(ui->Get("icon"), ui->Get("title")->transform());
    ASSERT_TRUE(item.gameObject);
    EXPECT_EQ(item.transform->parent(), ui->Get("title")->transform());
    EXPECT_TRUE(item.isInstance);
    // Kept apart from the item, so that the destruction can be checked after Dispose.
    Engine::Ref<GameObject> clone = item.gameObject;
    item.Dispose();
    EXPECT_FALSE(clone);
    EXPECT_TRUE(item.IsDisposed());
}

}  // namespace
}  // namespace WindowTest
