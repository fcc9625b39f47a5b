// The rewarded-video buttons in frames of the stand-in: the SDK layer started over
// the stand-in Android library (rewarded video open, readiness answered by the
// test), UI buttons tapped on a canvas, scene buttons pressed through their
// collider, the platform's results sent back by name, and the funnel read from the
// call record.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <any>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "ads_analytics/ModelVideoBtn.h"
#include "ads_analytics/UIVideoBtn.h"
#include "ads_analytics/VideoBtnManager.h"
#include "ads_analytics/ZelVideoBtn.h"
#include "core/events/MsgDispatcher.h"
#include "core/log/CLog.h"
#include "core/settings/AppSetting.h"
#include "data/userdata/GlobalData.h"
#include "platform/AndroidLibrary.h"
#include "platform/Application.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/Template.h"
#include "sdk/ZelSDKManager.h"
#include "tests/support/CountingAllocator.h"
#include "tests/support/FrameworkTest.h"
#include "tests/support/UIScene.h"

namespace VideoButtonTests {
namespace {

using namespace GameFramework;
using Engine::AndroidLibrary;
using Engine::AndroidValue;
using Engine::GameObject;

// A UI button that counts its hooks.
class CountingUIBtn : public UIVideoBtn {
public:
    // Counts the CustomizeReport calls. The success tests expect 0 for a row with a report label
    // and 1 for a row whose label is empty.
    int customized = 0;
    // Grey requests in the order they came, true for greyed and false for normal, so a repeated
    // request shows up as a second entry.
    std::vector<bool> greyed;
    void CustomizeReport() override { ++customized; }
    // Records the request without calling the base class, so the tests see what was asked for and
    // no greying is carried out here.
    void SetGay(bool grey) override { greyed.push_back(grey); }
};

// The scene-button counterpart. It records the grey requests, which lets the same expectations be
// checked on both kinds of button.
class CountingModelBtn : public ModelVideoBtn {
public:
    std::vector<bool> greyed;
    void SetGay(bool grey) override { greyed.push_back(grey); }
};

// Fixture shared by the tests below. It holds the platform's readiness answer, the sounds asked
// for, the canvas and the log, and it advances the engine in fixed steps so that cool-downs can be
// checked at exact moments.
class VideoButtonsTest : public TestSupport::FrameworkTest {
protected:
    // Length of one frame in seconds. A quarter is exact in binary floating point, so sums of
    // frames hit limits such as 0.5 s and 1 s without rounding error, and one frame is longer than
    // the facade's wait of 0.2 s.
    static constexpr float kDt = 0.25f;

    void SetUp() override {
        FrameworkTest::SetUp();
        Engine::Application::setPlatform(Engine::RuntimePlatform::Android);
        // The game name becomes part of the expected label events, for example videoalive_g1 in
        // onEvent(videoalive_g1,L,1).
        AppSetting::SetMineGameName("g1");
        if (!CLog::IsShowLog()) CLog::SetIsShowLog(true);
        CLog::ActiveLogTag(static_cast<LogTAG>(-1));
        ui = std::make_unique<TestSupport::UIScene>();
        StartSdkLayer();
        AndroidLibrary::Answer("isShowVideoStatic", true);
        AndroidLibrary::Answer("getDesignModeStatic", int32_t{0});
        // The handler reads the member when the platform is asked, so a test that changes ready
        // affects the next query without registering anything again.
        AndroidLibrary::Handle("isVideoReadyStatic", [this](std::span<const AndroidValue>) { return AndroidValue(ready); });
        GlobalData::SetJumpVideo(false);
        AdsManager::Instance()->IsOpenAdsRepory = false;
        Frame();
        auto table = std::make_shared<VideoBtnManager::VideoBtnTable>();
        // Row 1 is the ordinary button with a sound, a label and both parameters. Row 2 is shown
        // at the game's request, row 3 reports again after a result, and row 4 has neither a label
        // nor a sound. Ids such as 50, 77 and 88 are left out on purpose by the tests that need a
        // missing row.
        Row(*table, 1, VideFlag::Flag2, BtnShowType::SingleShow, 1001, "L", "p1", "p2");
        Row(*table, 2, VideFlag::Flag1, BtnShowType::Condition, -1, "C");
        Row(*table, 3, VideFlag::Flag3, BtnShowType::MultipleShow, -1, "M");
        Row(*table, 4, VideFlag::Flag2, BtnShowType::SingleShow, -1, "");
        VideoBtnManager::SetVideoBtnData(table);
        // The sound hook is shared by the whole process, so the previous one is kept and put back
        // in TearDown. The replacement captures this and must not outlive the fixture.
        savedSound_ = VideoBtnAudio::PlayParallel;
        VideoBtnAudio::PlayParallel = [this](int32_t id) { sounds.push_back(id); };
        // Must stay the last step. The calls made while the SDK layer starts would otherwise
        // appear in the first Take of every test.
        AndroidLibrary::ClearCalls();
    }
    void TearDown() override {
        VideoBtnAudio::PlayParallel = savedSound_;
        // The canvas goes before the base fixture is torn down, because it was built on top of
        // what the base SetUp prepared.
        ui.reset();
        FrameworkTest::TearDown();
    }

