// The UI module: the root under the canvas with its nodes, the fixed-width inset,
// node lookups, the window table (one instance per class, opens by class and by
// name), the close forms and the language refresh.
#include "core/settings/AppSetting.h"
#include "tests/ui/WindowFixture.h"

namespace WindowTest {
namespace {

using Engine::EngineLoop;
using Engine::LogCapture;

class UIModuleTest : public WindowFixture {};

TEST_F(UIModuleTest, RootIsPlacedUnderTheCanvasWithItsNodes) {
    LogCapture log;
    auto m = StartModule();
    ASSERT_TRUE(m->IsInitialized);
    EXPECT_EQ(initCallbacks, 1);
    EXPECT_TRUE(log.Contains("开始加载UIModule"));
    // Load paths carry no .prefab extension, and starting the module loads nothing but the root.
    EXPECT_EQ(loads, (std::vector<std::string>{"UI/UIRoot"}));
    ASSERT_TRUE(m->UIRoot);
    EXPECT_EQ(m->UIRoot->parent(), canvasObject->transform());
    EXPECT_EQ(m->UIRoot->name(), "UIRoot");
    EXPECT_EQ(m->UIRoot->anchorMin, (Engine::Vector2{0, 0}));
    EXPECT_EQ(m->UIRoot->anchorMax, (Engine::Vector2{1, 1}));
    EXPECT_EQ(m->UIRoot->offsetMin(), (Engine::Vector2{0, 0}));
    EXPECT_EQ(m->UICamera.get(), canvasObject->transform()->Find("UICamera")->GetComponent<Engine::Camera>());
    EXPECT_EQ(m->Canvas(), canvasObject->GetComponent<Engine::Canvas>());
    for (const char* n : kNodeNames) {
        SCOPED_TRACE(n);
        Engine::Transform* node = m->_GetUINode(n);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->parent(), m->UIRoot.get());
        EXPECT_EQ(node->name(), n);
    }
    EXPECT_EQ(m->Loading()->name(), "Loading");
    EXPECT_EQ(log.Count("未找到UI节点"), 0u);
    // a second Init only reports completion again
    m->Init({});
    // StartModule accounts for the first count. The unchanged load list shows that the repeated
    // call does not fetch or place a second root.
    EXPECT_EQ(initCallbacks, 2);
    EXPECT_EQ(loads.size(), 1u);
}

TEST_F(UIModuleTest, MissingNodeLogsOnceThenGivesTheCachedCanvas) {
    // The root gets just two of its nodes, so looking up UIPopup has to fail. Setting rootPlaced
    // keeps StartModule from placing a complete one.
    PlaceRoot({"UIMain", "UIWindow"});
    rootPlaced = true;
    auto m = StartModule();
    // Started after the module is up, so the count below covers these two lookups and nothing from
    // start-up.
    LogCapture log;
    // The failed lookup stores the canvas under the missing name; the second call is answered from
    // that entry and therefore logs nothing.
    EXPECT_EQ(m->_GetUINode("UIPopup"), canvasObject->transform());
    EXPECT_EQ(m->_GetUINode("UIPopup"), canvasObject->transform());
    EXPECT_EQ(log.Count("未找到UI节点:UIPopup"), 1u);
    // a window on that node sits directly under the canvas
    auto ui = m->Show<PopupUI>();
    RunUntilBound(ui);
    EXPECT_EQ(ui->transform->parent(), canvasObject->transform());
}

TEST_F(UIModuleTest, FixedWidthInsetOnWidePortraitScreens) {
    struct Case {
        const char* what;
        bool portrait, fixedWidth;
        int screenWidth;  // height 1280 pixels: canvas units = pixels
        float match;
        Engine::Vector2 offsetMin, offsetMax;
    };
    // The inset centres a strip 720 units wide: at 900 units, (900 - 720) / 2 = 90 is taken from
    // each side, giving offsetMin.x = 90 and offsetMax.x = -90. At exactly 720 the surplus is
    // zero. Each of the last three rows changes one condition of the first, and that alone is
    // enough to leave the root unchanged.
    const Case cases[] = {
        {"900 units wide", true, true, 900, 1, {90, 0}, {-90, 0}},
        {"exactly 720", true, true, 720, 1, {0, 0}, {0, 0}},
        {"landscape", false, true, 900, 1, {0, 0}, {0, 0}},
        {"width not fixed", true, false, 900, 1, {0, 0}, {0, 0}},
        {"not height-matched", true, true, 900, 0.5f, {0, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs a new module, because an initialised one does not place its root again.
        // The screen size, the settings and the scaler's match value must all be set before
        // StartModule, where the inset is worked out.
        Restart();
        Engine::Screen::resolution.width = c.screenWidth;
        Engine::Screen::resolution.height = 1280;
        AppSetting::IsPortrait = c.portrait;
        AppSetting::isHeightCtrWidthFixedWidth = c.fixedWidth;
        canvasObject = BuildCanvas();
        canvasObject->GetComponent<Engine::CanvasScaler>()->matchWidthOrHeight = c.match;
        PlaceRoot();
        rootPlaced = true;
        auto m = StartModule();
        ASSERT_TRUE(m->IsInitialized);
        EXPECT_EQ(m->UIRoot->offsetMin(), c.offsetMin);
        EXPECT_EQ(m->UIRoot->offsetMax(), c.offsetMax);
    }
}

TEST_F(UIModuleTest, WithoutCanvasOrCameraTheErrorsAreLogged) {
    {
        LogCapture log;
        PlaceRoot();
        rootPlaced = true;
        // Init is called directly here, since StartModule would supply the canvas whose absence is
        // being tested.
        auto m = UIModule::Get();
        m->Init({});
        // Some frames pass first, so that the module is shown to stay uninitialised and not merely
        // to be waiting for a load.
        EngineLoop::RunFrames(5);
        EXPECT_FALSE(m->IsInitialized);
        EXPECT_TRUE(log.Contains("UIcanvas未找到"));
        EXPECT_TRUE(log.Contains("UI相机未找到"));
        EXPECT_EQ(m->_GetUINode("UIWindow"), nullptr);  // nothing to fall back on, nothing dereferenced
    }
    // Drops the module that failed to find a canvas, so the second half searches anew. There the
    // camera alone is missing, which is logged but does not stop initialisation.
    Restart();
    LogCapture log;
    canvasObject = BuildCanvas(/*withCamera=*/false);
    PlaceRoot();
    auto m = StartModule();
    EXPECT_TRUE(m->IsInitialized);
    EXPECT_FALSE(m->UICamera);
    EXPECT_TRUE(log.Contains("UI相机未找到"));
    EXPECT_FALSE(log.Contains("UIcanvas未找到"));
}

TEST_F(UIModuleTest, RootNotDeliveredLeavesInitialisationOpen) {
    canvasObject = BuildCanvas();
    rootPlaced = true;  // nothing placed under "UI/UIRoot"
    LogCapture log;
    auto m = StartModule();
    EXPECT_FALSE(m->IsInitialized);
    EXPECT_TRUE(log.Contains("UI/UIRoot"));
    // Without a root the lookup falls back to the canvas, so a caller still gets a usable parent.
    EXPECT_EQ(m->_GetUINode("UIWindow"), canvasObject->transform());
}

TEST_F(UIModuleTest, ShowWhileLoadingReturnsTheSameWindowWithOneLoad) {
    auto m = StartModule();
    // Removes the root's own load, leaving the list to the window loads that follow.
    loads.clear();
    auto first = m->Show<WinA>({1});
    auto again = m->Show<WinA>({2});
    // The window enters the table as soon as Show is called, before its template arrives. That is
    // why a second Show in the meantime finds it and starts no further load.
    EXPECT_EQ(first, again);
    EXPECT_EQ(m->GetUI<WinA>(), first);
    EXPECT_EQ(m->GetUI("WinA"), first);
    RunUntilBound(first);
    EXPECT_EQ(m->Show<WinA>({3}), first);
    EXPECT_EQ(loads, (std::vector<std::string>{"UI/TestWindows/WinA"}));
    EXPECT_EQ(first->GetArg<int>(0), 1);  // later arguments are not seen
    EXPECT_EQ(first->transform->parent(), m->_GetUINode("UIWindow"));
    // UIPath leaves out the leading UI/ that the load path has: TestWindows/WinA is loaded as
    // UI/TestWindows/WinA.
    EXPECT_EQ(first->UIPath(), "TestWindows/WinA");
}

TEST_F(UIModuleTest, ShowRightAfterCloseStartsAfresh) {
    auto m = StartModule();
    auto first = m->Show<FadeUI>();
    RunUntilBound(first);
    loads.clear();
    // Close takes the window out of the table at once, while its object lives on until the fade
    // ends. The next Show therefore finds no entry and builds a new window with a load of its own.
    m->Close<FadeUI>();
    auto second = m->Show<FadeUI>();
    EXPECT_NE(first, second);
    EXPECT_EQ(loads, (std::vector<std::string>{"UI/TestWindows/FadeUI"}));
    RunUntilBound(second);
    EXPECT_TRUE(second->gameObject);
    // Waits for the first window to finish closing. Its late clean-up must not take away the entry
    // that the second one now holds under the same class name.
    RunUntil([&] { return first->IsDisposed() && Count("msg:CloseUI") == 1; });
    // The result of RunUntil is not checked, so if the wait gave up, it would show here.
    EXPECT_EQ(Count("msg:CloseUI"), 1u);
    EXPECT_EQ(m->GetUI<FadeUI>(), second);
}

TEST_F(UIModuleTest, CloseFormsEmptyTheTable) {
    struct Case {
        const char* what;
        std::function<void(UIModule&)> close;
        std::vector<std::string> left;
        size_t closeMessages;  // once everything has run
    };
    // Three windows are open in each case. Excluding a class that is not open spares nothing, so
    // it gives the same result as closing all, and an unknown name is ignored.
    const Case cases[] = {
        {"close all", [](UIModule& m) { m.CloseAll(); }, {}, 3},
        {"close all now", [](UIModule& m) { m.CloseAllNow(); }, {}, 0},
        {"close all but WinB", [](UIModule& m) { m.CloseAllExclude<WinB>(); }, {"WinB"}, 2},
        {"close all but one not open", [](UIModule& m) { m.CloseAllExclude<PopupUI>(); }, {}, 3},
        {"close one", [](UIModule& m) { m.Close<WinA>(); }, {"WinB", "FadeUI"}, 1},
        {"close a name not open", [](UIModule& m) { m.CloseForName("Nope"); }, {"WinA", "WinB", "FadeUI"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        auto m = StartModule();
        auto a = m->Show<WinA>();
        auto b = m->Show<WinB>();
        auto f = m->Show<FadeUI>();
        RunUntilBound(f);
        // Clears what opening the windows recorded, so the counts below belong to the close call
        // alone.
        Events().clear();
        releases.clear();
        c.close(*m);
        std::vector<std::string> left;
        // The expected names stand in opening order: with WinA closed, WinB comes before FadeUI,
        // which sorting by name would reverse.
        for (auto& [name, ui] : m->UIList()) left.push_back(name);
        EXPECT_EQ(left, c.left);  // at once, while close animations still play
        // Gives the close animations time to end; the messages and template releases are counted
        // only after that, one of each for every window closed the normal way.
        EngineLoop::RunFrames(60);
        EXPECT_EQ(Count("msg:CloseUI"), c.closeMessages);
        EXPECT_EQ(releases.size(), c.closeMessages);  // the immediate close keeps templates
        EXPECT_TRUE(UIModule::OpenUIStack().empty());
    }
}

TEST_F(UIModuleTest, CloseAllNowSendsNothingAndDestroysTheObjects) {
    auto m = StartModule();
    auto a = m->Show<RecordingUI>();
    RunUntil([&] { return Count("msg:OpenUI") == 1; });
    Events().clear();
    // The reference turns false once the object is destroyed, which a plain pointer could not
    // show.
    Engine::Ref<GameObject> object = a->gameObject;
    m->CloseAllNow();
    EngineLoop::RunFrames(3);
    // The window still gets its CloseBefore and Dispose calls, in that order, but no CloseUI
    // message appears between or after them.
    EXPECT_EQ(Events(), (std::vector<std::string>{"CloseBefore", "Dispose"}));
    EXPECT_FALSE(object);
    EXPECT_TRUE(releases.empty());
}

TEST_F(UIModuleTest, OpenByRegisteredName) {
    auto m = StartModule();
    LogCapture log;
    auto ui = m->Open("WindowTests.TestWindows", "WinC");
    ASSERT_NE(ui, nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<WinC>(ui), nullptr);
    // Opening by name and by class share one table entry, so a repeated Open and GetUI both return
    // the first instance.
    EXPECT_EQ(m->Open("WindowTests.TestWindows", "WinC"), ui);
    EXPECT_EQ(m->GetUI<WinC>(), ui);
    EXPECT_EQ(m->Open("WindowTests.TestWindows", "Nothing"), nullptr);
    EXPECT_EQ(m->Open("GameFramework", "UIModule"), nullptr);  // registered, but no window
    // One entry for the unknown name and one for the registered class that is not a window: both
    // are refused in the same way, with null and a log line.
    EXPECT_EQ(log.Count("未找到窗口类型:"), 2u);
    EXPECT_EQ(m->UIList().size(), 1u);
}

TEST_F(UIModuleTest, FailingConstructorIsLoggedWithTheClassAndLeavesNoEntry) {
    auto m = StartModule();
    LogCapture log;
    // The exception does not leave Show: it is caught and logged, and the caller receives null.
    // Opening by name below takes the same course.
    EXPECT_EQ(m->Show<ThrowingUI>(), nullptr);
    EXPECT_TRUE(log.Contains("构造失败 [ThrowingUI]"));
    EXPECT_TRUE(m->UIList().empty());
    EXPECT_EQ(m->Open("WindowTests.TestWindows", "ThrowingUI"), nullptr);
    EXPECT_TRUE(m->UIList().empty());
}

TEST_F(UIModuleTest, RefreshLangReachesInactiveComponents) {
    auto m = StartModule();
    GameObject* on = Node("on", m->_GetUINode("UIWindow")->gameObject());
    GameObject* off = Node("off", m->_GetUINode("UITip")->gameObject());
    auto* a = on->AddComponent<LangCounter>();
    auto* b = off->AddComponent<LangCounter>();
    off->SetActive(false);
    // Has no parent and so lies outside the UI root. The refresh walks the tree under the root,
    // inactive objects included, and leaves this one untouched.
    GameObject* outside = Node("outside", nullptr);
    auto* c = outside->AddComponent<LangCounter>();
    m->RefreshLang();
    EXPECT_EQ(a->refreshes, 1);
    EXPECT_EQ(b->refreshes, 1);
    EXPECT_EQ(c->refreshes, 0);
}

TEST_F(UIModuleTest, ShutdownDisposesWindowsAndDestroysTheCanvas) {
    auto m = StartModule();
    auto a = m->Show<RecordingUI>();
    RunUntilBound(a);
    Events().clear();
    // Taken before Shutdown, to tell afterwards whether the canvas object itself is gone.
    Engine::Ref<GameObject> canvas(canvasObject);
    m->Shutdown();
    // A frame runs before the checks, which leaves room for destruction that is deferred.
    EngineLoop::Step();
    // Shutdown goes straight to Dispose: unlike CloseAllNow it skips CloseBefore, and it sends no
    // close message either.
    EXPECT_EQ(Events(), (std::vector<std::string>{"Dispose"}));
    EXPECT_FALSE(m->IsInitialized);
    EXPECT_TRUE(m->UIList().empty());
    EXPECT_FALSE(canvas);
}

}  // namespace
}  // namespace WindowTest
