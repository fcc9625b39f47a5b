// The debugger root with the packed debugger tree: the built-in windows and the
// ordered registration seam, the settings asset and its skin and font, the second
// root, the icon's tap threshold and stored place, the frame-rate counter, the
// debugger gate of a release build, "ExitGame" and the UI-automation hook.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/events/MsgDispatcher.h"
#include "data/userdata/GlobalData.h"
#include "debugger/console/ConsoleWindowKalm.h"
#include "debugger/feishu/FeiShuTools.h"
#include "debugger/DebuggerFpsCounter.h"
#include "debugger/DebuggerWindowTable.h"
#include "debugger/PlimoInit.h"
#include "debugger/gm/GMWindowKalm.h"
#include "debugger/window/DebuggerSystemSkinKalm.h"
#include "platform/AndroidLibrary.h"
#include "platform/Font.h"
#include "platform/Log.h"
#include "platform/PlayerPrefs.h"
#include "platform/Resources.h"
#include "sdk/SDKToolManager.h"
#include "sdk/ZelSDKManager.h"
#include "tests/debugger/DebuggerFixture.h"

namespace DebuggerTests {
namespace {

using namespace GameFramework;

// Checks the debugger root by placing its tree, running frames by hand and reading what results:
// the path table, the active objects, the stored icon place and the logged lines. Tests that need
// several roots destroy the old one and run a frame before the next Place, because PlaceTree
// returns a root that already exists. The release tests start the SDK layer before placing, then
// send the test-mode message and count library calls, toasts and report events. The frame-rate
// counter is fed frame times directly. This helper gives the window paths in table order, so a
// comparison covers order as well as content.
std::vector<std::string> TablePaths() {
    std::vector<std::string> out;
    for (const auto& [path, window] : DebuggerSystemKalm::I()->m_WindowFull->pathTable()) out.push_back(path);
    return out;
}

using DebuggerRootTest = DebuggerFixture;

TEST_F(DebuggerRootTest, ADebugBuildShowsTheIconAndRegistersTheBuiltInWindowsInOrder) {
    int shown = 0;
    // Added before Place, since the message is sent while the tree is placed and its first frame
    // runs; a later listener would count 0.
    auto listener = MsgDispatcher::AddScopedEventListener(
        "GF_GMWindowShow", MsgDispatcher::EventHandler([&shown](ObjectArray*) { ++shown; }));
    Engine::LogCapture log;
    DebuggerSystemKalm* root = Place();
    ASSERT_NE(root, nullptr);
    // The streamed message is evaluated only when the check fails, so front() is reached only with
    // at least one error in the list.
    EXPECT_TRUE(log.Lines(Engine::LogType::Error).empty()) << "the packed tree reads whole: " << log.Lines(Engine::LogType::Error).front();
    EXPECT_TRUE(log.Lines(Engine::LogType::Warning).empty());
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(root->ActiveWindow());
    EXPECT_FALSE(root->ShowFullWindow());
    EXPECT_TRUE(Icon()->gameObject()->activeInHierarchy());
    EXPECT_FALSE(Full()->gameObject()->activeSelf());
    // The built-in windows in their order; the folders' pages sit between and after
    // them (their own tests list them).
    std::vector<std::string> builtIn;
    // Only these three paths are kept, so pages registered by other folders do not disturb the
    // comparison of order.
    for (const std::string& path : TablePaths())
        if (path == "GM" || path == "Log" || path == "Other/Setting") builtIn.push_back(path);
    EXPECT_EQ(builtIn, (std::vector<std::string>{"GM", "Log", "Other/Setting"}));
    EXPECT_EQ(TablePaths().front(), "GM");
    EXPECT_NE(dynamic_cast<ConsoleWindowKalm*>(root->ConsoleWindow()), nullptr);
    EXPECT_EQ(Icon()->m_Title->text, "<b>DebugSystem</b>");
    EXPECT_EQ(Icon()->m_AppBuildTestApkVer->text, "0") << "no build stamp before its hook";
    // The settings asset's skin and the built-in font, which names the CJK font.
    ASSERT_NE(root->Skin(), nullptr);
    EXPECT_EQ(root->Skin()->toggleOnColor, (Engine::Color{1, 0.85f, 0.2f, 1}));
    const auto arial = Engine::Resources::LoadFont("Arial.ttf");
    const auto simhei = Engine::Resources::LoadFont("Font/SIMHEI");
    ASSERT_TRUE(arial && simhei);
    // Both names must give the same font data, so text set in the built-in font can show Chinese
    // characters.
    EXPECT_EQ(arial->data(), simhei->data());
    // The icon's frame rate after a few frames, in white.
    Engine::EngineLoop::RunFrames(3);
    // rfind from position 0 can match only at the start, which makes this a test for the prefix;
    // the number after it varies with the frames.
    EXPECT_EQ(Icon()->m_Content->text.rfind("FPS: ", 0), 0u) << Icon()->m_Content->text;
    EXPECT_EQ(Icon()->m_Content->color, Engine::Color::white());
    // Red while the console holds errors (its capture runs from the switching on).
    ASSERT_NE(ConsoleWindowKalm::logHandler(), nullptr);
    // The icon takes its colour while a frame runs, so the step after this line is needed before
    // red can be seen.
    Engine::Debug::LogError("a line the console files as an error");
    Engine::EngineLoop::Step();
    EXPECT_EQ(Icon()->m_Content->color, (Engine::Color{1, 0, 0, 1}));
}

TEST_F(DebuggerRootTest, TheSettingsAssetReachesTheLogUploadAndAMissingOneKeepsTheScenesSkin) {
    // A marker value: after placing, "" proves that the asset's value replaced it. Further down
    // "kept" proves the reverse, that nothing was written.
    FeiShuTools::Init("stale");
    Place();
    EXPECT_EQ(FeiShuTools::encipheredChatId(), "") << "the built-in asset: no chat group";
    EXPECT_NE(Root()->Skin(), nullptr);
    Engine::Object::Destroy(Root()->gameObject());
    Engine::EngineLoop::Step();
    // This removes the copy that the fixture made in the test's data directory, so the
    // repository's content stays as it is.
    std::filesystem::remove(dataDir() + "/Resources/DebuggerSystemSetting.json");
    FeiShuTools::Init("kept");
    Place();
    EXPECT_EQ(FeiShuTools::encipheredChatId(), "kept") << "no asset: the upload is not set up";
    EXPECT_EQ(Root()->Skin(), nullptr) << "the scene's skin field (none in the packed tree) stays";
    EXPECT_FALSE(DebuggerSystemSetting::Read(R"({"type":"Other","fields":{}})"));
    EXPECT_FALSE(DebuggerSystemSetting::Read("not json"));
}

TEST_F(DebuggerRootTest, TheSeamPlacesAddedWindowsByTheirOrder) {
    // A page added at the game information window's number lands between "Log" and
    // "Other/Setting"; pages after the settings window, in the order of adding. The
    // windows the folders registered are left out here.
    DebuggerWindowTable::LeaveOutSealedForTests();
    // Shared hands back the same instance for the same key, so the pages built here all stand for
    // one window object under several paths.
    auto make = [](DebuggerWindowBuild& b) {
        return b.Shared("page", b.root().m_ConsoleWindowPrefab.get())->GetComponent<IDebuggerWindowKalm>();
    };
    // Added before the game information page although it comes out after it: the number decides
    // first, and the order of adding only among equal numbers.
    DebuggerWindowTable::Add(DebuggerWindowTable::kPages, "Other/Information/System", make);
    DebuggerWindowTable::Add(DebuggerWindowTable::kGameInfo, "GameInfo", make);
    DebuggerWindowTable::Add(DebuggerWindowTable::kPages, "Other/Information/Screen", make);
    // A builder that returns null adds no path, which is why "Nothing" is missing from the
    // expected table.
    DebuggerWindowTable::Add(DebuggerWindowTable::kPages + 1, "Nothing", [](DebuggerWindowBuild&) {
        return static_cast<IDebuggerWindowKalm*>(nullptr);
    });
    Place();
    EXPECT_EQ(TablePaths(), (std::vector<std::string>{"GM", "Log", "GameInfo", "Other/Setting", "Other/Information/System",
                                                      "Other/Information/Screen"}));
    EXPECT_EQ(Root()->GetDebuggerWindow("Other/Information/System"), Root()->GetDebuggerWindow("GameInfo"))
        << "one shared instance per key in a pass";
    // The paths beginning with "Other/" share one top-level node, placed where the first of them,
    // "Other/Setting", was registered. Six paths therefore give four names.
    std::vector<std::string> top;
    for (const auto& child : Full()->treeRoot().Children) top.push_back(child->Name);
    EXPECT_EQ(top, (std::vector<std::string>{"GM", "Log", "GameInfo", "Other"}));
}

TEST_F(DebuggerRootTest, ASecondRootDestroysItselfAndTheFirstStays) {
    DebuggerSystemKalm* first = Place();
    Engine::LogCapture log;
    // Instantiated directly from the template, because PlaceTree would only return the first root
    // and no second one would come up.
    Engine::GameObject* second = Engine::GameObject::Instantiate(Engine::Resources::LoadTemplate(DebuggerSystemKalm::kTreeResource));
    EXPECT_EQ(log.Count("场景里面有多个日志系统，删除后创建的一个"), 1u);
    EXPECT_TRUE(second->destroyed());
    Engine::EngineLoop::Step();
    EXPECT_EQ(DebuggerSystemKalm::I(), first);
    EXPECT_EQ(DebuggerSystemKalm::PlaceTree(), first) << "placing again keeps the one root";
}

TEST_F(DebuggerRootTest, ATapOpensTheFullWindowUnlessTheIconMovedTooFar) {
    struct Case {
        float moved;
        bool opens;
    };
    // 31 units squared is 961, 32 squared 1024: the threshold is 1000.
    for (const Case c : {Case{0, true}, Case{31, true}, Case{32, false}}) {
        SCOPED_TRACE(c.moved);
        // Each case gets a new tree, so an opened window or a moved icon does not carry over from
        // the case before.
        Place();
        const Engine::Vector2 at = Centre(Icon()->m_Btn.get());
        // The pointer moves in two steps, for 31 to 15.5 and then to 31, and is released at the
        // end point. The tap is judged on the whole way from the press.
        Tap({at, {at.x + c.moved / 2, at.y}, {at.x + c.moved, at.y}});
        EXPECT_EQ(Root()->ShowFullWindow(), c.opens);
        EXPECT_EQ(Full()->gameObject()->activeSelf(), c.opens);
        EXPECT_EQ(Icon()->gameObject()->activeSelf(), !c.opens);
        // The drag moved the icon with the pointer, and its place is stored.
        EXPECT_FLOAT_EQ(Engine::PlayerPrefs::GetFloat(DebuggerWindowIcon::kPosXKey),
                        dynamic_cast<Engine::RectTransform*>(Icon()->transform())->anchoredPosition.x);
        // The authored x is -420, so a move of 31 stores -389. A tap without a move stores -420 as
        // well.
        EXPECT_FLOAT_EQ(Engine::PlayerPrefs::GetFloat(DebuggerWindowIcon::kPosXKey), -420 + c.moved);
        if (c.opens) {
            EXPECT_EQ(Full()->currentWindow(), Root()->GetDebuggerWindow("GM"));
        }
        Engine::Object::Destroy(Root()->gameObject());
        Engine::EngineLoop::Step();
        // Without this the next case would start at the stored place and not at -420.
        Engine::PlayerPrefs::DeleteAll();
    }
}

TEST_F(DebuggerRootTest, TheIconTakesItsStoredPlaceOnlyWithBothKeys) {
    struct Case {
        bool x, y;
    };
    for (const Case c : {Case{true, true}, Case{true, false}, Case{false, true}}) {
        SCOPED_TRACE(std::to_string(c.x) + std::to_string(c.y));
        Engine::PlayerPrefs::DeleteAll();
        if (c.x) Engine::PlayerPrefs::SetFloat(DebuggerWindowIcon::kPosXKey, 123);
        if (c.y) Engine::PlayerPrefs::SetFloat(DebuggerWindowIcon::kPosYKey, -45);
        Place();
        const Engine::Vector2 p = dynamic_cast<Engine::RectTransform*>(Icon()->transform())->anchoredPosition;
        // With one key missing both coordinates come from the authored place: a stored x of 123
        // alone gives {-420, 860}, not {123, 860}.
        const Engine::Vector2 expected = c.x && c.y ? Engine::Vector2{123, -45} : Engine::Vector2{-420, 860};
        EXPECT_EQ(p, expected) << "the stored place with both keys, else the authored one";
        Engine::Object::Destroy(Root()->gameObject());
        Engine::EngineLoop::Step();
    }
}

TEST(DebuggerFpsCounterTest, TheFirstRateComesAtOnceThenEveryInterval) {
    DebuggerFpsCounter fps(0.5f);
    // One frame in 0.016 s is 62.5 per second. The first argument stays 0 in these calls, so the
    // rate can come only from the second.
    fps.Update(0, 0.016f);
    EXPECT_FLOAT_EQ(fps.CurrentFps(), 62.5f);
    // 0.484 s left: 24 frames of 0.02 s (0.48 s) do not run it out, the 25th does.
    for (int i = 0; i < 24; ++i) fps.Update(0, 0.02f);
    EXPECT_FLOAT_EQ(fps.CurrentFps(), 62.5f);
    // This frame completes 25 frames in 0.5 s, hence 50. Until a window ends, CurrentFps keeps the
    // last finished rate.
    fps.Update(0, 0.02f);
    EXPECT_NEAR(fps.CurrentFps(), 50.0f, 0.001f);
    // The overshoot (0.016 s) is carried over: 24 more frames of 0.02 s end the next window.
    for (int i = 0; i < 23; ++i) fps.Update(0, 0.02f);
    EXPECT_NEAR(fps.CurrentFps(), 50.0f, 0.001f);
    // 23 frames of 0.02 s and this one of 0.04 s make 24 frames in 0.5 s, hence 48. The rate is
    // frames over the time they really took, not a mean of single rates.
    fps.Update(0, 0.04f);
    EXPECT_NEAR(fps.CurrentFps(), 24 / 0.5f, 0.01f);
}

TEST_F(DebuggerRootTest, AnInvalidIntervalIsLoggedAndEveryFrameCounts) {
    Engine::LogCapture log;
    // The interval 0 is logged but kept, so every update ends its own window: 1 / 0.02 = 50, then
    // 1 / 0.025 = 40.
    DebuggerFpsCounter fps(0);
    EXPECT_EQ(log.Count("FpsCounter:Update interval is invalid."), 1u);
    EXPECT_EQ(fps.UpdateInterval(), 0);
    fps.Update(0, 0.02f);
    EXPECT_FLOAT_EQ(fps.CurrentFps(), 50);
    fps.Update(0, 0.025f);
    EXPECT_FLOAT_EQ(fps.CurrentFps(), 40);
}

// A release build: the SDK layer started with the shipped profile (no debug build).
class DebuggerGateTest : public DebuggerFixture {
protected:
    // The parameter is set between the quotes of a JSON string, so it must hold no quote or
    // backslash. Call this before Place, because the root decides at its start whether it is on.
    void StartRelease(const std::string& gmParam) {
        StartSdk(R"({"switches":{"isDebugVersion":false,"isSupportLogStatic":false},"onlineParameters":{"gm_tool_param":")" +
                 gmParam + "\"}}");
        ASSERT_TRUE(GlobalData::IsReleaseVersion());
    }
    // Taken by value, so that a braced list at the call becomes a named object whose address can
    // be passed on.
    static void Send(ObjectArray args) { MsgDispatcher::SendMessage("AppChangeTestMode", &args); }
    // Counts the library calls whose first argument is the gate's parameter name, that is, how
    // often the gate was asked. Calls without arguments are skipped before front() is read.
    static size_t GateChecks() {
        size_t n = 0;
        for (const auto& call : Engine::AndroidLibrary::Calls())
            n += !call.args.empty() && call.args.front() == Engine::AndroidValue(Engine::AndroidText("gm_tool_param"));
        return n;
    }
    // The whole property list is compared, so an event with an extra property would not count.
    size_t OpenReports() const {
        size_t n = 0;
        for (const auto& e : reports.JsonEvents())
            n += e.eventName == "activity_start" &&
                 e.properties == std::vector<std::pair<std::string, std::string>>{{"activity_name", "gmtool_open"}};
        return n;
    }
    size_t Warnings() const {
        size_t n = 0;
        for (const std::string& t : toasts.shown()) n += t == DebuggerSystemKalm::kReleaseWarning;
        return n;
    }
};

TEST_F(DebuggerGateTest, AReleaseBuildStartsOffAndOnlyTheGateWithOneOpensIt) {
    StartRelease("1");
    DebuggerSystemKalm* root = Place();
    ASSERT_NE(root, nullptr);
    EXPECT_FALSE(root->ActiveWindow());
    EXPECT_FALSE(root->WindowsRegistered()) << "an inactive root gets no frames";
    Engine::LogCapture log;
    Send({});
    Send({0});
    // Several frames are run so that a check started by mistake would have time to appear before
    // the counts are read.
    Engine::EngineLoop::RunFrames(3);
    EXPECT_EQ(GateChecks(), 0u);
    EXPECT_FALSE(root->ActiveWindow());
    // Of the two messages only the one carrying 0 writes this line; the empty one leaves no trace
    // of a mode.
    EXPECT_EQ(log.Count("收到消息改变APP测试模式:0"), 1u);
    Send({1});
    // The answer may need frames to arrive, so the test waits for the root to switch on, within a
    // limit.
    Engine::EngineLoop::RunUntil([root] { return root->ActiveWindow(); }, 10);
    EXPECT_EQ(GateChecks(), 1u);
    EXPECT_TRUE(root->ActiveWindow());
    EXPECT_EQ(Warnings(), 1u);
    EXPECT_EQ(OpenReports(), 1u);
    // The windows are registered by the root's own frame, which it gets only once it is active.
    Engine::EngineLoop::Step();
    EXPECT_TRUE(root->WindowsRegistered());
    // While on, the gate changes nothing.
    Send({1});
    Engine::EngineLoop::RunFrames(3);
    EXPECT_EQ(GateChecks(), 1u);
    EXPECT_EQ(Warnings(), 1u);
    // Switched off by the settings window's exit and on again: each opening warns
    // and reports.
    root->SetActiveWindow(false);
    Send({1});
    Engine::EngineLoop::RunUntil([root] { return root->ActiveWindow(); }, 10);
    EXPECT_EQ(Warnings(), 2u);
    EXPECT_EQ(OpenReports(), 2u);
}

TEST_F(DebuggerGateTest, AGateThatSaysNoLeavesTheDebuggerOff) {
    StartRelease("0");
    DebuggerSystemKalm* root = Place();
    Send({1});
    Engine::EngineLoop::RunFrames(5);
    // The gate was asked, so it is the answer "0" that keeps the debugger off, and not a lost
    // message.
    EXPECT_EQ(GateChecks(), 1u);
    EXPECT_FALSE(root->ActiveWindow());
    EXPECT_EQ(Warnings(), 0u);
}

TEST_F(DebuggerRootTest, ExitGameShutsTheWindowsDownAndDestroysTheRoot) {
    Place();
    Engine::LogCapture log;
    MsgDispatcher::SendMessage("ExitGame");
    // The instance is gone as soon as the message returns. The object itself is looked for only
    // after a frame has run, when destruction is complete.
    EXPECT_EQ(DebuggerSystemKalm::I(), nullptr);
    EXPECT_EQ(log.Count("OnShutDown"), 1u);
    Engine::EngineLoop::Step();
    EXPECT_EQ(Engine::GameObject::Find("DebuggerSystem"), nullptr);
}

TEST_F(DebuggerRootTest, TheUiAutomationAgentComesOnceInItsTestMode) {
    StartSdk(R"({"switches":{"IsPlimoTestStatic":false}})");
    EXPECT_EQ(PlimoInit::Run(), nullptr);
    // Starting again resets the bridge and loads the new profile, so the switch changes from false
    // to true within one test.
    StartSdk(R"({"switches":{"IsPlimoTestStatic":true}})");
    PlimoAgent* agent = PlimoInit::Run();
    ASSERT_NE(agent, nullptr);
    EXPECT_EQ(agent->gameObject()->name(), "PlimoManager");
    EXPECT_EQ(PlimoInit::Run(), nullptr) << "created once";
}

}  // namespace
}  // namespace DebuggerTests
