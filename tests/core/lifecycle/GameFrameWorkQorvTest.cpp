// The lifecycle object: the pause rule over the engine's moments and the game's
// requests, the net-report sampling and the domain table download.
#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <string>
#include <vector>

#include "core/events/GlobalEventType.h"
#include "core/events/MsgDispatcher.h"
#include "core/lifecycle/GameFrameWorkQorv.h"
#include "core/registry/GameFrameEntry.h"
#include "core/settings/AppSetting.h"
#include "data/userdata/GlobalData.h"
#include "data/userdata/UserDataPrefs.h"
#include "platform/AndroidLibrary.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Thread.h"
#include "platform/Time.h"
#include "tests/support/FrameworkTest.h"

namespace {

using namespace GameFramework;

// The inputs a pause case can be built from: the first four arrive as engine events, the last two
// as requests from the game.
enum class Moment { FocusLost, FocusGained, AppPaused, AppResumed, GamePause, GameResume };

class GameFrameWorkQorvTest : public TestSupport::FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        focus_ = MsgDispatcher::AddScopedEventListener(GlobalEventType::GameFocus, [this](ObjectArray* a) {
            // Both listeners write into one list of strings, so a test can check the order of
            // focus and pause messages against each other. any_cast throws if the payload has
            // another type, which makes the bool in slot 0 and the PauseSource in slot 1 part of
            // what is checked.
            messages_.push_back(std::string("focus ") + (std::any_cast<bool>(a->at(0)) ? "true" : "false"));
        });
        pause_ = MsgDispatcher::AddScopedEventListener(GlobalEventType::NewGamePause, [this](ObjectArray* a) {
            messages_.push_back(std::string("pause ") + (std::any_cast<bool>(a->at(0)) ? "true " : "false ") +
                                PauseSourceName(std::any_cast<PauseSource>(a->at(1))));
        });
    }

    // The two engine events have opposite senses: focus false and pause true both ask for a pause.
    // The game requests pass false as second argument, which leaves the time scale alone.
    static void Apply(Moment m) {
        switch (m) {
            case Moment::FocusLost: Engine::EngineLoop::ApplicationFocus(false); break;
            case Moment::FocusGained: Engine::EngineLoop::ApplicationFocus(true); break;
            case Moment::AppPaused: Engine::EngineLoop::ApplicationPause(true); break;
            case Moment::AppResumed: Engine::EngineLoop::ApplicationPause(false); break;
            case Moment::GamePause: GameFrameEntry::PauseGame(true, false); break;
            case Moment::GameResume: GameFrameEntry::PauseGame(false, false); break;
        }
    }

    std::vector<std::string> messages_;
    MsgDispatcher::ScopedListener focus_, pause_;
};