    // Adds one table row. Parameters left at their empty default do not appear in the texts Take
    // builds, so row 3 reads as video_click(M).
    static void Row(VideoBtnManager::VideoBtnTable& table, int id, VideFlag flag, BtnShowType show, int audio,
                    const char* label, const char* p1 = "", const char* p2 = "") {
        auto row = std::make_shared<VideoBtnData>();
        row->id = id;
        row->VideFlag = flag;
        row->showType = show;
        row->AudioId = audio;
        row->ReportLable = label;
        row->Video_param1 = p1;
        row->Video_param2 = p2;
        table.TryAdd(id, row);
    }

    static void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) Engine::EngineLoop::Step(kDt);
    }
    // Converts seconds to whole frames, rounding to the nearest: 1.5 s gives 1.5 / 0.25 + 0.5 =
    // 6.5, cut to 6 frames.
    static void Seconds(float s) { Frame(static_cast<int>(s / kDt + 0.5f)); }

    // The button's component added to an inactive object with its row id, then
    // the object activated (creation and enabling see the id, as from content).
    template <class T>
    static T* Make(GameObject* go, int id) {
        go->SetActive(false);
        T* button = go->AddComponent<T>();
        button->videoID = id;
        go->SetActive(true);
        return button;
    }
    // The vertical position is fixed at 200 and the size at 100 by 100, so Tap(x, 200) lands on
    // the button made with that x. Buttons at 200, 400 and 600 do not overlap.
    template <class T = UIVideoBtn>
    T* UIButton(const char* name, int id, float x) {
        return Make<T>(ui->ImageNode(name, nullptr, x, 200, 100, 100), id);
    }
    // A scene button on a sphere at screen (700, 500) seen by an orthographic main
    // camera of 100 pixels per unit.
    template <class T = ModelVideoBtn>
    T* ModelButton(int id) {
        // The camera is made once per test and shared by later scene buttons. A half height of 5
        // units at 100 pixels per unit means a screen 1000 pixels high, and the sphere at world x
        // 2 lies 200 pixels right of the centre at 500, which gives 700.
        if (!Engine::Camera::main()) {
            GameObject* cam = GameObject::Create("Main Camera");
            cam->setTag(Engine::Camera::kMainCameraTag);
            cam->transform()->setPosition({0, 0, -10});
            auto* c = cam->AddComponent<Engine::Camera>();
            c->orthographic = true;
            c->orthographicSize = 5;
        }
        GameObject* go = GameObject::Create("model");
        go->transform()->setPosition({2, 0, 0});
        go->AddComponent<Engine::SphereCollider>();
        return Make<T>(go, id);
    }
    // Press and release are handled in separate frames, so a tap takes 0.5 s of game time. The
    // cool-down tests count on this: two taps in a row put their releases exactly 0.5 s apart.
    static void Tap(float x, float y) {
        Engine::Input::InjectTouch(Engine::Touch{0, {x, y}, {}, Engine::TouchPhase::Began});
        Frame();
        Engine::Input::InjectTouch(Engine::Touch{0, {x, y}, {}, Engine::TouchPhase::Ended});
        Frame();
    }
    static void TapModel() { Tap(700, 500); }
    // Reports the end of a video as the platform does. The flag has to match the one in the
    // request, "1" for the Flag2 rows and "2" for the Flag3 row. A result of "0" is a success and
    // "1" a failure. The frame afterwards lets the queued callback arrive.
    static void AfterVideo(const std::string& flag, const std::string& result) {
        AndroidLibrary::SendCallback("ZelSDKManager", "afterVideo",
                                     R"({"videoFlag":")" + flag + R"(","result":")" + result + R"("})");
        Frame();
    }
    // The platform's readiness as the buttons hear it: the function table's state
    // of the bound UI buttons and the status message of the scene buttons.
    static void Ready(bool isReady) {
        // This pushes a state to buttons that already exist and does not touch the ready member,
        // which answers the buttons' own queries. Tests that want both views to agree set ready
        // first and then call this.
        ZelSDKManager::Instance()->ChangeVideoBtnState(isReady);
        ObjectArray args{std::string(isReady ? "2" : "1")};
        MsgDispatcher::SendMessage("VideoButtonStatus", &args);
    }

