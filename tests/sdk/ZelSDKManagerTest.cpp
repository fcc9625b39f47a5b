/*
 * Drives the SDK manager against a simulated platform: tests start it, inject keys, touches and
 * callbacks, step the engine loop and then look at bus events, recorded platform calls and log
 * lines. Callbacks and input take effect during a frame, so a test sends first, steps, then
 * checks. Facade steps, function actions and hooks are static and outlive a test, so a test that
 * replaces one puts the old one back. The fixture clears the event bus before and after a test, as
 * recorders leave their listeners behind.
 */
#include "sdk/ZelSDKManager.h"

#include <gtest/gtest.h>

#include <any>
#include <deque>

#include "core/events/MsgDispatcher.h"
#include "platform/Application.h"
#include "platform/Input.h"
#include "platform/Time.h"
#include "ads_analytics/AdsManager.h"
#include "ads_analytics/ReportManager.h"
#include "ads_analytics/VideoBtnManager.h"
#include "sdk/AppInfoManager.h"
#include "sdk/AppUserManager.h"
#include "sdk/SDKToolManager.h"
#include "sdk/CrashReportHook.h"
#include "sdk/ISDK.h"
#include "tests/sdk/SdkFixture.h"

using namespace GameFramework;
using Engine::AndroidLibrary;