TEST_F(GameFrameWorkQorvTest, PauseRule) {
    using M = Moment;
    // A case lists the moments to apply, then the expected messages, the expected log text from
    // "GamePause：" onwards and the final pause state.
    struct Case {
        const char* name;
        bool init;
        std::vector<Moment> moments;
        std::vector<std::string> messages;
        std::vector<std::string> lines;
        bool pausedAfter;
    };
    const std::string resumed = "GamePause：游戏继续  来源[";
    // There is one pause with one current source, not a count. In "engine pause outlives focus
    // gain", losing focus pauses as AppFocus, the engine pause takes over silently, regaining
    // focus sends its focus message but lifts nothing, and the engine's resume ends the pause as
    // AppPause. In "sources are not counted", two pauses are ended by the single resume that
    // matches the later source.
    const std::vector<Case> cases = {
        {"focus lost and gained", true, {M::FocusLost, M::FocusGained},
         {"focus false", "pause true AppFocus", "focus true", "pause false AppFocus"}, {resumed + "AppFocus]"}, false},
        {"game pause outlives focus", true, {M::GamePause, M::FocusLost, M::FocusGained},
         {"pause true ActiveTriggerPause", "focus false", "focus true"}, {}, true},
        {"engine pause outlives focus gain", true, {M::FocusLost, M::AppPaused, M::FocusGained, M::AppResumed},
         {"focus false", "pause true AppFocus", "focus true", "pause false AppPause"}, {resumed + "AppPause]"}, false},
        {"game resume lifts a focus pause", true, {M::FocusLost, M::GameResume},
         {"focus false", "pause true AppFocus", "pause false AppFocus"},
         {"GamePause：被更高优先级来源解除暂停  来源[ActiveTriggerPause]  当前状态来源[AppFocus]"}, false},
        {"sources are not counted", true, {M::AppPaused, M::GamePause, M::AppResumed, M::GameResume},
         {"pause true AppPause", "pause false ActiveTriggerPause"}, {resumed + "ActiveTriggerPause]"}, false},
        {"resume while running", true, {M::GameResume, M::AppResumed}, {}, {}, false},
        {"same focus twice", true, {M::FocusGained}, {}, {}, false},
        {"nothing before Init", false, {M::FocusLost, M::AppPaused, M::GamePause}, {}, {}, false},
    };
    for (const Case& c : cases) {
        // Pause state and engine state outlast a row, so both are reset to let each row start
        // running and focused.
        GameFrameWorkQorv::ResetForTests();
        Engine::EngineLoop::ResetForTests();
        messages_.clear();
        if (c.init) GameFrameWorkQorv::Init();
        // Fetched even in the row without Init: the object may exist, but until IsInit is set the
        // moments must cause no message and no pause.
        GameFrameWorkQorv* qorv = GameFrameWorkQorv::Instance();
        Engine::LogCapture log;
        for (Moment m : c.moments) Apply(m);
        EXPECT_EQ(messages_, c.messages) << c.name;
        std::vector<std::string> lines;
        // Keeps the pause lines alone and cuts off what precedes the marker, so other lines and
        // line heads do not affect the comparison.
        for (const std::string& line : TestSupport::Bodies(log.Lines()))
            if (line.find("GamePause：") != std::string::npos) lines.push_back(line.substr(line.find("GamePause：")));
        EXPECT_EQ(lines, c.lines) << c.name;
        EXPECT_EQ(GameFrameEntry::IsPauseGame(), c.pausedAfter) << c.name;
        EXPECT_EQ(qorv->IsInit, c.init) << c.name;
    }
}

TEST_F(GameFrameWorkQorvTest, InitRecordsTheMainThreadAndKeepsOneObject) {
    EXPECT_EQ(GameFrameWorkQorv::MainThreadId.load(), 0);
    Engine::LogCapture log;
    GameFrameWorkQorv::Init();
    EXPECT_EQ(GameFrameWorkQorv::MainThreadId.load(), Engine::Thread::CurrentId());
    EXPECT_EQ(log.Count("初始化GameFrameWorkQorv"), 1u);
    GameFrameWorkQorv* first = GameFrameWorkQorv::Instance();
    GameFrameWorkQorv::ResetForTests();  // forgets the pointer: found again on its object
    // Getting the same address back shows that no second lifecycle object was created.
    EXPECT_EQ(GameFrameWorkQorv::Instance(), first);
}

TEST_F(GameFrameWorkQorvTest, PauseGameTimeScale) {
    struct Case {
        bool init, pause, setScale;
        float scaleAfter;
        bool paused;
    };
    // Without the scale flag a pause leaves the scale at 1; with it the scale drops to 0. The
    // third row shows that before Init the scale still drops to 0 while no pause is recorded.
    for (const Case c : {Case{true, true, false, 1, true}, Case{true, true, true, 0, true},
                         Case{false, true, true, 0, false}, Case{false, false, true, 1, false}}) {
        GameFrameWorkQorv::ResetForTests();
        Engine::EngineLoop::ResetForTests();
        // The resume row starts from 0.5, so the check after the resume proves that 1 was really
        // written there.
        Engine::Time::setTimeScale(c.pause ? 1.0f : 0.5f);
        if (c.init) GameFrameWorkQorv::Init();
        GlobalData::PauseGame(false);  // resuming with the flag sets 1 even with nothing paused
        EXPECT_EQ(Engine::Time::timeScale(), 1.0f);
        GameFrameEntry::PauseGame(c.pause, c.setScale);
        // The three flags identify the failing row: "110" means initialized, pausing, without the
        // scale flag.
        EXPECT_EQ(Engine::Time::timeScale(), c.scaleAfter) << c.init << c.pause << c.setScale;
        EXPECT_EQ(GlobalData::IsGamePause(), c.paused) << c.init << c.pause << c.setScale;
    }
}

