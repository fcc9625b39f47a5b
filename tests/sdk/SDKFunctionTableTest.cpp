// The SDK-dependent function table: states cached on first demand, bound buttons
// shown by their state with the function's click action, the video buttons' refresh
// and the no-video toast.
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <string>
#include <vector>

#include "ads_analytics/IZelVideoBtn.h"
#include "core/settings/FrameworkTexts.h"
#include "data/userdata/GlobalData.h"
#include "platform/Button.h"
#include "sdk/SDKExtension.h"
#include "tests/sdk/FacadeFixture.h"
#include "tests/support/TestSupport.h"

namespace {

using namespace GameFramework;
using Engine::AndroidLibrary;
using Fn = SDKOpenFunction;

// Records the states pushed to the button in the order they arrive, so a test compares the whole
// sequence. An empty list means the button was never told anything, which differs from being told
// to go inactive.
struct VideoButton : Engine::Behaviour, IZelVideoBtn {
    std::vector<BtnState> states;
    void SetButtonState(BtnState state) override { states.push_back(state); }
    void VideoBtnShow(bool) override {}
};

class SDKFunctionTableTest : public SdkTest::FacadeTest {
protected:
    // Creates a new game object for each button, so hiding one through its object leaves the
    // others as they are.
    static Engine::Button* NewButton(const char* name) { return Engine::GameObject::Create(name)->AddComponent<Engine::Button>(); }
    // Visibility is the active flag of the button's own game object, the flag that a function's
    // state is expected to drive.
    static bool Shown(const Engine::Button* b) { return b->gameObject()->activeSelf(); }
};

TEST_F(SDKFunctionTableTest, TwoButtonsOfOneCallShareOneStateAndTheAction) {
    // The answer is scripted before Start, so whoever asks first already finds it; a state cached
    // too early would keep the wrong value.
    AndroidLibrary::Answer("isShowPolicy", true);
    Start();
    Engine::Button* a = NewButton("A");
    Engine::Button* b = NewButton("B");
    SDKExtension::BindFunctionBtn(Fn::ShowPolicy, {a, b});
    EXPECT_TRUE(Shown(a));
    EXPECT_TRUE(Shown(b));
    // Two buttons, one query: the state is worked out once for the function and then read from the
    // cache, not asked again per button.
    EXPECT_EQ(AndroidLibrary::CallsOf("isShowPolicy").size(), 1u);
    a->onClick.Invoke();
    b->onClick.Invoke();
    // Actions are not cached as states are: two clicks give two platform calls.
    EXPECT_EQ(AndroidLibrary::CallsOf("gotoPrivacyPolicyStatic").size(), 2u);
    // The terms button shares the rule but has its own cache.
    AndroidLibrary::Answer("isShowPolicy", false);
    // The second argument forces a fresh query. The protocol now reads false, while the policy
    // entry below still holds the true it cached during binding, although both ask the same
    // platform method.
    EXPECT_FALSE(SDKExtension::IsOpen(Fn::ShowUserProtocol, true));
    EXPECT_TRUE(SDKExtension::IsOpen(Fn::ShowPolicy));
    // The state is written first and pushed second. The refresh reads the stored state and hides
    // both bound buttons, so it has to walk the whole list and not just the last binding.
    ZelSDKManager::Instance()->SetSDKFunctionState(Fn::ShowPolicy, false);
    ZelSDKManager::Instance()->ReshsdkFunctionBtnState(Fn::ShowPolicy);
    EXPECT_FALSE(Shown(a));
    EXPECT_FALSE(Shown(b));
}

TEST_F(SDKFunctionTableTest, AButtonBoundBeforeTheActionsExistGetsNoAction) {
    AndroidLibrary::Answer("isShowPolicy", true);
    // InitSDK is called here without running a frame, which leaves a gap in which a button can be
    // bound while the action table is still empty.
    ZelSDKManager::InitSDK();
    Engine::Button* early = NewButton("early");
    SDKExtension::BindFunctionBtn(Fn::ShowPolicy, early, ObjectArray{});
    Engine::EngineLoop::Step();  // the actions arrive at the end of this frame
    Engine::Button* late = NewButton("late");
    SDKExtension::BindFunctionBtn(Fn::ShowPolicy, {late});
    // State and action are independent: the early button is shown by its state yet has no
    // listener. The later binding does not make up for it either, since it adds a listener to its
    // own button only.
    EXPECT_TRUE(Shown(early));
    EXPECT_TRUE(early->onClick.listeners.empty());
    EXPECT_EQ(late->onClick.listeners.size(), 1u);
}

TEST_F(SDKFunctionTableTest, DestroyedButtonsAreDropped) {
    Start();
    Engine::Button* a = NewButton("A");
    Engine::Button* b = NewButton("B");
    SDKExtension::BindFunctionBtn(Fn::ShowFeedback, {a, b});
    Engine::Object::DestroyImmediate(a->gameObject());
    // The list still holds the destroyed button at this point, so the refresh has to check each
    // entry before touching its object.
    ZelSDKManager::Instance()->ReshsdkFunctionBtnState(Fn::ShowFeedback);  // skips the gone one
    SDKExtension::BindFunctionBtn(Fn::ShowFeedback, {NewButton("C")});
    // Two were bound, one was destroyed and one was added. A list that kept the dead entry would
    // have 3; the expected 2 are B and C.
    EXPECT_EQ(ZelSDKManager::Instance()->dicFunctionBtns[Fn::ShowFeedback].size(), 2u);
}

TEST_F(SDKFunctionTableTest, RefreshRecomputesAndTheCacheAnswersAfterwards) {
    AndroidLibrary::Answer("isShowVideoStatic", true);
    AndroidLibrary::Answer("isVideoReadyStatic", false);
    Start();
    // This first demand stores false. The platform's change to true on the next line stays unseen
    // until a caller asks for a refresh.
    EXPECT_FALSE(SDKExtension::IsOpen(Fn::VideoIsReady, false));
    AndroidLibrary::Answer("isVideoReadyStatic", true);
    EXPECT_FALSE(SDKExtension::IsOpen(Fn::VideoIsReady, false));  // cached
    EXPECT_TRUE(SDKExtension::IsOpen(Fn::VideoIsReady, true));
    // The count so far is taken as a baseline, so the check below depends only on whether the next
    // IsOpen asks again, not on how many queries came before.
    const size_t asked = AndroidLibrary::CallsOf("isVideoReadyStatic").size();
    EXPECT_TRUE(SDKExtension::IsOpen(Fn::VideoIsReady, false));
    EXPECT_EQ(AndroidLibrary::CallsOf("isVideoReadyStatic").size(), asked);
    // A value outside the table is closed and has no action.
    const auto outside = static_cast<Fn>(18);
    EXPECT_FALSE(SDKExtension::IsOpen(outside, true));
    // Uses count because a lookup with the index operator of a standard map would insert the
    // missing key.
    EXPECT_EQ(ZelSDKManager::Instance()->dicFunctionAction.count(outside), 0u);
}

// The show switch decides whether the buttons are told anything at all; readiness then only picks
// between the clickable and the non-clickable state.
TEST_F(SDKFunctionTableTest, VideoButtons) {
    struct Case {
        bool canShow;
        bool ready;
        std::vector<BtnState> states;
    };
    // Open and ready gives Active, open but not ready gives ActiveNotClick, and closed gives no
    // call even though the video is ready.
    const std::vector<Case> cases = {
        {true, true, {BtnState::Active}}, {true, false, {BtnState::ActiveNotClick}}, {false, true, {}}};
    for (const Case& c : cases) {
        // Function states are cached, so without a reset the second case would still see the show
        // switch of the first.
        Reset();
        AndroidLibrary::Answer("isShowVideoStatic", c.canShow);
        Start();
        Engine::Button* video = NewButton("video");
        // The state receiver sits on the same game object as the button and is attached before
        // binding; the binding itself is given only the button.
        auto* state = video->gameObject()->AddComponent<VideoButton>();
        // A button without a state receiver is in the same list, so the update has to skip it
        // without failing.
        Engine::Button* plain = NewButton("plain");
        SDKExtension::BindFunctionBtn(Fn::AdsVideo, {video, plain});
        ZelSDKManager* m = ZelSDKManager::Instance();
        m->ChangeVideoBtnState(c.ready);
        EXPECT_EQ(state->states, c.states) << c.canShow << c.ready;
        // While rewarded video is closed nothing changes, not even the cached state.
        EXPECT_EQ(m->dicFunctionState.count(Fn::VideoIsReady), c.canShow ? 1u : 0u);
        EXPECT_EQ(GlobalData::ActiveVideoBtn(), c.canShow);
    }
}

TEST_F(SDKFunctionTableTest, CheckVideoIsReadyAsksTheAdsFacade) {
    AndroidLibrary::Answer("isShowVideoStatic", true);
    AndroidLibrary::Answer("isVideoReadyStatic", true);
    Start();
    Engine::Button* video = NewButton("video");
    auto* state = video->gameObject()->AddComponent<VideoButton>();
    SDKExtension::BindFunctionBtn(Fn::AdsVideo, {video});
    // Unlike ChangeVideoBtnState this takes no argument: readiness comes from the scripted
    // isVideoReadyStatic, and must reach both the button and the cached VideoIsReady state.
    ZelSDKManager::Instance()->CheckVideoIsReady();
    EXPECT_EQ(state->states, std::vector<BtnState>{BtnState::Active});
    EXPECT_TRUE(SDKExtension::IsOpen(Fn::VideoIsReady));
}

TEST_F(SDKFunctionTableTest, NoVideoToast) {
    TestSupport::WithoutHook keepTexts(FrameworkTexts::Query);
    // Unknown keys come back as themselves, so a toast asked for under another key would show that
    // key and fail the comparison. The text holds a line break, which has to reach the toast
    // unchanged.
    FrameworkTexts::Query = [](const std::string& key) { return key == "Sdk_NoAdsTips" ? std::string("暂无视频\n请稍后") : key; };
    struct Case {
        bool ready;
        bool closeTips;
        bool toast;
    };
    // The toast needs both conditions: no video ready and tips not closed. The second and third
    // cases each break just one of them.
    for (const Case c : {Case{false, false, true}, Case{true, false, false}, Case{false, true, false}}) {
        Reset();
        AndroidLibrary::Answer("isShowVideoStatic", true);
        AndroidLibrary::Answer("isVideoReadyStatic", c.ready);
        Start();
        Engine::Button* video = NewButton("video");
        SDKExtension::BindFunctionBtn(Fn::AdsVideo, {video});
        // The flag is static and outlives the case, so it is put back at the end of each pass.
        ZelSDKManager::CloseAdsTips = c.closeTips;
        video->onClick.Invoke();
        EXPECT_EQ(toasts.shown(), c.toast ? std::vector<std::string>{"暂无视频\n请稍后"} : std::vector<std::string>{})
            << c.ready << c.closeTips;
        ZelSDKManager::CloseAdsTips = false;
    }
}

// Each row scripts one platform answer and follows it through the state, the visibility of a bound
// button and the platform call made by a click.
TEST_F(SDKFunctionTableTest, StateRulesAndActionsReachTheirFacades) {
    struct Case {
        Fn function;
        const char* stateMethod;
        Engine::AndroidValue answer;
        bool open;
        const char* actionMethod;  // nullptr: no platform action
    };
    // Integer answers have no common meaning: design mode and GameBanHao are open for 0, while
    // DrawVideo is open for 1 and closed for 0. The paired rows pin the direction of each rule.
    const std::vector<Case> cases = {
        {Fn::InstallVersion, "isInstallVersion", true, true, nullptr},
        {Fn::DesignMode, "getDesignModeStatic", int32_t{0}, true, nullptr},
        {Fn::DesignMode, "getDesignModeStatic", int32_t{1}, false, nullptr},
        {Fn::ShowLogin, "showLogin", true, true, "loginComStatic"},
        {Fn::ShowFeedback, "isShowFeedback", true, true, "showFeedback"},
        {Fn::GDPRUser, "isRequestLocationInEeaOrUnknownStatic", true, true, "showGDPRDialogStatic"},
        {Fn::ShowUserProtocol, "isShowPolicy", true, true, "gotoTermsServiceStatic"},
        {Fn::ShowGameBanHao, "getGameBanHaoType", int32_t{0}, true, "showGameBanHao"},
        {Fn::ShowGameBanHao, "getGameBanHaoType", int32_t{2}, false, "showGameBanHao"},
        {Fn::ShowOppoGameCenter, "canShowOppoGameCenterStatic", true, true, "openOppoGameCenterStatic"},
        {Fn::DrawVideo, "getDrawVideoButtonStatusStatic", int32_t{1}, true, "showDrawVideoStatic"},
        {Fn::DrawVideo, "getDrawVideoButtonStatusStatic", int32_t{0}, false, "showDrawVideoStatic"},
        {Fn::PrivacyRecall, "showPrivacyRecallStatic", true, true, "openPrivacyRecallActStatic"},
    };
    for (const Case& c : cases) {
        Reset();
        AndroidLibrary::Answer(c.stateMethod, c.answer);
        Start();
        const std::string name = ToString(c.function) + " " + c.stateMethod;
        EXPECT_EQ(SDKExtension::IsOpen(c.function), c.open) << name;
        // Exactly one query means that Start had not asked already and that IsOpen asks once.
        EXPECT_EQ(AndroidLibrary::CallsOf(c.stateMethod).size(), 1u) << name;
        Engine::Button* button = NewButton("b");
        SDKExtension::BindFunctionBtn(c.function, {button});
        EXPECT_EQ(Shown(button), c.open) << name;
        // The click is sent straight to the event, so it also runs on hidden buttons. Closed rows
        // such as DrawVideo with 0 therefore still expect one call: the action does not check the
        // state again.
        button->onClick.Invoke();
        if (c.actionMethod) {
            EXPECT_EQ(AndroidLibrary::CallsOf(c.actionMethod).size(), 1u) << name;
        }
    }
    // A version package closes share and login without asking the platform.
    Reset();
    // The flag is set after the reset and before Start, so it already holds when the states are
    // first worked out.
    AppSetting::IsVersionPackage = true;
    AndroidLibrary::Answer("isShowShare", true);
    Start();
    EXPECT_FALSE(SDKExtension::IsOpen(Fn::ShowShare));
    EXPECT_FALSE(SDKExtension::IsOpen(Fn::ShowLogin));
    // Share was scripted as open and yet was never asked, so the flag is tested ahead of the
    // platform.
    EXPECT_TRUE(AndroidLibrary::CallsOf("isShowShare").empty());
    AppSetting::IsVersionPackage = false;
    // The refresh is needed here: false was cached while the flag was set, and clearing the flag
    // does not touch the cache.
    EXPECT_TRUE(SDKExtension::IsOpen(Fn::ShowShare, true));
}

TEST_F(SDKFunctionTableTest, TheDefaultProfileAnswersEveryStateRule) {
    const std::string path = TestSupport::SourceDir() + "/content/AndroidDevice.json";
    ASSERT_TRUE(AndroidLibrary::LoadProfileFile(path));
    // The profile is parsed a second time as plain JSON, because the test needs the key names and
    // not the answers they give.
    const auto profile = boost::json::parse(TestSupport::ReadFile(path)).as_object();
    Start();
    // Drops the calls made by the start, leaving only those of the state rules.
    AndroidLibrary::ClearCalls();
    // Forcing a refresh keeps a cached state from hiding a query. The range also passes over 18,
    // which is outside the table and simply answers closed.
    for (int f = 0; f <= 22; ++f) SDKExtension::IsOpen(static_cast<Fn>(f), true);
    // With no recorded calls the loop below would pass without checking anything.
    ASSERT_FALSE(AndroidLibrary::Calls().empty());
    for (const auto& call : AndroidLibrary::Calls()) {
        const std::string method(call.methodName());
        // A method may be listed in either section; one missing from both fails under its own
        // name.
        EXPECT_TRUE(profile.at("switches").as_object().contains(method) || profile.at("answers").as_object().contains(method))
            << method;
    }
    // The start leaves the test-domain mode off.
    EXPECT_FALSE(SDKToolManager::Instance()->IsActiveD);
}

}  // namespace
