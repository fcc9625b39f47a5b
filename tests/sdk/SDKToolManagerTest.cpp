// The SDK tools facade: its routed calls reach the stand-in library, its own rules
// (vibration, game home, settings page, file cache), its creation and first frame,
// the domain mode and the frame-rate and memory log.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/lifecycle/GameFrameWorkQorv.h"
#include "core/settings/AppSetting.h"
#include "core/settings/FrameworkTexts.h"
#include "data/userdata/GlobalData.h"
#include "data/userdata/UserDataPrefs.h"
#include "platform/AndroidLibrary.h"
#include "platform/Application.h"
#include "platform/Log.h"
#include "platform/Profiler.h"
#include "platform/Time.h"
#include "sdk/ISDK.h"
#include "sdk/SDKToolManager.h"
#include "serialization/files/FileErrors.h"
#include "tests/sdk/FacadeFixture.h"
#include "tests/support/CountingAllocator.h"

namespace {

using namespace GameFramework;
using Engine::AndroidLibrary;

class SDKToolManagerTest : public SdkTest::FacadeTest {};

// Returns an empty list when the method was called fewer than i + 1 times, so a missing call shows
// up as a failed comparison and not as an access past the end. The arguments are copied out, so
// they outlive a later clearing of the record.
std::vector<Engine::AndroidValue> ArgsOf(const char* method, size_t i = 0) {
    const auto calls = AndroidLibrary::CallsOf(method);
    return i < calls.size() ? calls[i]->args : std::vector<Engine::AndroidValue>{};
}

TEST_F(SDKToolManagerTest, ToastsReachThePlatformWhileTheSdkLayerIsOn) {
    Start();
    AndroidLibrary::ClearCalls();
    Tools()->ShowToast("a");
    // The file store's toast arrives through the installed route, also before any facade.
    FileErrors::ShowToast("GF.SaveDataError");
    // The flag is switched after Start, so it has to be read at each call and not once at
    // creation.
    AppSetting::IsIgnoreSDK = true;
    Tools()->ShowToast("ignored");
    AppSetting::IsIgnoreSDK = false;
    // The full list is compared: "ignored" must be absent, and the store's toast must follow the
    // direct one.
    EXPECT_EQ(toasts.shown(), (std::vector<std::string>{"a", "GF.SaveDataError"}));
}

TEST_F(SDKToolManagerTest, BeforeTheStartTheHooksAnswerTheirDefaults) {
    EXPECT_EQ(SDKToolManager::Instance(), nullptr);
    // With no facade the answer is "debug", and the release query agrees with it by giving false.
    EXPECT_TRUE(SDKToolManager::DebugVer());
    EXPECT_FALSE(GlobalData::IsReleaseVersion());
    FileErrors::ShowToast("GF.SaveDataError");
    EXPECT_EQ(toasts.shown(), (std::vector<std::string>{"GF.SaveDataError"}));
    // Once started, a reset forgets the facade with the SDK object.
    AndroidLibrary::Answer("isDebugVersion", false);
    Start();
    ASSERT_NE(SDKToolManager::Instance(), nullptr);
    EXPECT_FALSE(SDKToolManager::DebugVer());
    ZelSDKManager::ResetForTests();
    EXPECT_EQ(SDKToolManager::Instance(), nullptr);
    // Back to the default: the false read from the platform does not outlive the facade.
    EXPECT_TRUE(SDKToolManager::DebugVer());
}

TEST_F(SDKToolManagerTest, RoutedCallsReachTheStandInLibrary) {
    Start();
    AndroidLibrary::ClearCalls();
    // Scripted after Start, so the 7 can only come from a query made at the time of the call.
    AndroidLibrary::Answer("getDaysByFirstLaunch", int32_t{7});
    EXPECT_EQ(Tools()->GetDaysByFirstLaunch(), 7);
    Tools()->ShowToast("hello");
    Tools()->ShowExitDialog();
    Tools()->ReportException(1, "E", "m", std::nullopt, false);
    std::vector<std::string> methods;
    for (const auto& call : AndroidLibrary::Calls()) methods.emplace_back(call.methodName());
    // Names and order are compared together, which also rules out extra or doubled calls in
    // between.
    EXPECT_EQ(methods, (std::vector<std::string>{"getDaysByFirstLaunch", "showToast", "showExitDialog", "reportException"}));
    AndroidLibrary::ClearCalls();
    AppSetting::IsIgnoreSDK = true;
    // The platform is still scripted to answer 7; the 0 is the facade's own default, given without
    // a call.
    EXPECT_EQ(Tools()->GetDaysByFirstLaunch(), 0);
    Tools()->ShowExitDialog();
    AppSetting::IsIgnoreSDK = false;
    EXPECT_TRUE(AndroidLibrary::Calls().empty());
}

TEST_F(SDKToolManagerTest, VibrationFollowsTheStoredSetting) {
    UserDataPrefs::ResetForTests(true);
    Start();
    struct Case {
        int32_t stored;
        bool calls;
    };
    // Only 0 turns vibration off. The value 2 is there to show that the rule is "not zero" and not
    // "equal to one".
    for (const Case c : {Case{0, false}, Case{1, true}, Case{2, true}}) {
        AndroidLibrary::ClearCalls();
        GlobalData::SetVibration(c.stored);
        Tools()->VibrateStatic_Override(80, 1);
        const auto calls = AndroidLibrary::CallsOf("vibrateStatic");
        // A fatal check, because the next step reads the first element.
        ASSERT_EQ(calls.size(), c.calls ? 1u : 0u) << c.stored;
        if (c.calls) {
            // The first argument is expected as a 64-bit value and the second as a 32-bit one, so
            // both widths are part of the call's contract.
            EXPECT_EQ(calls[0]->args, (std::vector<Engine::AndroidValue>{int64_t{80}, int32_t{1}}));
        }
    }
}

TEST_F(SDKToolManagerTest, WithTheSdkOffEveryQueryIsItsDefaultAndTheTestToastReachesNothing) {
    // Set before Start, so creation and the first frame run with the SDK off too.
    AppSetting::IsIgnoreSDK = true;
    // The scripted answers are the opposite of the defaults expected below: debug false against
    // true, page 1 against false, policy true against false. A query that slipped through would
    // flip its result.
    AndroidLibrary::Answer("isDebugVersion", false);
    AndroidLibrary::Answer("getGameHomePageEngineStatic", int32_t{1});
    AndroidLibrary::Answer("isShowPolicy", true);
    Start();
    EXPECT_TRUE(Tools()->IsDebugVer);
    EXPECT_FALSE(Tools()->IsGameHomeVantorEngine());
    EXPECT_FALSE(Tools()->IsShowPolicy());
    EXPECT_EQ(Tools()->GetDurationTimeStatic(), 0);
    EXPECT_EQ(Tools()->GetClipboardMsg(), std::nullopt);
    EXPECT_EQ(Tools()->GetServerTimeStatic(), 0);
    EXPECT_EQ(Tools()->GetGameNetGroup(), std::nullopt);
    EXPECT_FALSE(Tools()->IsSupportLogStatic());
    Engine::LogCapture log;
    EXPECT_FALSE(Tools()->CanShowOppoGameCenterStatic());
    // This query logs its result even with the SDK off, and writes the boolean as "False" with a
    // capital letter.
    EXPECT_TRUE(log.Contains("调用代理层canShowOppoGameCenterStatic: 结果为:[False]"));
    EXPECT_TRUE(AndroidLibrary::Calls().empty());
    // IsDebugVer is true here, which with the SDK on brings up the test package toast at the first
    // frame; with it off nothing may appear.
    EXPECT_TRUE(toasts.shown().empty());
}

TEST_F(SDKToolManagerTest, DebugBuildShowsTheTestPackageToastAtTheFirstFrame) {
    struct Case {
        bool debug;
        bool versionPackage;
        bool toast;
    };
    // The toast needs a debug build that is not a version package; the other two cases each remove
    // one of these conditions.
    for (const Case c : {Case{true, false, true}, Case{true, true, false}, Case{false, false, false}}) {
        Reset();
        AndroidLibrary::Answer("isDebugVersion", c.debug);
        AppSetting::IsVersionPackage = c.versionPackage;
        // InitSDK and the frame step are run separately, so the test can look at the moment
        // between creation and the first frame.
        ZelSDKManager::InitSDK();
        EXPECT_TRUE(toasts.shown().empty());  // not before the first frame
        Engine::EngineLoop::Step();
        EXPECT_EQ(toasts.shown(), c.toast ? std::vector<std::string>{"请注意，这个包是测试包！！！！"} : std::vector<std::string>{})
            << c.debug << c.versionPackage;
        AppSetting::IsVersionPackage = false;
    }
}

TEST_F(SDKToolManagerTest, GameHomeIsThisEngineOnlyForOne) {
    Start();
    // The value is compared with 1 exactly, so 2 is false, unlike the vibration setting where 2
    // counts as on. Each answer is changed after Start, so the result must not be remembered from
    // one query to the next.
    for (const auto& [answer, expected] : std::vector<std::pair<int32_t, bool>>{{0, false}, {1, true}, {2, false}}) {
        AndroidLibrary::Answer("getGameHomePageEngineStatic", answer);
        EXPECT_EQ(Tools()->IsGameHomeVantorEngine(), expected) << answer;
    }
}

TEST_F(SDKToolManagerTest, SettingsPageTitle) {
    Start();
    struct Case {
        bool chinaPhone;
        SdkText title;
        SdkText passed;
    };
    // With the China flag set, both an empty and a null title become the default one. Without it
    // the title goes through untouched, and null stays null instead of turning into an empty text.
    // A title with content is never replaced.
    const std::vector<Case> cases = {
        {true, std::string(), std::string("更多设置")}, {true, std::nullopt, std::string("更多设置")},
        {false, std::string(), std::string()},          {false, std::nullopt, std::nullopt},
        {true, std::string("设置"), std::string("设置")}, {false, std::string("设置"), std::string("设置")},
    };
    for (const Case& c : cases) {
        AndroidLibrary::ClearCalls();
        FrameworkTexts::IsChinaPhone = c.chinaPhone;
        Tools()->StartSettingStatic_M(c.title);
        EXPECT_EQ(ArgsOf("startSettingStatic"), (std::vector<Engine::AndroidValue>{Engine::AndroidText(c.passed)}))
            << c.chinaPhone << c.title.value_or("<null>");
    }
}

TEST_F(SDKToolManagerTest, CleanAllFileCacheReachesTheOtherPlatformSdkWithTheSdkOff) {
    // Counts the clean-up calls that arrive. It overrides a single method, so the rest of the
    // interface comes with its own bodies.
    struct Cleaner : ISDK {
        int cleaned = 0;
        void CleanAllFileCache() override { ++cleaned; }
    } sdk;
    Start();
    AppSetting::IsIgnoreSDK = true;
    AndroidLibrary::ClearCalls();
    Engine::LogCapture log;
    Tools()->CleanAllFileCache();  // no SDK set: only the line
    ZelSDKManager::Instance()->OtherPlatformSdk(&sdk);
    Tools()->CleanAllFileCache();
    EXPECT_EQ(sdk.cleaned, 1);
    // Both calls write the line, but only the second one finds an SDK to clean, which is why the
    // counter above is 1.
    EXPECT_EQ(log.Count("CleanAllFileCache清除缓存"), 2u);
    EXPECT_TRUE(AndroidLibrary::Calls().empty());
    // The SDK object lives on this test's stack, so the manager has to let go of the pointer
    // before the function returns.
    ZelSDKManager::Instance()->OtherPlatformSdk(nullptr);
}

TEST_F(SDKToolManagerTest, AppQuitAsksTheEngine) {
    Start();
    Tools()->AppQuit();
    EXPECT_TRUE(Engine::Application::quitRequested());
}

TEST_F(SDKToolManagerTest, FpsCounter) {
    FpsCounter counter(1.0f);
    // The rate follows the second argument, the frame's length: 1 / (1/60) = 60. Had the first
    // argument, 0.5, been used, the result would be near 2.
    for (int i = 0; i < 600; ++i) counter.Update(0.5f, 1.0f / 60);
    EXPECT_NEAR(counter.CurrentFps(), 60.0f, 0.01f);
    // The first update already yields a rate from one frame.
    FpsCounter first(1.0f);
    first.Update(0, 0.02f);
    // One frame of 0.02 s gives 1 / 0.02 = 50, without waiting for the interval of 1 s to fill.
    EXPECT_NEAR(first.CurrentFps(), 50.0f, 0.01f);
    // Zero and negative intervals are refused alike: one log line, and a rate that stays at 0 even
    // after an update. The capture is opened before construction, so the line counts wherever it
    // is written.
    for (float interval : {0.0f, -1.0f}) {
        Engine::LogCapture log;
        FpsCounter refused(interval);
        refused.Update(0, 0.02f);
        EXPECT_EQ(refused.CurrentFps(), 0.0f);
        EXPECT_EQ(log.Count("FpsCounter:Update interval is invalid."), 1u);
    }
}

TEST_F(SDKToolManagerTest, PerformanceLineAtTheFirstFrameThenEvery120UnscaledSeconds) {
    Engine::LogCapture log;
    ZelSDKManager::InitSDK();
    // The first frame writes a line at once, with the rate of that single 1/60 s frame, hence the
    // 60.00 in the expected text.
    Engine::EngineLoop::Step(1.0f / 60);
    const std::string expected = "gameInfo: FPS:60.00 游戏内存:" + std::to_string(Engine::Profiler::kHeadlessAllocatedBytes) +
                                 " /" + std::to_string(Engine::Profiler::kHeadlessReservedBytes);
    EXPECT_EQ(log.Count("gameInfo: FPS:"), 1u);
    EXPECT_EQ(log.Count(expected), 1u);
    // The time scale does not change the rhythm.
    Engine::Time::setTimeScale(0.25f);
    // The frames so far add up to about 119 s, just short of the 120. Two more seconds then cross
    // it, which leaves a margin of about a second on either side for rounding.
    Engine::EngineLoop::RunFrames(60 * 119, 1.0f / 60);
    EXPECT_EQ(log.Count("gameInfo: FPS:"), 1u);
    Engine::EngineLoop::RunFrames(60 * 2, 1.0f / 60);
    EXPECT_EQ(log.Count("gameInfo: FPS:"), 2u);
    // The time scale is global to the engine, so it is put back to normal speed.
    Engine::Time::setTimeScale(1.0f);
}

TEST_F(SDKToolManagerTest, AFrameWithNoLineDueAllocatesNothing) {
    Start();
    SDKToolManager* tools = Tools();
    // Created after Start and after fetching the facade, so only allocations made in the loop are
    // counted. Update is called directly, which keeps the work of the engine loop out of the
    // figure.
    TestSupport::AllocationCounter counter;
    for (int i = 0; i < 100; ++i) tools->Update();
    EXPECT_EQ(counter.count(), 0u);
}

TEST_F(SDKToolManagerTest, DomainMode) {
    struct Case {
        const char* netDType;  // nullptr: no parameter
        bool debug;
        bool on;
    };
    // Only the text "2" switches the mode on; a missing parameter, an empty one and "1" leave it
    // off. The value "2" runs with both build kinds, because only the release build raises the
    // alarm.
    const std::vector<Case> cases = {
        {nullptr, false, false}, {"", false, false}, {"1", false, false}, {"2", true, true}, {"2", false, true},
    };
    for (const Case& c : cases) {
        Reset();
        // A static counter, cleared by hand so that each case starts from zero.
        GameFrameWorkQorv::DomainTableRequests = 0;
        // Builds a small profile around the value; for "2" the text is
        // {"onlineParameters":{"NetDType":"2"}}.
        if (c.netDType) AndroidLibrary::LoadProfile(std::string(R"({"onlineParameters":{"NetDType":")") + c.netDType + "\"}}");
        AndroidLibrary::Answer("isDebugVersion", c.debug);
        Engine::LogCapture log;
        Start();
        const std::string name = std::string(c.netDType ? c.netDType : "<none>") + (c.debug ? " debug" : " release");
        EXPECT_EQ(Tools()->IsActiveD, c.on) << name;
        EXPECT_EQ(log.Count("准备加载域名配置"), c.on ? 1u : 0u) << name;
        EXPECT_EQ(GameFrameWorkQorv::DomainTableRequests, c.on ? 1 : 0) << name;
        // The mode loads its table in both build kinds, but in a release build it is also reported
        // as illegal, by toast and by event.
        const bool alarm = c.on && !c.debug;
        const auto shown = toasts.shown();
        // Counts one text and does not compare the whole list, because the debug case also shows
        // the test package toast.
        EXPECT_EQ(std::count(shown.begin(), shown.end(), "错误!，非法的域名获取模式"), alarm ? 1 : 0) << name;
        size_t dtype = 0;
        // An event counts only if its name matches and its properties are exactly this one pair;
        // each match adds 1 to the sum.
        for (const auto& e : reports.JsonEvents())
            dtype += e.eventName == "activity_start" &&
                     e.properties == std::vector<std::pair<std::string, std::string>>{{"activity_name", "GetDomain_illegal"}};
        EXPECT_EQ(dtype, alarm ? 1u : 0u) << name;
    }
}

}  // namespace
