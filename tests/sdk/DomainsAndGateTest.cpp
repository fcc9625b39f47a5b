// The tools facade's domains, CDN keys and paths, server times, and the debugger
// gate with its intranet check (platform log permission, online parameter, the
// callback by name in and out of a check).
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/lifecycle/GameFrameWorkQorv.h"
#include "core/log/CLog.h"
#include "core/settings/AppSetting.h"
#include "core/settings/FrameworkSettings.h"
#include "platform/AndroidLibrary.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "sdk/SDKToolManager.h"
#include "sdk/SdkNetHooks.h"
#include "tests/sdk/FacadeFixture.h"
#include "tests/support/FrameworkTest.h"

namespace DomainsAndGateTests {
namespace {

using namespace GameFramework;
using Engine::AndroidLibrary;
using Engine::AndroidText;
using Engine::AndroidValue;

// Fixture for the tools facade. It restores the settings these tests switch and offers helpers
// that read platform calls, run the gate to its end and count its reports.
class DomainsAndGateTest : public SdkTest::FacadeTest {
protected:
    void TearDown() override {
        // The tests switch these static settings to reach other branches. They go back before the
        // base teardown, so the next test starts as Android again.
        AppSetting::SetUNT(false);
        AppSetting::SetEPlatformType(EReleasePlatform::RPAndroid);
        FacadeTest::TearDown();
    }
    static std::vector<AndroidValue> ArgsOf(const char* method, size_t i = 0) {
        const auto calls = AndroidLibrary::CallsOf(method);
        // An empty list can mean "no such call" as well as "a call without arguments". The tests
        // use it for the first, on methods that are expected to pass arguments.
        return i < calls.size() ? calls[i]->args : std::vector<AndroidValue>{};
    }
    // Runs the gate to its end (a few frames at most).
    static std::optional<bool> Gate() {
        auto task = Tools()->IsCanShowGM();
        // A gate that has not finished after 10 frames gives no value, which fails a comparison
        // with true as well as with false, so a hang is not mistaken for a closed gate.
        if (!Engine::EngineLoop::RunUntil([&] { return task.IsCompleted(); }, 10)) return std::nullopt;
        return task.Result();
    }
    size_t GmReports() const {
        size_t n = 0;
        for (const auto& e : reports.JsonEvents())
            n += e.eventName == "activity_start" &&
                 e.properties == std::vector<std::pair<std::string, std::string>>{{"activity_name", "gmtool_showlog"}};
        return n;
    }
};

TEST_F(DomainsAndGateTest, DebugBuildOpensAtOnceWithoutAskingAnything) {
    AndroidLibrary::Answer("isDebugVersion", true);
    AndroidLibrary::Answer("isSupportLogStatic", true);
    Start();
    // Start-up makes platform calls of its own. With these dropped, the empty list below shows
    // that the gate relies on a build kind that was already known.
    AndroidLibrary::ClearCalls();
    // Turned off first so that the check below can tell that a debug build opens the gate without
    // switching the log on.
    CLog::SetIsShowLog(false);
    auto task = Tools()->IsCanShowGM();
    // No frame is run before this check: the task has to be complete when the call returns.
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_TRUE(task.Result());
    EXPECT_TRUE(AndroidLibrary::Calls().empty());
    EXPECT_FALSE(CLog::IsShowLog());
    EXPECT_FALSE(Tools()->IsIntranetCheckOver);
    EXPECT_TRUE(toasts.shown().empty());
}

TEST_F(DomainsAndGateTest, ReleaseGateByOnlineParameterAndLogPermission) {
    struct Case {
        const char* param;  // nullptr: no parameter
        bool logPermission;
        bool open;
        std::vector<std::string> toasts;
        const char* valueLine;  // nullptr: none
    };
    const std::string release = "警告：正式包开启GM模块";
    const std::string paramOne = "警告！，GM在线参数为1";
    // A missing or empty parameter leaves the decision to the log permission. Any other value
    // decides alone: "0" closes the gate even with permission and "1" opens it without. The text
    // is read as a number, so " 1 " counts as 1 and "abc" as 0.
    const std::vector<Case> cases = {
        {nullptr, false, false, {}, nullptr},
        {nullptr, true, true, {release}, nullptr},
        {"", false, false, {}, nullptr},
        {"", true, true, {release}, nullptr},
        {"0", false, false, {}, "GM在线参数值为0"},
        {"0", true, false, {}, "GM在线参数值为0"},
        {"1", false, true, {paramOne, release}, "GM在线参数值为1"},
        {"1", true, true, {paramOne, release}, "GM在线参数值为1"},
        {"abc", true, false, {}, "GM在线参数值为0"},
        {" 1 ", false, true, {paramOne, release}, "GM在线参数值为1"},
    };
    for (const Case& c : cases) {
        // Each case needs a fresh start, because a finished check and its result would otherwise
        // carry over into the next gate.
        Reset();
        const std::string name = std::string(c.param ? c.param : "<none>") + (c.logPermission ? " permitted" : " refused");
        if (c.param) AndroidLibrary::LoadProfile(std::string(R"({"onlineParameters":{"gm_tool_param":")") + c.param + "\"}}");
        AndroidLibrary::Answer("isDebugVersion", false);
        AndroidLibrary::Answer("isSupportLogStatic", c.logPermission);
        Start();
        AndroidLibrary::ClearCalls();
        reports.ClearJsonEvents();
        CLog::SetIsShowLog(false);
        Engine::LogCapture log;
        EXPECT_EQ(Gate(), c.open) << name;
        // The order counts too: the parameter warning comes before the release warning, which
        // appears whenever a release build opens.
        EXPECT_EQ(toasts.shown(), c.toasts) << name;
        EXPECT_EQ(CLog::IsShowLog(), c.open) << name;
        EXPECT_EQ(GmReports(), c.open ? 1u : 0u) << name;
        EXPECT_EQ(log.Count("GM在线参数值为"), c.valueLine ? 1u : 0u) << name;
        if (c.valueLine) {
            EXPECT_EQ(log.Count(c.valueLine), 1u) << name;
        }
        // The check runs to its end in each case, even where the parameter decides. With "1" and
        // no permission the gate opens while IntranetResult stays false.
        EXPECT_TRUE(Tools()->IsIntranetCheckOver) << name;
        EXPECT_EQ(Tools()->IntranetResult, c.logPermission) << name;
    }
}

TEST_F(DomainsAndGateTest, AVersionPackageOfADebugBuildOpensSilently) {
    // A debug build answers at once whatever the package kind.
    AppSetting::IsVersionPackage = true;
    AndroidLibrary::Answer("isDebugVersion", true);
    Start();
    AndroidLibrary::ClearCalls();
    EXPECT_EQ(Gate(), true);
    EXPECT_TRUE(toasts.shown().empty());
    // A static setting that this fixture's own TearDown does not touch, so the test puts it back
    // itself.
    AppSetting::IsVersionPackage = false;
}

TEST_F(DomainsAndGateTest, TheCallbackByNameCountsOnlyDuringACheck) {
    AndroidLibrary::Answer("isDebugVersion", false);
    AndroidLibrary::Answer("isSupportLogStatic", true);
    Start();
    // Outside a check: a warning, the flags stay.
    for (const char* payload : {R"({"code":1})", "x"}) {
        Engine::LogCapture log;
        AndroidLibrary::SendCallback(AndroidLibrary::kSdkObject, "checkTestModeCallback", payload);
        Engine::EngineLoop::Step();
        // Even a payload with code 1 must not open anything when no check is running. The
        // unreadable "x" gets the same single warning, so being outside a check settles the matter
        // whatever the payload holds.
        EXPECT_FALSE(Tools()->IntranetResult) << payload;
        EXPECT_FALSE(Tools()->IsIntranetCheckOver) << payload;
        EXPECT_EQ(log.Count("checkTestModeCallback：没有进行中的内网检测，已忽略"), 1u) << payload;
        EXPECT_EQ(log.Lines(Engine::LogType::Warning).size(), 1u) << payload;
    }
    // IsIntranet ends its own check at once: a later call by name is outside again.
    Tools()->IsIntranet();
    EXPECT_TRUE(Tools()->IntranetResult);
    EXPECT_TRUE(Tools()->IsIntranetCheckOver);
    // Cleared by hand so that a late callback taking effect would be visible: with the flag still
    // true from IsIntranet, the check below could not tell.
    Tools()->IntranetResult = false;
    Engine::LogCapture log;
    Tools()->checkTestModeCallback(R"({"code":1})");
    EXPECT_FALSE(Tools()->IntranetResult);
    EXPECT_EQ(log.Count("已忽略"), 1u);
}

TEST_F(DomainsAndGateTest, TheCallbackByNameDuringAProbeCountsAndTheProbeEndLeavesTheMark) {
    // This platform makes the check a network request that lasts over some frames, which leaves
    // room for a callback to arrive in the middle of it.
    AppSetting::SetEPlatformType(EReleasePlatform::RPWebGL_DY);
    AndroidLibrary::Answer("isDebugVersion", false);
    Start();
    // A probe host with no transport: the request fails at the next frame.
    FrameworkSettings::Set(SDKToolManager::kProbeHostSetting, "probe.invalid");
    Engine::LogCapture log;
    // The coroutine runs up to its first wait inside this call, so the request is already logged
    // and the check open before any frame has passed.
    Tools()->StartCoroutine(Tools()->WebGLIsIntranet());
    EXPECT_TRUE(log.Contains("发送网络请求"));
    EXPECT_FALSE(Tools()->IsIntranetCheckOver);
    // Delivered through the by-name entry, whose true result says that the name was handled. As a
    // probe is under way, code 1 is accepted and marks the check as over.
    EXPECT_TRUE(Tools()->OnMessage("checkTestModeCallback", R"({"code":1})"));
    EXPECT_TRUE(Tools()->IntranetResult);
    EXPECT_TRUE(Tools()->IsIntranetCheckOver);
    EXPECT_EQ(log.Count("获取内网情况："), 1u);
    // Gives the request time to fail and the probe to report its own result, which is the second
    // result line counted below.
    Engine::EngineLoop::RunFrames(3);
    // The failed probe answered 0, which marks nothing and clears nothing.
    EXPECT_EQ(log.Count("获取内网情况："), 2u);
    EXPECT_TRUE(log.Contains(R"(获取内网情况：{"code":0})"));
    EXPECT_TRUE(Tools()->IntranetResult);
    // The count of running checks must return to 0 when the probe ends. If it stayed above that,
    // later stray callbacks would be taken as part of a check.
    EXPECT_EQ(Tools()->m_intranetChecksRunning, 0);
    EXPECT_EQ(log.Count("已忽略"), 0u);
    FrameworkSettings::Set(SDKToolManager::kProbeHostSetting, "");
}

TEST_F(DomainsAndGateTest, NativeModeProbeWithoutAHostSendsNothing) {
    AppSetting::SetEPlatformType(EReleasePlatform::RPWebGL_DY);
    AndroidLibrary::Answer("isDebugVersion", false);
    Start();
    struct Case {
        const char* host;
        bool error;
    };
    // An empty host means no probe and is no error. A scheme, a port, a path, a user part or bare
    // dots are each refused with one error. Both ways the check ends with code 0 and the gate
    // stays closed.
    for (const Case c : {Case{"", false}, Case{"https://probe.example", true}, Case{"probe.example:9001", true},
                         Case{"a/b", true}, Case{"user@probe", true}, Case{"..", true}}) {
        FrameworkSettings::Set(SDKToolManager::kProbeHostSetting, c.host);
        // Both flags are cleared because a gate that finds a finished check answers from the last
        // result, and the host under test would then have no influence on the answer.
        Tools()->IntranetResult = false;
        Tools()->IsIntranetCheckOver = false;
        Engine::LogCapture log;
        EXPECT_EQ(Gate(), false) << c.host;
        EXPECT_FALSE(log.Contains("发送网络请求")) << c.host;
        EXPECT_TRUE(log.Contains(R"(获取内网情况：{"code":0})")) << c.host;
        EXPECT_EQ(log.Lines(Engine::LogType::Error).size(), c.error ? 1u : 0u) << c.host;
        // A refused host must not be repeated in the log. Searching for an empty text would match
        // at position 0 of each line, so the empty case looks for a character that does not occur
        // there.
        for (const std::string& line : log.Lines()) EXPECT_EQ(line.find(c.host[0] ? c.host : "\x01"), std::string::npos) << line;
        EXPECT_TRUE(Tools()->IsIntranetCheckOver) << c.host;
        EXPECT_FALSE(Tools()->IntranetResult) << c.host;
    }
    // A second gate after a finished check uses the last result at once.
    Tools()->IntranetResult = true;
    FrameworkSettings::Set(SDKToolManager::kProbeHostSetting, "probe.invalid");
    // The previous pass left the check marked as over, so this gate answers at once from
    // IntranetResult, here true, and the new probe runs on behind it.
    auto task = Tools()->IsCanShowGM();
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_TRUE(task.Result());
    Engine::EngineLoop::RunFrames(3);  // the new probe fails and changes nothing
    EXPECT_TRUE(Tools()->IntranetResult);
    FrameworkSettings::Set(SDKToolManager::kProbeHostSetting, "");
}

TEST_F(DomainsAndGateTest, GameAndBusinessDomains) {
    Start();
    AndroidLibrary::Answer("getGameBizDomainStatic", AndroidText("biz.example"));
    std::vector<std::pair<std::string, std::string>> asked;
    // Swaps the framework's lookup for one that notes its arguments, and keeps the old one. The
    // replacement refers to the local list, so it must be taken out before the test ends.
    auto saved = std::exchange(SdkNetHooks::GetGameDonmain, [&](const std::string& g, const std::string& b) {
        asked.emplace_back(g, b);
        return std::string("table.example");
    });
    GameFrameWorkQorv::Instance()->domainData.Datas = {
        DomainConfig{std::nullopt, std::string("G"), "B", std::nullopt, std::string("td.example"), std::string("rd.example")}};
    struct Case {
        EReleasePlatform platform;
        bool testDomains;
        DType kind;
        SdkText answer;
        const char* line;
    };
    // RD asks the platform on Android and the framework lookup on WebGL. TD and RTD come from the
    // domain table, and just while IsActiveD is on; otherwise the answer is an empty text, not a
    // null one, with a hint in the log.
    const std::vector<Case> cases = {
        {EReleasePlatform::RPAndroid, false, DType::RD, std::string("biz.example"), "使用平台接口获取域名"},
        {EReleasePlatform::RPWebGL_DY, false, DType::RD, std::string("table.example"), "使用框架接口获取域名"},
        {EReleasePlatform::RPAndroid, false, DType::TD, std::string(), "要获取测试域名，请打开[NetDType]在线参数"},
        {EReleasePlatform::RPAndroid, false, DType::RTD, std::string(), "要获取测试域名，请打开[NetDType]在线参数"},
        {EReleasePlatform::RPAndroid, true, DType::TD, std::string("td.example"), nullptr},
        {EReleasePlatform::RPAndroid, true, DType::RTD, std::string("rd.example"), nullptr},
    };
    for (const Case& c : cases) {
        AppSetting::SetEPlatformType(c.platform);
        Tools()->IsActiveD = c.testDomains;
        AndroidLibrary::ClearCalls();
        asked.clear();
        Engine::LogCapture log;
        EXPECT_EQ(Tools()->GetGameBizDomainStatic_Override("G", c.kind, "B"), c.answer) << static_cast<int>(c.kind);
        if (c.line) {
            EXPECT_EQ(log.Count(c.line), 1u) << c.line;
        }
        // Exactly one source is asked for RD and neither for the test kinds, so this one flag
        // gives the expected calls on both sides.
        const bool platform = c.kind == DType::RD && c.platform == EReleasePlatform::RPAndroid;
        EXPECT_EQ(ArgsOf("getGameBizDomainStatic"),
                  platform ? (std::vector<AndroidValue>{AndroidText("G"), AndroidText("B")}) : std::vector<AndroidValue>{});
        EXPECT_EQ(asked.size(), c.kind == DType::RD && !platform ? 1u : 0u);
    }
    SdkNetHooks::GetGameDonmain = std::move(saved);
}

TEST_F(DomainsAndGateTest, CdnKeysAndTheTeamPath) {
    AndroidLibrary::Answer("isDebugVersion", true);
    Start();
    struct Case {
        int32_t country;
        int type;
        const char* key;  // nullptr: no platform call, no domain
    };
    // Country 100 chooses the key by type: 0 and 1 have their own and 7 has none, so the platform
    // is not asked. Any other country tried here uses "cdn-xjp" whatever the type, even for 7.
    for (const Case c : {Case{100, 0, "ostrelapposs"}, Case{100, 1, "cdn-hz"}, Case{100, 7, nullptr}, Case{1, 0, "cdn-xjp"},
                         Case{1, 1, "cdn-xjp"}, Case{0, 7, "cdn-xjp"}}) {
        AndroidLibrary::Answer("getLocaleCountryCode", c.country);
        AndroidLibrary::Answer("getGameCDNDomainStatic", AndroidText("https://cdn.example"));
        // ArgsOf reads the first recorded call, so the calls of earlier cases have to go.
        AndroidLibrary::ClearCalls();
        const SdkText domain = Tools()->GetGameCDNDomainStatic_Override(static_cast<CdnType>(c.type));
        EXPECT_EQ(domain, c.key ? SdkText("https://cdn.example") : std::nullopt) << c.country << " " << c.type;
        EXPECT_EQ(ArgsOf("getGameCDNDomainStatic"),
                  c.key ? std::vector<AndroidValue>{AndroidText(c.key)} : std::vector<AndroidValue>{})
            << c.country << " " << c.type;
    }
    // Each team path ends in game name and platform name, so the expectations below spell out just
    // the part that depends on team and build.
    const std::string tail = "/" + AppSetting::MineGameName() + "/" + AppSetting::PlatformName();
    AndroidLibrary::Answer("getLocaleCountryCode", int32_t{100});
    AndroidLibrary::Answer("getGameCDNDomainStatic", AndroidText("https://cdn.example"));
    AndroidLibrary::ClearCalls();
    Engine::LogCapture log;
    // Not a release build (a debug build): the test folders.
    EXPECT_EQ(Tools()->GetGameNewCDNDomainByTeam(TeamType::Team2), "https://cdn.example/app-2/test/qvn" + tail);
    EXPECT_EQ(ArgsOf("getGameCDNDomainStatic"), (std::vector<AndroidValue>{AndroidText("cdn-hz")}));
    EXPECT_EQ(log.Count("获取的CDN地址：https://cdn.example/app-2/test/qvn" + tail), 1u);
    // Marking the build as a version package is enough to switch to the release folders, although
    // the platform still answers that it is a debug version.
    AppSetting::IsVersionPackage = true;
    EXPECT_EQ(Tools()->GetGameNewCDNDomainByTeam(TeamType::Team4), "https://cdn.example/ravelt/Release" + tail);
    AppSetting::IsVersionPackage = false;
    // No domain: the path starts at "/" (a debug build again).
    AndroidLibrary::Answer("getGameCDNDomainStatic", AndroidText(std::nullopt));
    // A null domain counts as an empty text, so the result is a bare path and not a null one.
    EXPECT_EQ(Tools()->GetGameNewCDNDomainByTeam(TeamType::Team3), "/app-3/Test" + tail);
}

TEST_F(DomainsAndGateTest, ServerTimes) {
    Start();
    struct Case {
        int64_t platform;
        int64_t serverZone;
    };
    // The server-zone time is the platform's value less 28'800'000 ms, which is 8 hours:
    // 1'700'028'800'000 becomes 1'700'000'000'000. Zero is passed on as zero and not shifted,
    // while 5 is shifted and goes negative.
    for (const Case c : {Case{0, 0}, Case{1'700'028'800'000, 1'700'000'000'000}, Case{5, 5 - 28'800'000}}) {
        AndroidLibrary::Answer("getServerTimeByServerTimeZoneStatic", c.platform);
        AndroidLibrary::Answer("getServerTimeStatic", c.platform);
        EXPECT_EQ(Tools()->GetServerTimeByServerTimeZone(), c.serverZone) << c.platform;
        // The other two calls return the platform's value without the 8-hour shift.
        EXPECT_EQ(Tools()->GetServerTimestamp(), c.platform);
        EXPECT_EQ(Tools()->GetServerTimeStaticZeroZone(), c.platform);
    }
    // UNT: both answer the local clock, the platform is not asked.
    AppSetting::SetUNT(true);
    // The clock is pinned so that both calls and the expected value read the same moment.
    Engine::Clock::SetLocalNow(Engine::LocalDateTime{2024, 5, 6, 7, 8, 9, 10, 1});
    const int64_t local = Engine::Clock::ToMillis(Engine::LocalDateTime{2024, 5, 6, 7, 8, 9, 10, 1});
    AndroidLibrary::ClearCalls();
    // The 8-hour shift is not applied to the local clock, so this call and the zero-zone one give
    // the same number here.
    EXPECT_EQ(Tools()->GetServerTimeByServerTimeZone(), local);
    EXPECT_EQ(Tools()->GetServerTimeStaticZeroZone(), local);
    EXPECT_TRUE(AndroidLibrary::Calls().empty());
    // The pinned time is global, so the system clock has to be put back for the tests that follow.
    Engine::Clock::UseSystemClock();
}

}  // namespace
}  // namespace DomainsAndGateTests