    // The funnel since the last Take: "track 3", "video_click(L,p1,p2)" (its set texts),
    // "onEvent(videoalive,g1,1)", "showVideoStatic(1)".
    static std::vector<std::string> Take() {
        // Taking the funnel also empties the call record, so each call returns what happened since
        // the previous one. Platform calls outside the four handled here are dropped, which keeps
        // unrelated queries such as the readiness check out of the expectations.
        std::vector<std::string> out;
        for (const auto& call : AndroidLibrary::Calls()) {
            const std::string m(call.methodName());
            // Turns an argument into text: a null string becomes "null", an integer its digits,
            // and a missing argument or another type "?". An unexpected signature then fails the
            // comparison visibly and does not throw.
            const auto text = [&call](size_t i) {
                if (i >= call.args.size()) return std::string("?");
                const AndroidValue& v = call.args[i];
                if (const auto* t = std::get_if<Engine::AndroidText>(&v)) return *t ? **t : std::string("null");
                if (const auto* n = std::get_if<int32_t>(&v)) return std::to_string(*n);
                return std::string("?");
            };
            if (m == "trackVideoStatic") {
                out.push_back("track " + text(0));
            } else if (m == "showVideoStatic") {
                out.push_back("showVideoStatic(" + text(0) + ")");
            } else if (m == "onEvent") {
                std::string e = "onEvent(" + text(0);
                for (size_t i = 1; i < call.args.size(); ++i) e += "," + text(i);
                out.push_back(e + ")");
            } else if (m == "onNewEvent" && text(0).starts_with("video_")) {
                // The texts of the record that are set (an empty one is left out).
                const boost::json::object json = boost::json::parse(text(1)).as_object();
                // Joins the texts that are present with commas. Row 1 gives video_click(L,p1,p2),
                // while a record carrying only the name gives video_noAds(L) and row 4 gives
                // video_click().
                std::string e = text(0) + "(";
                bool first = true;
                for (const char* key : {"video_name", "video_param1", "video_param2"}) {
                    const auto* p = json.if_contains(key);
                    if (!p) continue;
                    e += (first ? "" : ",") + std::string(p->as_string());
                    first = false;
                }
                out.push_back(e + ")");
            }
        }
        AndroidLibrary::ClearCalls();
        return out;
    }
    // Lines of the log equal to the text after the log's own head.
    size_t Lines(const std::string& text) const {
        size_t n = 0;
        // Compares the end of the line. The length check has to come first, since the unsigned
        // subtraction would wrap around for a line shorter than the text.
        for (const std::string& line : log.Lines())
            if (line.size() >= text.size() && line.compare(line.size() - text.size(), text.size(), text) == 0) ++n;
        return n;
    }

    // What the platform answers when asked whether a video is ready. It starts as false, so a test
    // that does not set it works with buttons that cannot play.
    bool ready = false;
    std::vector<int32_t> sounds;
    std::unique_ptr<TestSupport::UIScene> ui;
    // A member and not a local of SetUp, so it captures from the fixture's construction on,
    // including the lines logged while the SDK layer starts.
    Engine::LogCapture log;

private:
    std::function<void(int32_t)> savedSound_;
};

// ---- the first frames

TEST_F(VideoButtonsTest, ShownRowsFollowThePlatformAndReportTheirFunnel) {
    struct Case {
        const char* what;
        bool ready;
        std::vector<std::string> enabled;  // at creation
        BtnState state;                    // after the first frame
        std::vector<std::string> delayed;  // 1 s later
    };
    const std::vector<Case> cases = {
        {"ready", true, {"video_show(L,p1,p2)"}, BtnState::Active, {"track 1", "track 2"}},
        {"not ready", false, {"video_noAds(L)"}, BtnState::ActiveNotClick, {"track 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both views of readiness are set before the buttons exist, because the creation report
        // already depends on them. Take then drops whatever that caused.
        ready = c.ready;
        Ready(c.ready);
        Take();
        CountingUIBtn* ub = UIButton<CountingUIBtn>("ui", 1, 200);
        CountingModelBtn* mb = ModelButton<CountingModelBtn>(1);
        EXPECT_EQ(ub->m_ReportLable, "L");
        EXPECT_EQ(ub->m_Video_param1, "p1");
        // One report from the UI button and one from the scene button, made on enabling and before
        // a frame has run.
        EXPECT_EQ(Take(), (std::vector<std::string>{c.enabled[0], c.enabled[0]}));
        Frame();
        EXPECT_EQ(ub->btnstate, c.state);
        EXPECT_EQ(mb->btnstate, c.state);
        EXPECT_EQ(ub->greyed, std::vector<bool>{!c.ready});
        EXPECT_EQ(mb->greyed, std::vector<bool>{!c.ready});
        EXPECT_TRUE(ub->gameObject()->activeSelf());
        EXPECT_EQ(Take(), std::vector<std::string>{});
        Seconds(1);
        // The delayed reports come grouped by button, so the list is doubled as a whole: ready
        // gives track 1, track 2, track 1, track 2.
        std::vector<std::string> both = c.delayed;
        both.insert(both.end(), c.delayed.begin(), c.delayed.end());
        EXPECT_EQ(Take(), both);
        EXPECT_EQ(ub->btnReportState, c.ready ? BtnReportState::Ready : BtnReportState::Create);
        // A button that reported its creation reports its readiness when it becomes Active.
        if (!c.ready) {
            ready = true;
            Ready(true);
            EXPECT_EQ(ub->btnstate, BtnState::Active);
            // One "track 2" from each button. Their "track 1" went out with the delayed report and
            // is not repeated when readiness arrives later.
            EXPECT_EQ(Take(), (std::vector<std::string>{"track 2", "track 2"}));
            ub->SetButtonState(BtnState::Hide);
            EXPECT_FALSE(ub->gameObject()->activeSelf());
        }
        // Removed at once, so that the next case's Ready and Take do not include buttons of this
        // one.
        Engine::Object::DestroyImmediate(ub->gameObject());
        Engine::Object::DestroyImmediate(mb->gameObject());
    }
}

// Two reasons to hide, at different moments: a missing row hides the button at its first frame,
// while a closed rewarded-video function hides it on enabling. The Take at the end covers the
// whole test, so none of the three buttons may have reported anything.
TEST_F(VideoButtonsTest, WithoutARowOrRewardedVideoTheButtonHidesAtItsFirstFrame) {
    UIVideoBtn* missing = UIButton("missing", 77, 200);
    EXPECT_EQ(Lines("未找到视频按钮数据===[77]"), 1u);
    // Without a row the UI button ignores the platform's state.
    missing->SetButtonState(BtnState::Active);
    EXPECT_EQ(missing->btnstate, BtnState::Hide);
    Frame();
    EXPECT_FALSE(missing->gameObject()->activeSelf());
    ModelVideoBtn* model = ModelButton(77);
    Frame();
    EXPECT_FALSE(model->gameObject()->activeSelf());

    AndroidLibrary::Answer("isShowVideoStatic", false);
    // The platform's answer changed after the SDK layer had started, so the state is asked for
    // again before the button is made. Row 1 exists, which leaves the closed function as the
    // reason for hiding.
    ZelSDKManager::Instance()->GetSDKOpenFunctionState(SDKOpenFunction::AdsVideo, true);
    UIVideoBtn* closed = UIButton("closed", 1, 400);
    EXPECT_FALSE(closed->IsCanShowAdsVideo);
    EXPECT_FALSE(closed->gameObject()->activeSelf()) << "hidden as soon as it is enabled";
    EXPECT_EQ(Take(), std::vector<std::string>{});
}

// The first enabling is at 0 s and the second at 0.25 s, inside the half-second limit. The third
// comes 1.5 s after the second, is accepted, and brings the full set of reports again.
TEST_F(VideoButtonsTest, EnablingTwiceWithinHalfASecondOnlyLogs) {
    ready = true;
    Ready(true);
    UIVideoBtn* b = UIButton("b", 1, 200);
    // Drops the video_show of the first enabling, so that the empty list below speaks for the
    // second one.
    Take();
    b->gameObject()->SetActive(false);
    Frame();  // 0.25 s after the first enabling
    b->gameObject()->SetActive(true);
    EXPECT_EQ(Lines("激励视频多次激活，CD未好"), 1u);
    Seconds(1.5);
    EXPECT_EQ(Take(), std::vector<std::string>{}) << "no display report, no delayed report";
    b->gameObject()->SetActive(false);
    b->gameObject()->SetActive(true);
    // Still one line: the count covers the whole test, so an unchanged number means the third
    // enabling was not refused.
    EXPECT_EQ(Lines("激励视频多次激活，CD未好"), 1u);
    Seconds(1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"video_show(L,p1,p2)", "track 1", "track 2"}));
}