namespace {

// Counts the events sent on the bus, with their first integer argument.
struct EventRecorder {
    // Pairs of event name and first argument, in the order sent; -1 stands for no argument or one
    // that is not an int32_t.
    std::vector<std::pair<std::string, int>> events;
    std::vector<std::string> names;
    explicit EventRecorder(std::vector<std::string> watched) : names(std::move(watched)) {
        for (const auto& n : names) {
            // The listener captures this recorder, so the recorder must stay where it is, and the
            // bus must be cleared before another test sends events.
            handlers.emplace_back([this, n](ObjectArray* args) {
                int value = -1;
                if (args && !args->empty() && args->front().type() == typeid(int32_t))
                    value = std::any_cast<int32_t>(args->front());
                events.emplace_back(n, value);
            });
            MsgDispatcher::AddEventListener(n, handlers.back());
        }
    }
    // A deque does not move its elements when it grows at the end, so the handler passed to
    // AddEventListener keeps its address.
    std::deque<MsgDispatcher::EventHandler> handlers;
};

class ZelSDKManagerTest : public SdkTest::SdkFixture {
protected:
    void SetUp() override {
        SdkFixture::SetUp();
        MsgDispatcher::ClearEvent();
        // One test changes the height; the default size returns here, as the touch bands depend on
        // it.
        Engine::Screen::resolution = Engine::Resolution{};
    }
    void TearDown() override {
        MsgDispatcher::ClearEvent();
        SdkFixture::TearDown();
    }
    // The step matters: part of the start, such as filling the function actions, runs only at the
    // end of the first frame.
    static void Started() {
        ZelSDKManager::InitSDK();
        Engine::EngineLoop::Step();
    }
    // One finger, newly put down at x 10, followed by a frame of 0.1 s, so the fifth of five taps
    // comes 0.4 s after the first.
    static void Tap(float y) {
        Engine::Input::InjectTouch(Engine::Touch{0, Engine::Vector2(10, y), Engine::Vector2(), Engine::TouchPhase::Began});
        Engine::EngineLoop::Step(0.1f);
    }
};

TEST_F(ZelSDKManagerTest, StartMakesOneManagerAndTheRoutineRunsAtTheEndOfTheFirstFrame) {
    std::vector<std::string> order;
    auto tools = ZelSDKManager::SetFacadeStep(ZelSDKManager::Facade::SDKToolManager,
                                              [&](ZelSDKManager&) { order.push_back("tools"); });
    // Declared before it is assigned because the lambda reads it later: SetFacadeStep returns the
    // former step, which the recorder runs after noting its name. The tools recorder does not
    // chain to its former step.
    std::function<void(ZelSDKManager&)> ads;
    ads = ZelSDKManager::SetFacadeStep(ZelSDKManager::Facade::AdsManager, [&](ZelSDKManager& m) {
        order.push_back("ads");
        if (ads) ads(m);
    });
    int actions = 0;
    auto policy = ZelSDKManager::SetFunctionAction(SDKOpenFunction::ShowPolicy, [&] { ++actions; });
    Engine::LogCapture log;
    ZelSDKManager::InitSDK();
    EXPECT_EQ(log.Count("初始化SDK: useCommonGameActHelper=True 请确保keep_sign_code=0"), 1u);
    EXPECT_EQ(log.Count("请确保"), 1u);
    EXPECT_EQ(order, (std::vector<std::string>{"ads", "tools"}));
    ZelSDKManager* m = ZelSDKManager::Instance();
    EXPECT_TRUE(m->IsInstance);
    EXPECT_TRUE(m->dicFunctionAction.empty());
    Engine::EngineLoop::Step();
    ASSERT_EQ(m->dicFunctionAction.count(SDKOpenFunction::ShowPolicy), 1u);

    // A second start adds nothing and restarts nothing.
    bool repeated = false;
    // The former hook does not run during this second start, so the CloseAdsTips check below shows
    // a reset made by InitSDK itself.
    auto closeReports = std::exchange(ZelSDKManager::AdsAnalyticsHooks().repeatedInitSDK, [&] { repeated = true; });
    ZelSDKManager::CloseAdsTips = true;
    ZelSDKManager::InitSDK();
    EXPECT_TRUE(repeated);
    EXPECT_FALSE(ZelSDKManager::CloseAdsTips);
    EXPECT_EQ(order.size(), 2u);
    EXPECT_EQ(ZelSDKManager::Instance(), m);
    int objects = 0;
    for (auto* go : Engine::GameObject::FindObjectsOfType<ZelSDKManager>()) objects += go != nullptr;
    EXPECT_EQ(objects, 1);
    ZelSDKManager::AdsAnalyticsHooks().repeatedInitSDK = closeReports;
    ZelSDKManager::SetFacadeStep(ZelSDKManager::Facade::SDKToolManager, tools);
    ZelSDKManager::SetFacadeStep(ZelSDKManager::Facade::AdsManager, ads);
    ZelSDKManager::SetFunctionAction(SDKOpenFunction::ShowPolicy, policy);
}

TEST_F(ZelSDKManagerTest, TheStartAddsTheFacadesInOrderEachSettingItsInstance) {
    EXPECT_EQ(AdsManager::Instance(), nullptr);
    EXPECT_EQ(AppInfoManager::Instance(), nullptr);
    EXPECT_EQ(AppUserManager::Instance(), nullptr);
    EXPECT_EQ(SDKToolManager::Instance(), nullptr);
    VideoBtnManager::MarkLoaded();
    ZelSDKManager::InitSDK();
    EXPECT_FALSE(VideoBtnManager::IsLoaded());
    Engine::GameObject* go = Engine::GameObject::Find(ZelSDKManager::adsObjName);
    ASSERT_NE(go, nullptr);
    // The index of each component shows the order in which the start added it; the manager itself
    // comes first.
    const auto components = go->GetComponents<Engine::Behaviour>();
    ASSERT_EQ(components.size(), 6u);
    EXPECT_NE(dynamic_cast<ZelSDKManager*>(components[0]), nullptr);
    EXPECT_EQ(components[1], AdsManager::Instance());
    EXPECT_EQ(components[2], ReportManager::Instance());
    EXPECT_EQ(components[3], AppInfoManager::Instance());
    EXPECT_EQ(components[4], AppUserManager::Instance());
    EXPECT_EQ(components[5], SDKToolManager::Instance());
    // A repeated start clears the user facade's review flow.
    struct Review : IDriveEvaluateProcedure {
        void OpenDirveEvaluateUI() override {}
        void SendReward() override {}
        void CloseDirveEvaluateUI() override {}
    } review;
    // The facade gets the address of a local here; the repeated start below sets the pointer back
    // to null.
    AppUserManager::Instance()->SetDriveEvaluateProcedure(&review);
    EXPECT_FALSE(AdsManager::Instance()->IsOpenAdsRepory);
    AdsManager::Instance()->IsOpenAdsRepory = true;
    ZelSDKManager::InitSDK();
    EXPECT_FALSE(AdsManager::Instance()->IsOpenAdsRepory);
    EXPECT_EQ(AppUserManager::Instance()->driveEvaluate, nullptr);
    EXPECT_TRUE(ReportManager::Instance()->ListenersSubscribed());
    EXPECT_EQ(go->GetComponents<Engine::Behaviour>().size(), 6u);
    // The platform's screen-size notice re-places the feed ad on screen 0.2 s later.
    Engine::GameObject* frame = Engine::GameObject::CreateWith<Engine::RectTransform>("feed");
    for (const char* part : {"PictureRect", "FooterRect"}) {
        Engine::GameObject* child = Engine::GameObject::CreateWith<Engine::RectTransform>(part);
        child->transform()->SetParent(frame->transform(), false);
        child->AddComponent<Engine::Image>();
    }
    AdsManager::Instance()->currInformationFlowId = 7;
    AdsManager::Instance()->LstInformationFlowRoot = static_cast<Engine::RectTransform*>(frame->transform());
    AndroidLibrary::SendCallback(ZelSDKManager::adsObjName, "notifyScreenSizeChanged", "");
    Engine::EngineLoop::RunFrames(2);
    // Two frames are shorter than the delay, so a call here would mean that the re-placing did not
    // wait.
    EXPECT_TRUE(AndroidLibrary::CallsOf("removeAdsWidgetStatic").empty());
    Engine::EngineLoop::RunFrames(20);
    const auto removed = AndroidLibrary::CallsOf("removeAdsWidgetStatic");
    ASSERT_EQ(removed.size(), 1u);
    EXPECT_EQ(removed[0]->args, (std::vector<Engine::AndroidValue>{int32_t{7}}));
}

TEST_F(ZelSDKManagerTest, MissingObjectAndShutdown) {
    ZelSDKManager* m = ZelSDKManager::Instance();
    struct Extra : Engine::Behaviour {};
    // Destroying the game object takes the manager with it: HasInstance turns false, and the next
    // Instance() builds a new one instead of returning a dead pointer.
    Engine::Object::DestroyImmediate(m->m_SdkObject.get());
    EXPECT_FALSE(ZelSDKManager::HasInstance());
    ZelSDKManager* fresh = ZelSDKManager::Instance();
    EXPECT_TRUE(ZelSDKManager::HasInstance());
    // An empty reference plays the lost object: adding a component then gives null and a log line.
    fresh->m_SdkObject = Engine::Ref<Engine::GameObject>();
    Engine::LogCapture log;
    EXPECT_EQ(fresh->AddSdkQorvComponent<Extra>(), nullptr);
    EXPECT_TRUE(log.Contains("ZelSDKManager对象未找到"));
    // Drops the manager that has lost its object, so the start below works with a new one.
    ZelSDKManager::ResetForTests();

    ZelSDKManager::InitSDK();
    ZelSDKManager::Instance()->Shutdown();
    Engine::EngineLoop::Step();
    // HasInstance is asked first because Instance() creates a manager when there is none; that new
    // one has not been through InitSDK, so IsInstance is false.
    EXPECT_FALSE(ZelSDKManager::HasInstance());
    EXPECT_FALSE(ZelSDKManager::Instance()->IsInstance);
}

TEST_F(ZelSDKManagerTest, GestureOpensTestMode) {
    struct Case {
        const char* name;
        std::vector<float> taps;  // heights, 0.1 s apart
        std::vector<float> gaps;  // extra seconds before each tap (optional)
        int events;
    };
    // The default height is 1920, which puts the lower edge of the top band at 1820; the bottom
    // band ends at 100, and both edges count as inside.
    const float top = 1920 - 100;
    // Five taps in the bands within a second are needed. The fourth row waits 0.3 s before each
    // later tap: with the 0.1 s frame that makes 4 times 0.4, or 1.6 s from first to last. The tap
    // at 900 leaves only one tap to count after it, and the row with height 0 has only four real
    // touches.
    const std::vector<Case> cases = {
        {"five bottom taps", {50, 50, 50, 50, 50}, {}, 1},
        {"mixed bands, exact edges", {100, top, 100, top, 1}, {}, 1},
        {"a middle tap restarts the count", {50, 50, 50, 50, 900, 50}, {}, 0},
        {"spread over more than a second", {50, 50, 50, 50, 50}, {0, 0.3f, 0.3f, 0.3f, 0.3f}, 0},
        {"height 0 is no touch", {50, 50, 0, 50, 50}, {}, 0},
    };
    for (const auto& c : cases) {
        SdkFixture::Reset();
        // The former row's listeners point to a recorder that is gone, so they are removed before
        // the new one registers.
        MsgDispatcher::ClearEvent();
        EventRecorder rec({"AppChangeTestMode"});
        Started();
        for (size_t i = 0; i < c.taps.size(); ++i) {
            if (i < c.gaps.size() && c.gaps[i] > 0) Engine::EngineLoop::Step(c.gaps[i]);
            Tap(c.taps[i]);
        }
        EXPECT_EQ(rec.events.size(), static_cast<size_t>(c.events)) << c.name;
        if (c.events) {
            EXPECT_EQ(rec.events[0].second, 1) << c.name;
        }
    }
}

TEST_F(ZelSDKManagerTest, BandsKeepTheScreenHeightOfCreation) {
    Started();
    // Changed after the manager was created, so 1820 is the edge that follows from the old height,
    // 1920 - 100.
    Engine::Screen::resolution.height = 1000;
    EventRecorder rec({"AppChangeTestMode"});
    for (int i = 0; i < 5; ++i) Tap(1820);
    EXPECT_EQ(rec.events.size(), 1u);
}

TEST_F(ZelSDKManagerTest, BackKey) {
    EventRecorder rec({"AndroidBackKey", "AppChangeTestMode"});
    Engine::Input::InjectKey("Escape", true);
    Engine::EngineLoop::Step();  // before the start: not watched
    Engine::Input::InjectKey("Escape", false);
    Tap(50);
    EXPECT_TRUE(rec.events.empty());
    EXPECT_TRUE(AndroidLibrary::CallsOf("showExitDialog").empty());

    Started();
    // Held for one frame and released in the next: one press gives one event and one dialog, and
    // the release adds nothing.
    Engine::Input::InjectKey("Escape", true);
    Engine::EngineLoop::Step();
    Engine::Input::InjectKey("Escape", false);
    Engine::EngineLoop::Step();
    EXPECT_EQ(rec.events.size(), 1u);
    EXPECT_EQ(AndroidLibrary::CallsOf("showExitDialog").size(), 1u);

    ZelSDKManager::Instance()->SetIsIgnoreBackKey(true);
    Engine::Input::InjectKey("Escape", true);
    Engine::EngineLoop::Step();
    EXPECT_EQ(rec.events.size(), 1u);
    EXPECT_EQ(AndroidLibrary::CallsOf("showExitDialog").size(), 1u);
    for (int i = 0; i < 5; ++i) Tap(50);  // the gesture still works
    EXPECT_EQ(rec.events.size(), 2u);
}

TEST_F(ZelSDKManagerTest, Callbacks) {
    Started();
    ZelSDKManager* m = ZelSDKManager::Instance();
    std::vector<std::string> started, back;
    m->AddBackPressed([&](const std::string& code) { back.push_back("a" + code); });
    const int second = m->AddBackPressed([&](const std::string& code) { back.push_back("b" + code); });
    m->AdddStartGameAction([&](const std::string& name) { started.push_back(name); });
    struct Case {
        const char* method;
        const char* payload;
    };
    // An empty name and unreadable text both run the start action with an empty name instead of
    // skipping it. The back code may be text or a number: 2 arrives as "2".
    const std::vector<Case> calls = {
        {"showVantorGame", R"({"gameName":"Puzzle"})"}, {"showVantorGame", R"({"gameName":""})"},
        {"showVantorGame", "not json"},                 {"showVantorGame", R"({"gameName":"Two"})"},
        {"onBackPressedCallback", R"({"code":"1"})"},   {"onBackPressedCallbackIOS", R"({"code":2})"},
    };
    for (const auto& c : calls) AndroidLibrary::SendCallback(ZelSDKManager::adsObjName, c.method, c.payload);
    Engine::LogCapture log;
    Engine::EngineLoop::Step();
    EXPECT_EQ(started, (std::vector<std::string>{"Puzzle", "", "", "Two"}));
    EXPECT_EQ(back, (std::vector<std::string>{"a1", "b1", "a2", "b2"}));

    m->RemoveBackPressed(second);
    // A payload without code is logged as invalid and reaches no listener, so back stays at four
    // entries. The name ../etc would lead out of its folder, hence the refusal, and the log gives
    // its length of 6, not the text.
    AndroidLibrary::SendCallback(ZelSDKManager::adsObjName, "onBackPressedCallback", R"({"other":1})");
    AndroidLibrary::SendCallback(ZelSDKManager::adsObjName, "showVantorGame", R"({"gameName":"../etc"})");
    Engine::EngineLoop::Step();
    EXPECT_TRUE(log.Contains("callback data invalid"));
    EXPECT_EQ(back.size(), 4u);
    EXPECT_EQ(started.size(), 4u);  // the unsafe name is refused
    EXPECT_TRUE(log.Contains("showVantorGame: 游戏名不可用作文件夹名，已拒绝 len=6"));

    EventRecorder rec({"GF_ApplicationWillResignActive"});
    int relaid = 0;
    // Swapped for a counter and put back below, so the notice is checked without the ad layout
    // running.
    auto relayout = std::exchange(ZelSDKManager::AdsAnalyticsHooks().notifyScreenSizeChanged, [&] { ++relaid; });
    AndroidLibrary::SendCallback(ZelSDKManager::adsObjName, "applicationWillResignActive", "");
    AndroidLibrary::SendCallback(ZelSDKManager::adsObjName, "notifyScreenSizeChanged", "w=1");
    Engine::EngineLoop::Step();
    EXPECT_EQ(rec.events.size(), 1u);
    EXPECT_EQ(relaid, 1);
    EXPECT_TRUE(log.Contains("notifyScreenSizeChanged:len=3"));  // not JSON: its length
    ZelSDKManager::AdsAnalyticsHooks().notifyScreenSizeChanged = relayout;
}

TEST_F(ZelSDKManagerTest, EarlyGameNameIsKeptUntilTheActionIsSet) {
    Started();
    AndroidLibrary::SendCallback(ZelSDKManager::adsObjName, "showVantorGame", R"({"gameName":"First"})");
    // Only one name is kept, so Last replaces First. The first action set receives it at once and
    // uses it up; the second action gets nothing.
    AndroidLibrary::SendCallback(ZelSDKManager::adsObjName, "showVantorGame", R"({"gameName":"Last"})");
    Engine::EngineLoop::Step();
    std::vector<std::string> started;
    ZelSDKManager::Instance()->AdddStartGameAction([&](const std::string& name) { started.push_back(name); });
    ZelSDKManager::Instance()->AdddStartGameAction([&](const std::string& name) { started.push_back("again " + name); });
    EXPECT_EQ(started, std::vector<std::string>{"Last"});
}

TEST_F(ZelSDKManagerTest, ConsentRegionShowsAndHidesBoundButtons) {
    Started();
    ZelSDKManager* m = ZelSDKManager::Instance();
    auto* a = Engine::GameObject::Create("A")->AddComponent<Engine::Button>();
    auto* b = Engine::GameObject::Create("B")->AddComponent<Engine::Button>();
    m->dicFunctionBtns[SDKOpenFunction::GDPRUser] = {Engine::Ref<Engine::Button>(a), Engine::Ref<Engine::Button>(b)};
    struct Case {
        const char* payload;
        bool shown;
    };
    // A JSON true and the text TRUE both mean shown; the number 1, other text and an empty payload
    // mean hidden. The first four rows alternate, so a callback that changes nothing is noticed.
    const std::vector<Case> cases = {
        {R"({"result":true})", true}, {R"({"result":1})", false}, {R"({"result":"TRUE"})", true},
        {R"({"result":"no"})", false}, {"", false},
    };
    for (const auto& c : cases) {
        AndroidLibrary::SendCallback(ZelSDKManager::adsObjName, "isRequestLocationInEeaOrUnknownCallback", c.payload);
        Engine::EngineLoop::Step();
        EXPECT_EQ(a->gameObject()->activeSelf(), c.shown) << c.payload;
        EXPECT_EQ(b->gameObject()->activeSelf(), c.shown) << c.payload;
        EXPECT_EQ(m->dicFunctionState[SDKOpenFunction::GDPRUser], c.shown);
    }
    // The destroyed button is still in the list of bound ones; its reference must be skipped while
    // the other button, hidden by the last row, is shown again.
    Engine::Object::DestroyImmediate(b->gameObject());
    AndroidLibrary::SendCallback(ZelSDKManager::adsObjName, "isRequestLocationInEeaOrUnknownCallback", R"({"result":true})");
    Engine::EngineLoop::Step();
    EXPECT_TRUE(a->gameObject()->activeSelf());
}

TEST_F(ZelSDKManagerTest, CallbackLogLinesCarryNoSecrets) {
    Started();
    // One payload that suits each method in the table, with marked secrets added; its rows check
    // only the start of the callback's own line.
    const std::string every = R"({"code":"1","gameName":"G","result":"true","token":"MARK-t","msg":"MARK-m",)"
                              R"("userInfo":{"password":"MARK-p"},"deviceId":"MARK-d","userId":"MARK-u"})";
    struct Case {
        const char* method;
        std::string payload;
        const char* line;  // the callback's own line, when it writes one
        bool parsed;       // it reads the payload: a "get callback data: " line too
    };
    const Case cases[] = {
        {"OnlineIsoCountryCodeCallback", R"({"result":"CN","token":"MARK-t"})",
         R"(AppInfo:收到设备地区回调：{"result":"CN","token":"<redacted>"})", true},
        {"onlineParamLoadStateCallBack", R"({"code":"1","userId":"MARK-u"})",
         R"(onlineParamLoadStateCallBack：{"code":"1","userId":"<redacted>"})", true},
        {"notifyScreenSizeChanged", R"({"w":1,"token":"MARK-t","userId":"MARK-u"})",
         R"(notifyScreenSizeChanged:{"w":1,"token":"<redacted>","userId":"<redacted>"})", false},
        {"notifyScreenSizeChanged", "MARK-raw", "notifyScreenSizeChanged:len=8", false},
        {"isRequestLocationInEeaOrUnknownCallback", every, "isRequestLocationInEeaOrUnknownCallback:{", true},
        {"OnlineIsoCountryCodeCallback", every, "AppInfo:收到设备地区回调：{", true},
        {"onlineParamLoadStateCallBack", every, "onlineParamLoadStateCallBack：{", true},
        {"onBackPressedCallback", every, nullptr, true},
        {"onBackPressedCallbackIOS", every, nullptr, true},
        {"showVantorGame", every, nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + c.payload);
        Engine::LogCapture log;
        AndroidLibrary::SendCallback(ZelSDKManager::adsObjName, c.method, c.payload);
        Engine::EngineLoop::Step();
        if (c.line) {
            EXPECT_TRUE(log.Contains(c.line));
        }
        // Checked in both directions: the screen-size notice does not go through the parser, so it
        // must leave no such line.
        EXPECT_EQ(log.Contains("get callback data: {"), c.parsed);
        for (const auto& line : log.Lines()) EXPECT_EQ(line.find("MARK"), std::string::npos) << line;
    }
}

TEST_F(ZelSDKManagerTest, OtherPlatformSdkIsLogged) {
    ISDK sdk;
    Engine::LogCapture log;
    ZelSDKManager::Instance()->OtherPlatformSdk(&sdk);
    EXPECT_TRUE(log.Contains("设置其他渠道SDK：GameFramework.ISDK"));
}

TEST_F(ZelSDKManagerTest, CaughtExceptionsGoWhereUseBugSystemTypeSays) {
    struct Thrower : Engine::Behaviour {
        bool armed = false;
        void Update() override {
            if (armed) {
                // Disarmed before the throw, so the two frames of a row give exactly one
                // exception.
                armed = false;
                throw std::runtime_error("bad frame");
            }
        }
    };
    Started();
    ASSERT_TRUE(CrashReportHook::Enabled());
    auto* t = Engine::GameObject::Create("T")->AddComponent<Thrower>();
    struct Case {
        int type;
        int agent;
        size_t platform;
    };
    // Type 0 reports to both the crash agent and the platform, 1 to the platform alone, 3 to the
    // agent alone and 2 to neither.
    for (const Case c : {Case{3, 1, 0}, Case{0, 1, 1}, Case{1, 0, 1}, Case{2, 0, 0}}) {
        // The agent's counter keeps running from row to row, so the difference is compared; the
        // platform's calls are cleared instead.
        const int agentBefore = CrashReportHook::AgentReports();
        AndroidLibrary::ClearCalls();
        ZelSDKManager::Instance()->useBugSystemType = c.type;
        t->armed = true;
        Engine::EngineLoop::RunFrames(2);
        EXPECT_EQ(CrashReportHook::AgentReports() - agentBefore, c.agent) << c.type;
        EXPECT_EQ(AndroidLibrary::CallsOf("reportException").size(), c.platform) << c.type;
    }
}

}  // namespace