TEST_F(GameFrameWorkQorvTest, NetReportSampling) {
    struct Case {
        const char* name;
        int stored;           // -1: never drawn
        const char* param;    // nullptr: no online parameter
        int threshold;
        bool sends;
    };
    // A user reports when the bucket is at least the threshold: 20 against the default 20 sends,
    // 19 does not. The parameter must be a whole number with at most one sign, though surrounding
    // blanks are allowed. Otherwise it counts as 0, so "30x" lets bucket 1 send instead of
    // comparing it with 30. Buckets end at 100, so a threshold of 101 stops everyone.
    const std::vector<Case> cases = {
        {"bucket 20, default threshold", 20, nullptr, 20, true},
        {"bucket 19, default threshold", 19, nullptr, 20, false},
        {"threshold from the platform", 19, "10", 10, true},
        {"malformed threshold", 1, "abc", 0, true},
        {"threshold with a rest", 1, "30x", 0, true},
        {"threshold between blanks", 29, " 30 ", 30, false},
        {"threshold with a plus sign", 30, "+30", 30, true},
        {"negative threshold", 1, "-5", -5, true},
        {"two signs", 1, "+-5", 0, true},
        {"fractional threshold", 1, "1.5", 0, true},
        {"threshold beyond the int range", 1, "99999999999", 0, true},
        {"threshold 101", 100, "101", 101, false},
        {"drawn once", -1, "101", 101, false},
    };
    for (const Case& c : cases) {
        FrameworkTypes::ResetForTests();
        StartSdkLayer();
        // With no parameter no profile is loaded, which leaves the default threshold in force. The
        // text goes into the JSON unescaped, so a row must not contain quotes or backslashes.
        if (c.param)
            Engine::AndroidLibrary::LoadProfile(std::string(R"({"onlineParameters":{"net_status_game_statistic_filter":")") +
                                                c.param + "\"}}");
        UserDataPrefs::OnInit();
        // Done after OnInit, so the value goes into the opened user store. The row with -1 leaves
        // it unset and makes the sampling draw a bucket.
        if (c.stored != -1) GlobalData::SetNetReportUserRatio(c.stored);
        Engine::LogCapture log;
        GameFrameWorkQorv::Instance()->InitNetReportSampling();
        const int bucket = GlobalData::NetReportUserRatio();
        // A drawn bucket is random, so just its range can be checked; the threshold of 101 in that
        // row keeps the expected result fixed.
        if (c.stored == -1) {
            EXPECT_GE(bucket, 1) << c.name;
            EXPECT_LE(bucket, 100) << c.name;
            // The drawn bucket was saved with the user store.
            UserDataPrefs::ResetForTests();
            // Opening the store again after the reset shows that the bucket was written out and
            // not just kept in memory.
            UserDataPrefs::OnInit();
            EXPECT_EQ(GlobalData::NetReportUserRatio(), bucket) << c.name;
        } else {
            EXPECT_EQ(bucket, c.stored) << c.name;
        }
        EXPECT_EQ(log.Count("网络随机上报1:" + std::to_string(bucket)), 1u) << c.name;
        EXPECT_EQ(log.Count("网络随机上报2:" + std::to_string(c.threshold)), 1u) << c.name;
        EXPECT_EQ(GameFrameWorkQorv::IsSkipNetReport, !c.sends) << c.name;
    }
}

}  // namespace