// ---- clicks

TEST_F(VideoButtonsTest, AClickByState) {
    struct Case {
        const char* what;
        int row;
        bool ready;
        std::vector<std::string> funnel;
        std::vector<bool> clicked;
        std::vector<int32_t> sounds;
        size_t toasts;  // the button's own click: the no-video tip of the rewarded-video function
    };
    const std::vector<Case> cases = {
        {"Active", 1, true, {"track 3", "video_click(L,p1,p2)", "video_play(L,p1,p2)", "showVideoStatic(1)"}, {true}, {1001}, 0},
        {"ActiveNotClick", 1, false, {"track 3", "video_click(L,p1,p2)"}, {false}, {1001}, 1},
        {"no sound", 4, false, {"track 3", "video_click()"}, {false}, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The play cool-down is shared by the UI buttons and outlives a destroyed one, so each
        // case clears it before starting.
        UIVideoBtn::ResetForTests();
        ready = c.ready;
        Ready(c.ready);
        sounds.clear();
        UIVideoBtn* b = UIButton("b", c.row, 200);
        std::vector<bool> clicked;
        b->AddVideoBtnEvent([&clicked](bool active) { clicked.push_back(active); });
        // Longer than the 1 s delay of the display reports. They arrive here and are dropped by
        // Take, leaving the click's own calls for the comparison.
        Seconds(1.5);
        Take();
        // Toasts pile up over the cases, so the difference is compared and not the total.
        const size_t toastsBefore = toasts.shown().size();
        Tap(200, 200);
        Frame();  // the facade's wait of 0.2 s real time
        EXPECT_EQ(toasts.shown().size() - toastsBefore, c.toasts);
        EXPECT_EQ(Take(), c.funnel);
        EXPECT_EQ(clicked, c.clicked);
        EXPECT_EQ(sounds, c.sounds);
        // The play cool-down starts with an accepted video and not with a mere click, so it runs
        // exactly in the ready case.
        EXPECT_EQ(UIVideoBtn::PlayCoolDownRuns(), c.ready);
        Engine::Object::DestroyImmediate(b->gameObject());
        Seconds(5);
        Take();
    }
}

// Two limits are told apart. The click cool-down belongs to one button, while the play cool-down
// is shared by the UI buttons and kept separately for scene buttons. The frames between the taps
// are counted, so changing a wait here changes the numbers in the expected log lines.
TEST_F(VideoButtonsTest, ClickAndPlayCoolDowns) {
    UIButton("a", 1, 200);
    UIButton("b", 1, 400);
    ModelVideoBtn* m = ModelButton(1);
    Seconds(1.5);
    Take();
    // Not ready: a second click on a 0.5 s later is dropped by its click cool-down;
    // b is not held back.
    Tap(200, 200);
    Tap(200, 200);
    EXPECT_EQ(Lines("目前正处于视频点击CD中0.5"), 1u);
    Tap(400, 200);
    EXPECT_EQ(Take(), (std::vector<std::string>{"track 3", "video_click(L,p1,p2)", "track 3", "video_click(L,p1,p2)"}));
    EXPECT_EQ(sounds, (std::vector<int32_t>{1001, 1001, 1001})) << "the sound plays before the cool-downs";

    // Ready: a starts a video; b, clicked 2 s later, is held back by the UI buttons'
    // play cool-down; the scene button is not.
    ready = true;
    Ready(true);
    Seconds(1);
    Take();
    Tap(200, 200);
    // The release of the first tap is the starting point. These 1.5 s and the 0.5 s of the next
    // tap put b's click at 2 s, and the log's 3 is what remains of the 5 s play cool-down.
    Seconds(1.5);
    EXPECT_EQ(Take(), (std::vector<std::string>{"track 3", "video_click(L,p1,p2)", "video_play(L,p1,p2)", "showVideoStatic(1)"}));
    Tap(400, 200);
    EXPECT_EQ(Lines("目前正处于视频播放CD中:3"), 1u);
    ASSERT_EQ(m->btnstate, BtnState::Active);
    TapModel();
    EXPECT_EQ(log.Count("点击OnMouseDown"), 1u);
    EXPECT_EQ(Take(), (std::vector<std::string>{"track 3", "video_click(L,p1,p2)", "video_play(L,p1,p2)"}))
        << "accepted by the button (the facade's own guard holds the request back)";
    EXPECT_TRUE(ModelVideoBtn::PlayCoolDownRuns());
    // 5 s after a's click the UI buttons take clicks again.
    AfterVideo("1", "1");
    Seconds(2.5);
    Take();
    EXPECT_FALSE(UIVideoBtn::PlayCoolDownRuns());
    Tap(400, 200);
    // The first entry is enough to show that the click was accepted, and at() throws on an empty
    // list where an index would be undefined.
    EXPECT_EQ(Take().at(0), "track 3");
}

// A click needs the press and the release on the same collider. The release at screen x 900 is two
// world units from the sphere's centre and must not count, and neither may a full tap while
// UseThisMousDwon is off.
TEST_F(VideoButtonsTest, TheSceneButtonTakesAReleaseOverItsCollider) {
    struct Case {
        const char* what;
        bool use;
        std::vector<std::pair<Engine::TouchPhase, float>> touches;  // phase and screen x
        size_t clicks;
    };
    const std::vector<Case> cases = {
        {"press and release over it", true, {{Engine::TouchPhase::Began, 700}, {Engine::TouchPhase::Ended, 700}}, 1},
        {"released beside it", true, {{Engine::TouchPhase::Began, 700}, {Engine::TouchPhase::Ended, 900}}, 0},
        {"switched off", false, {{Engine::TouchPhase::Began, 700}, {Engine::TouchPhase::Ended, 700}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ModelVideoBtn* m = ModelButton(4);
        m->UseThisMousDwon = c.use;
        Frame();
        Take();
        log.Clear();
        for (auto [phase, x] : c.touches) {
            Engine::Input::InjectTouch(Engine::Touch{0, {x, 500}, {}, phase});
            Frame();
        }
        EXPECT_EQ(log.Count("点击OnMouseDown"), c.clicks);
        // Two calls per click, "track 3" and "video_click()". The touches are over 0.75 s after
        // the button was made, before its 1 s report is due, so the count holds no other entry.
        EXPECT_EQ(Take().size(), c.clicks * 2);  // the click report, as the button is not ready
        // Unlike the UI button, which stays silent for an AudioId of -1, the scene button hands
        // the number on to the sound function.
        EXPECT_EQ(sounds, std::vector<int32_t>(c.clicks, -1)) << "the scene button plays AudioId -1";
        sounds.clear();
        Engine::Object::DestroyImmediate(m->gameObject());
        Seconds(1);
    }
}

// Texts "0", "1" and "2" select the three states. Another text, an empty list or a null pointer
// leaves the button as it was. The starting state is ActiveNotClick, so an unwanted change to
// either other state would be seen.
TEST_F(VideoButtonsTest, TheSceneButtonFollowsVideoButtonStatus) {
    struct Case {
        const char* what;
        std::vector<std::any> args;
        bool sendArgs;
        BtnState state;
        bool active;
        std::vector<bool> greyed;
    };
    const std::vector<Case> cases = {
        {"0", {std::string("0")}, true, BtnState::Hide, false, {}},
        {"1", {std::string("1")}, true, BtnState::ActiveNotClick, true, {true, true}},
        {"2", {std::string("2")}, true, BtnState::Active, true, {false}},
        {"another text", {std::string("3")}, true, BtnState::ActiveNotClick, true, {}},
        {"no arguments", {}, true, BtnState::ActiveNotClick, true, {}},
        {"no array", {}, false, BtnState::ActiveNotClick, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CountingModelBtn* m = ModelButton<CountingModelBtn>(1);
        Frame();
        ASSERT_EQ(m->btnstate, BtnState::ActiveNotClick);
        // Drops the grey request of the first frame, so the list below belongs to the message
        // alone. For "1" two requests are expected, although the button is already in that state.
        m->greyed.clear();
        // A copy, because the case is const while the message takes a pointer to an array it may
        // change.
        ObjectArray args = c.args;
        MsgDispatcher::SendMessage("VideoButtonStatus", c.sendArgs ? &args : nullptr);
        EXPECT_EQ(m->btnstate, c.state);
        EXPECT_EQ(m->gameObject()->activeSelf(), c.active);
        EXPECT_EQ(m->greyed, c.greyed);
        Engine::Object::DestroyImmediate(m->gameObject());
        // This holds because the case made a single scene button. A second one left alive would
        // keep the message registered.
        EXPECT_FALSE(MsgDispatcher::HasEventListener("VideoButtonStatus")) << "a destroyed button stops listening";
    }
    // The platform's status callback by name reaches the button through the facade.
    ModelVideoBtn* m = ModelButton(1);
    Frame();
    AndroidLibrary::SendCallback("ZelSDKManager", "setVideoButtonStatus", R"({"status":"2"})");
    Frame();
    EXPECT_EQ(m->btnstate, BtnState::Active);
}

// ---- the game's operations

TEST_F(VideoButtonsTest, AConditionRowShowsOnlyWhenTheGameAsksAndAVideoIsReady) {
    UIVideoBtn* b = UIButton("c", 2, 200);
    EXPECT_FALSE(b->gameObject()->activeSelf()) << "hidden when created";
    Frame();
    EXPECT_EQ(Take(), std::vector<std::string>{});

    // Asking reports the creation even though the button stays hidden, which is why "track 1" is
    // expected here and once more on the next request.
    EXPECT_FALSE(b->CheckCanShowVideo());
    EXPECT_FALSE(b->gameObject()->activeSelf());
    EXPECT_EQ(b->btnstate, BtnState::ActiveNotClick);
    EXPECT_EQ(Take(), std::vector<std::string>{"track 1"});

    // The member alone is changed, without Ready. The button still becomes Active, so
    // CheckCanShowVideo asks the platform itself and does not wait for a pushed state.
    ready = true;
    EXPECT_TRUE(b->CheckCanShowVideo());
    EXPECT_TRUE(b->gameObject()->activeSelf());
    EXPECT_EQ(b->btnstate, BtnState::Active);
    EXPECT_EQ(b->btnReportState, BtnReportState::Ready);
    EXPECT_EQ(Take(), (std::vector<std::string>{"track 1", "video_show(C)", "track 2"}));
    Seconds(1.5);
    EXPECT_EQ(Take(), std::vector<std::string>{}) << "no delayed report for a Condition row";

    // A row of another show type is simply answered with true and reports nothing. Without a row
    // the answer is false, even though a video is ready.
    UIVideoBtn* shown = UIButton("s", 1, 400);
    Take();
    EXPECT_TRUE(shown->CheckCanShowVideo());
    EXPECT_EQ(Take(), std::vector<std::string>{});
    UIVideoBtn* none = UIButton("n", 88, 600);
    EXPECT_FALSE(none->CheckCanShowVideo());
}

TEST_F(VideoButtonsTest, ResetVideoBtnDataAndTheGamesOwnLabel) {
    UIVideoBtn* ub = UIButton("u", 1, 200);
    ModelVideoBtn* mb = ModelButton(1);
    Frame();
    // Keeps the row itself, so the later comparison shows that setting the same id leaves the
    // button with the very same object.
    const VideoBtnManager::Row before = ub->videoBtnData;
    log.Clear();
    ub->ResetVideoBtnData(1);
    mb->ResetVideoBtnData(1);
    EXPECT_EQ(Lines("设置的ID与已有的ID是一样的=[1]"), 2u);
    EXPECT_EQ(ub->videoBtnData, before);
    EXPECT_EQ(log.Lines().size(), 2u) << "nothing else: no lookup";

    // Another row: the UI button's label follows it, the scene button's stays.
    ub->ResetVideoBtnData(3);
    mb->ResetVideoBtnData(3);
    EXPECT_EQ(ub->videoBtnData->id, 3);
    EXPECT_EQ(mb->videoBtnData->id, 3);
    EXPECT_EQ(ub->m_ReportLable, "M");
    EXPECT_EQ(mb->m_ReportLable, "L");
    // A label of the game's own is kept across rows.
    ub->SetVideoBtnData("own", "a", "b");
    EXPECT_TRUE(ub->m_islockVideoData);
    ub->ResetVideoBtnData(1);
    ASSERT_NE(ub->videoBtnData, nullptr) << "the row is read all the same";
    EXPECT_EQ(ub->videoBtnData->id, 1);
    EXPECT_EQ(ub->m_ReportLable, "own");
    EXPECT_EQ(ub->m_Video_param2, "b");
    // An id without a row hides the button.
    ub->ResetVideoBtnData(50);
    EXPECT_FALSE(ub->gameObject()->activeSelf());
    EXPECT_EQ(Lines("未找到视频按钮数据===[50]"), 1u);
}

// ---- video results (the ads facade's request and its platform callback)

TEST_F(VideoButtonsTest, SuccessLabelsOfAFlag2Video) {
    // A successful Flag2 video sends videoalive with the game's name. The second event carries the
    // label and needs one, so a row with an empty label calls CustomizeReport in its place.
    struct Case {
        const char* what;
        int row;
        std::vector<std::string> funnel;
        int customized;
    };
    const std::vector<Case> cases = {
        {"with a report label", 1,
         {"video_success(L,p1,p2)", "onEvent(videoalive,g1,1)", "onEvent(videoalive_g1,L,1)"}, 0},
        {"without one", 4, {"video_success()", "onEvent(videoalive,g1,1)"}, 1},
    };
    ready = true;
    Ready(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UIVideoBtn::ResetForTests();
        CountingUIBtn* b = UIButton<CountingUIBtn>("b", c.row, 200);
        std::vector<bool> results;
        b->AddVideoPlayCallBack([&results](bool success) { results.push_back(success); });
        Seconds(1.5);
        Tap(200, 200);
        Seconds(0.5);
        // Drops the click, play and request entries, so the comparison starts with the platform's
        // answer.
        Take();
        AfterVideo("1", "0");
        EXPECT_EQ(Take(), c.funnel);
        EXPECT_EQ(b->customized, c.customized);
        EXPECT_EQ(results, std::vector<bool>{true});
        Engine::Object::DestroyImmediate(b->gameObject());
        // Outlasts the 5 s play cool-down before the next case makes its button.
        Seconds(5);
    }
}

// A result returns the report state to None, and one second later the button reports its creation
// and readiness afresh. This holds for a failure as well as for a success.
TEST_F(VideoButtonsTest, AMultipleShowRowReportsAgainASecondAfterEachResult) {
    ready = true;
    Ready(true);
    UIVideoBtn* b = UIButton("m", 3, 200);
    std::vector<bool> results;
    b->AddVideoPlayCallBack([&results](bool success) { results.push_back(success); });
    Seconds(1.5);
    Take();
    for (const char* result : {"0", "1"}) {
        SCOPED_TRACE(result);
        Tap(200, 200);
        Seconds(0.5);
        EXPECT_EQ(Take(), (std::vector<std::string>{"track 3", "video_click(M)", "video_play(M)", "showVideoStatic(2)"}));
        AfterVideo("2", result);
        EXPECT_EQ(b->btnReportState, BtnReportState::None);
        const bool ok = std::string(result) == "0";
        EXPECT_EQ(Take(), ok ? (std::vector<std::string>{"video_success(M)", "onEvent(videounlock,g1,1)",
                                                          "onEvent(videounlock_g1,M,1)"})
                             : std::vector<std::string>{"video_fail(M)"});
        // The second is checked in two halves: nothing may come in the first 0.5 s, and both
        // reports must be there after the other 0.5 s.
        Seconds(0.5);
        EXPECT_EQ(Take(), std::vector<std::string>{});
        Seconds(0.5);
        EXPECT_EQ(Take(), (std::vector<std::string>{"track 1", "track 2"}));
        // The play cool-down is not reset inside this loop, so it has to run out before the second
        // tap can start a video.
        Seconds(5);
    }
    EXPECT_EQ(results, (std::vector<bool>{true, false}));
}

// The button is destroyed while its video is still open, and the answer arrives afterwards. Row 3
// is used because a living button would also report again a second later, so the 2 s wait covers
// both kinds of late call.
TEST_F(VideoButtonsTest, ADestroyedButtonNeitherReportsNorRaises) {
    ready = true;
    Ready(true);
    for (bool scene : {false, true}) {
        SCOPED_TRACE(scene ? "scene button" : "UI button");
        // Each class keeps its own play cool-down, so both are cleared for the two rounds.
        UIVideoBtn::ResetForTests();
        ModelVideoBtn::ResetForTests();
        std::vector<bool> results;
        GameObject* go = nullptr;
        if (scene) {
            ModelVideoBtn* m = ModelButton(3);
            m->AddVideoPlayCallBack([&results](bool success) { results.push_back(success); });
            go = m->gameObject();
            Seconds(1.5);
            TapModel();
        } else {
            UIVideoBtn* u = UIButton("u", 3, 200);
            u->AddVideoPlayCallBack([&results](bool success) { results.push_back(success); });
            go = u->gameObject();
            Seconds(1.5);
            Tap(200, 200);
        }
        Seconds(0.5);
        Take();
        // Destroy is deferred, and the following frame carries it out. The result must be sent
        // after that frame to meet a button that is really gone.
        Engine::Object::Destroy(go);
        Frame();
        AfterVideo("2", "0");
        Seconds(2);
        EXPECT_EQ(Take(), std::vector<std::string>{});
        EXPECT_TRUE(results.empty());
        Seconds(4);
    }
}

// With no facade to pass the request on, the click still ends in a result: video_play is followed
// by video_fail and the game's callback gets false. No frame is run after the tap, so this may not
// depend on a later update.
TEST_F(VideoButtonsTest, WithoutTheAdsFacadeAClickEndsInAFailure) {
    ready = true;
    Ready(true);
    UIVideoBtn* b = UIButton("b", 1, 200);
    std::vector<bool> results;
    b->AddVideoPlayCallBack([&results](bool success) { results.push_back(success); });
    Seconds(1.5);
    Take();
    Engine::Object::DestroyImmediate(AdsManager::Instance());
    ASSERT_EQ(AdsManager::Instance(), nullptr);
    Tap(200, 200);
    EXPECT_EQ(Take(), (std::vector<std::string>{"track 3", "video_click(L,p1,p2)", "video_play(L,p1,p2)",
                                                "video_fail(L,p1,p2)"}));
    EXPECT_EQ(results, std::vector<bool>{false}) << "the game hears back at once";
}

// ---- the three-state button

TEST_F(VideoButtonsTest, TheThreeStateButtonByStateAndOnSubmit) {
    // The state decides what a tap raises, while the submit key raises onClick in all three.
    // ActiveNotClick therefore hears TSonClick first and click second, and Hide hears just the
    // click from the key.
    struct Case {
        BtnState state;
        std::vector<std::string> heard;  // after a tap, then the submit key
    };
    const std::vector<Case> cases = {
        {BtnState::Active, {"click", "click"}},
        {BtnState::ActiveNotClick, {"TSonClick", "click"}},
        {BtnState::Hide, {"click"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state));
        GameObject* go = ui->ImageNode("z", nullptr, 200, 200, 100, 100);
        auto* z = go->AddComponent<ZelVideoBtn>();
        EXPECT_EQ(z->state, BtnState::Active);
        ASSERT_TRUE(z->TSonClick);
        std::vector<std::string> heard;
        z->onClick.AddListener([&heard] { heard.push_back("click"); });
        z->TSonClick->AddListener([&heard] { heard.push_back("TSonClick"); });
        z->SetButtonState(c.state);
        Tap(200, 200);
        // Cleared after the tap, so the single line expected below can only come from the submit
        // key.
        log.Clear();
        Engine::Input::InjectKey("return", true);
        Frame();
        // Releases the key, so that the next case sees a new press and not one held over from this
        // one.
        Engine::Input::InjectKey("return", false);
        EXPECT_EQ(heard, c.heard);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0], "ZelVideoBtn+OnSubmit");
        Engine::Object::DestroyImmediate(go);
    }
}

// ---- content and cost

TEST_F(VideoButtonsTest, TemplatesCarryTheButtonsByFullName) {
    // The fields differ from what the other tests work with, so a value that was not applied is
    // noticed. The number 1 for state stands for ActiveNotClick.
    const char* json = R"({"name":"Buttons","children":[
        {"name":"ui","components":[{"type":"GameFramework.UIVideoBtn",
            "fields":{"videoID":3,"AutoCallBtnShow":false,"interactable":false}}]},
        {"name":"model","components":[{"type":"GameFramework.ModelVideoBtn",
            "fields":{"videoID":4,"UseThisMousDwon":false}}]},
        {"name":"zel","components":[{"type":"GameFramework.ZelVideoBtn","fields":{"state":1}}]}]})";
    auto tpl = Engine::ObjectTemplates::Read(json, nullptr, "buttons");
    ASSERT_TRUE(tpl);
    EXPECT_TRUE(log.Lines(Engine::LogType::Error).empty());
    GameObject* copy = GameObject::Instantiate(tpl.get());
    ASSERT_TRUE(copy);
    auto* u = copy->transform()->Find("ui")->gameObject()->GetComponent<UIVideoBtn>();
    auto* m = copy->transform()->Find("model")->gameObject()->GetComponent<ModelVideoBtn>();
    auto* z = copy->transform()->Find("zel")->gameObject()->GetComponent<ZelVideoBtn>();
    ASSERT_TRUE(u && m && z);
    EXPECT_EQ(u->videoID, 3);
    EXPECT_FALSE(u->AutoCallBtnShow);
    EXPECT_FALSE(u->interactable);
    // Depends on the order used by the template: fields are set before the creation step runs. If
    // videoID came later, the lookup would not find row 3 and its label "M".
    ASSERT_NE(u->videoBtnData, nullptr) << "the row read at creation, with the id from the template";
    EXPECT_EQ(u->m_ReportLable, "M");
    EXPECT_EQ(m->videoID, 4);
    EXPECT_FALSE(m->UseThisMousDwon);
    EXPECT_EQ(z->state, BtnState::ActiveNotClick);
    EXPECT_TRUE(z->TSonClick.has_value());
    // The SDK's function table reaches a bound UI button through its interface.
    Frame();
    Ready(true);
    EXPECT_EQ(u->btnstate, BtnState::Active);
}

// Guards the cost of an idle frame with 50 buttons of each kind. The warm-up of 1.5 s gets the
// delayed reports out of the way, so the measured frames hold nothing but Update.
TEST_F(VideoButtonsTest, AFrameOfAHundredIdleButtonsAllocatesNothing) {
    std::vector<Engine::Behaviour*> buttons;
    for (int i = 0; i < 50; ++i) {
        buttons.push_back(UIButton("u", 1, 200));
        buttons.push_back(ModelButton(1));
    }
    Seconds(1.5);
    Take();
    // Every click cool-down running and the play cool-downs on: the idle frame
    // still only compares the clock.
    for (Engine::Behaviour* b : buttons) {
        if (auto* u = dynamic_cast<UIVideoBtn*>(b)) {
            u->m_isClickVideo = true;
            // Large enough for the cool-down to stay on through the ten measured frames, which
            // together last 2.5 s.
            u->m_ClickVideoTimer = 1e9f;
        }
    }
    size_t allocations = 0;
    for (int frame = 0; frame < 10; ++frame) {
        Engine::EngineLoop::Step(kDt);
        // Created after the engine's step, so allocations made by the frame itself are not
        // counted. Update is then called directly, and the counter sees the buttons' own work
        // alone.
        TestSupport::AllocationCounter counter;
        for (Engine::Behaviour* b : buttons) b->Update();
        allocations += counter.count();
    }
    EXPECT_EQ(allocations, 0u);
    EXPECT_EQ(Take(), std::vector<std::string>{});
}

}  // namespace
}  // namespace VideoButtonTests
