// The logger's line layouts are read by other tools character for character, so
// every layout is checked against a golden line here. Time is pinned with the
// engine clock and the frame counter is advanced by stepping the engine.
#include "core/log/CLog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/base/NumberFormat.h"
#include "core/lifecycle/GameFrameWorkQorv.h"
#include "platform/Color.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Thread.h"
#include "platform/Time.h"
#include "tests/support/CountingAllocator.h"
#include "tests/support/TestSupport.h"

namespace GameFramework {
namespace {

using Engine::LogType;

// SetUp steps the engine this many times. The heads below and several expected lines spell the 3
// out, so they must change with it.
constexpr int kFrame = 3;
// 09:05:07.042 local time, frame 3.
const std::string kTime = "09:05:07:042";
const std::string kHead = "[" + kTime + "-3]";
// On a thread that is not the recorded main thread the frame number is missing but the hyphen
// stays.
const std::string kWorkerHead = "[" + kTime + "-]";

// Pins everything a line head depends on: the recorded main thread, the frame counter and the
// local clock. The switch, the mask and the thread id are static state, so TearDown puts each of
// them back.
class CLogTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Stands in for the lifecycle object's Init: the frame number is printed just for the
        // thread recorded here.
        GameFrameWorkQorv::MainThreadId.store(Engine::Thread::CurrentId());
        // Zero-length steps move the frame counter but not the clock.
        for (int i = 0; i < kFrame; ++i) Engine::EngineLoop::Step(0.0f);
        Engine::Clock::SetLocalNow(Engine::LocalDateTime{2024, 5, 6, 9, 5, 7, 42});
        // Created last, so nothing logged during the setup shows up in a test's entries.
        capture_ = std::make_unique<Engine::LogCapture>();
    }
    void TearDown() override {
        // The capture goes first because SetIsShowLog writes a line of its own.
        capture_.reset();
        CLog::SetIsShowLog(true);
        CLog::ActiveLogTag(LogTAG(0xFFFFFF));
        GameFrameWorkQorv::MainThreadId.store(0);
        Engine::Clock::UseSystemClock();
        EngineTest::TearDown();
    }

    // Copies the entries and empties the capture, so the next call returns just what was logged in
    // between.
    std::vector<Engine::LogEntry> TakeEntries() {
        auto e = capture_->Entries();
        capture_->Clear();
        return e;
    }

    std::unique_ptr<Engine::LogCapture> capture_;
};

// Runs a call and expects exactly one line of the given level and text.
void ExpectOneLine(std::vector<Engine::LogEntry> entries, LogType level, const std::string& line) {
    // A failed ASSERT returns from this helper, so entries[0] is not read when nothing was
    // written. The calling test goes on with its next row.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].type, level);
    EXPECT_EQ(entries[0].text, line);
}

struct LayoutCase {
    const char* name;
    std::function<void()> call;
    LogType level;
    std::string line;
};

TEST_F(CLogTest, EveryLayoutMatchesItsGoldenLine) {
    // A null pointer of type const char*, which takes another route through the overloads than a
    // nullptr literal; both have to print as "null".
    const char* nullText = nullptr;
    const std::string str = "s";
    const std::string emptyColor;
    const std::string defaultTag = "<color=#F1EB0C>[";
    // Two tagged layouts exist. With default colours the markup closes right after the tag and a
    // space; with a given colour it wraps tag and text together, without the space. An empty or
    // null colour text falls back to the first. Names in a combined tag are listed in ascending
    // order, so UI | Audio prints "Audio, UI", but one unnamed bit turns the whole tag into a
    // number: 4096 | 2 prints 4098. The colour value (1, 0.2, 0) gives FF3300, as 0.2 * 255 is 51,
    // or 33 in hex, and alpha is dropped.
    const std::vector<LayoutCase> cases = {
        // Tagged, default colours: only the tag group is coloured.
        {"tagged", [&] { CLog::Log(LogTAG::UI, "a", nullText, 3); }, LogType::Log,
         kHead + "<color=#F1EB0C>[UI:] </color>a, null, 3"},
        {"tagged, std::string arg", [&] { CLog::Log(LogTAG::Config, str, 1.5f); }, LogType::Log,
         kHead + "<color=#F1EB0C>[Config:] </color>s, 1.5"},
        {"tagged, no args", [] { CLog::Log(LogTAG::Fsm); }, LogType::Log, kHead + "<color=#F1EB0C>[Fsm:] </color>"},
        {"untagged goes to GameTAG1", [] { CLog::Log("g", true); }, LogType::Log,
         kHead + "<color=#F1EB0C>[GameTAG1:] </color>g, True"},
        {"untagged, no args", [] { CLog::Log(); }, LogType::Log, kHead + "<color=#F1EB0C>[GameTAG1:] </color>"},
        {"multi-bit tag", [] { CLog::Log(LogTAG::UI | LogTAG::Audio, "m"); }, LogType::Log,
         kHead + "<color=#F1EB0C>[Audio, UI:] </color>m"},
        {"three-bit tag", [] { CLog::Log(LogTAG::AssetBundles | LogTAG::GameTAG6 | LogTAG::Lang, "m"); },
         LogType::Log, kHead + "<color=#F1EB0C>[AssetBundles, Lang, GameTAG6:] </color>m"},
        {"unnamed bit prints as a number", [] { CLog::Log(LogTAG(4096), "n"); }, LogType::Log,
         kHead + "<color=#F1EB0C>[4096:] </color>n"},
        {"named and unnamed bits print as a number", [] { CLog::Log(LogTAG(4096 | 2), "n"); }, LogType::Log,
         kHead + "<color=#F1EB0C>[4098:] </color>n"},
        // Tagged, coloured: tag group and text share the colour.
        {"colour text", [] { CLog::LogByColor(LogTAG::UI, "D95BA5", "x", 2); }, LogType::Log,
         kHead + "<color=#D95BA5>[UI:]x, 2</color>"},
        {"colour std::string", [] { CLog::LogByColor(LogTAG::Audio, std::string("12ab9F"), "x"); }, LogType::Log,
         kHead + "<color=#12ab9F>[Audio:]x</color>"},
        {"colour text, no args", [] { CLog::LogByColor(LogTAG::UI, "ABCDEF"); }, LogType::Log,
         kHead + "<color=#ABCDEF>[UI:]</color>"},
        {"empty colour text gives default colours", [] { CLog::LogByColor(LogTAG::UI, "", "x"); }, LogType::Log,
         kHead + "<color=#F1EB0C>[UI:] </color>x"},
        {"empty colour std::string gives default colours", [&] { CLog::LogByColor(LogTAG::UI, emptyColor, "x"); },
         LogType::Log, kHead + "<color=#F1EB0C>[UI:] </color>x"},
        {"missing colour text gives default colours", [&] { CLog::LogByColor(LogTAG::UI, nullText, "x"); },
         LogType::Log, kHead + "<color=#F1EB0C>[UI:] </color>x"},
        {"colour value", [] { CLog::LogByColor(LogTAG::Time, Engine::Color(1.0f, 0.2f, 0.0f, 0.5f), "x"); },
         LogType::Log, kHead + "<color=#FF3300>[Time:]x</color>"},
        {"colour value without tag goes to GameTAG1", [] { CLog::LogByColor(Engine::Color::green(), "x"); },
         LogType::Log, kHead + "<color=#00FF00>[GameTAG1:]x</color>"},
        {"colour value without tag, no args", [] { CLog::LogByColor(Engine::Color::red()); }, LogType::Log,
         kHead + "<color=#FF0000>[GameTAG1:]</color>"},
        // Plain.
        {"warning", [] { CLog::Warning("w", 1); }, LogType::Warning, kHead + "w, 1"},
        {"warning, no args", [] { CLog::Warning(); }, LogType::Warning, kHead},
        {"error", [] { CLog::Error("e", nullptr); }, LogType::Error, kHead + "e, null"},
        {"error, no args", [] { CLog::Error(); }, LogType::Error, kHead},
        // Red error line, kept at info level.
        {"error no vorsk", [] { CLog::ErrorNoVorsk("boom", 7); }, LogType::Log,
         "<color=#FF0000>" + kHead + "--[ErrorNoVorsk:] </color>boom, 7"},
        {"error no vorsk, no args", [] { CLog::ErrorNoVorsk(); }, LogType::Log,
         "<color=#FF0000>" + kHead + "--[ErrorNoVorsk:] </color>"},
        // Release line: no frame field, no hyphen before "]".
        {"release", [] { CLog::ReleaseLog("r", 2); }, LogType::Log, "[rslease--" + kTime + "]r, 2"},
        {"release, no args", [] { CLog::ReleaseLog(); }, LogType::Log, "[rslease--" + kTime + "]"},
        {"sys", [] { CLog::Sys("s", 1); }, LogType::Log, "<color=#FF8000>[SYS:]s, 1</color>"},
        {"sys, no args", [] { CLog::Sys(); }, LogType::Log, "<color=#FF8000>[SYS:]</color>"},
        {"procedure", [] { CLog::LogProcedure("p"); }, LogType::Log, "<color=#4688BC>[Fsm:]p</color>"},
        {"procedure, no args", [] { CLog::LogProcedure(); }, LogType::Log, "<color=#4688BC>[Fsm:]</color>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.call();
        ExpectOneLine(TakeEntries(), c.level, c.line);
    }
}

struct ChannelCase {
    const char* name;
    std::function<void(const char*)> call;
    LogTAG tag;
    const char* tagText;
    const char* color;  // nullptr: default colours
};

const std::vector<ChannelCase>& Channels() {
    // The lambdas capture nothing, so the table can be built once and outlive the test that first
    // asked for it.
    static const std::vector<ChannelCase> cases = {
        {"AssetBundlesLog", [](const char* s) { CLog::AssetBundlesLog(s, 1); }, LogTAG::AssetBundles, "AssetBundles", nullptr},
        {"AudioLog", [](const char* s) { CLog::AudioLog(s, 1); }, LogTAG::Audio, "Audio", nullptr},
        {"GameModelLog", [](const char* s) { CLog::GameModelLog(s, 1); }, LogTAG::GameModel, "GameModel", nullptr},
        {"DownloadLog", [](const char* s) { CLog::DownloadLog(s, 1); }, LogTAG::Download, "Download", nullptr},
        {"EffectLog", [](const char* s) { CLog::EffectLog(s, 1); }, LogTAG::Effect, "Effect", nullptr},
        {"LangLog", [](const char* s) { CLog::LangLog(s, 1); }, LogTAG::Lang, "Lang", nullptr},
        {"UILog", [](const char* s) { CLog::UILog(s, 1); }, LogTAG::UI, "UI", nullptr},
        {"SDKLog", [](const char* s) { CLog::SDKLog(s, 1); }, LogTAG::SDK, "SDK", nullptr},
        {"AdsLog", [](const char* s) { CLog::AdsLog(s, 1); }, LogTAG::Ads, "Ads", nullptr},
        {"GFDefaultLog", [](const char* s) { CLog::GFDefaultLog(s, 1); }, LogTAG::GFDefault, "GFDefault", nullptr},
        {"NetLog", [](const char* s) { CLog::NetLog(s, 1); }, LogTAG::NetWork, "NetWork", "D95BA5"},
        {"ReportLog", [](const char* s) { CLog::ReportLog(s, 1); }, LogTAG::Report, "Report", "00FF00"},
    };
    return cases;
}

TEST_F(CLogTest, ConvenienceChannelsWriteTheirTagAndColourAndFollowTheMask) {
    for (const auto& c : Channels()) {
        SCOPED_TRACE(c.name);
        c.call("x");
        const std::string tag = c.tagText;
        const std::string line = c.color ? kHead + "<color=#" + c.color + ">[" + tag + ":]x, 1</color>"
                                         : kHead + "<color=#F1EB0C>[" + tag + ":] </color>x, 1";
        ExpectOneLine(TakeEntries(), LogType::Log, line);

        // Every channel but this one: dropped.
        CLog::ActiveLogTag(LogTAG(0xFFFFFF) & ~c.tag);
        c.call("x");
        EXPECT_TRUE(TakeEntries().empty());
        // This channel alone: written.
        CLog::ActiveLogTag(c.tag);
        c.call("x");
        EXPECT_EQ(TakeEntries().size(), 1u);
        // The next row expects its first call to be written, which needs the full mask back.
        CLog::ActiveLogTag(LogTAG(0xFFFFFF));
    }
}

TEST_F(CLogTest, NetLogWithOneTextArgument) {
    // A single text argument must be taken as the message and not as a colour or a tag.
    CLog::NetLog("x");
    ExpectOneLine(TakeEntries(), LogType::Log, kHead + "<color=#D95BA5>[NetWork:]x</color>");
}

struct GateCase {
    const char* name;
    std::function<void()> call;
    LogType level;
    bool writesWithSwitchOff;
    bool writesWithMaskZero;
};

// The operations fall into three groups. Tagged and untagged Log, LogByColor and the channels need
// both the switch and the mask; Warning, Sys and LogProcedure need just the switch; Error,
// ErrorNoVorsk and ReleaseLog pass both gates.
TEST_F(CLogTest, SwitchAndMaskGateTheRightOperations) {
    const std::vector<GateCase> cases = {
        {"Log(tag)", [] { CLog::Log(LogTAG::UI, "x"); }, LogType::Log, false, false},
        {"Log(args)", [] { CLog::Log("x"); }, LogType::Log, false, false},
        {"LogByColor(tag, text)", [] { CLog::LogByColor(LogTAG::UI, "D95BA5", "x"); }, LogType::Log, false, false},
        {"LogByColor(tag, empty text)", [] { CLog::LogByColor(LogTAG::UI, "", "x"); }, LogType::Log, false, false},
        {"LogByColor(tag, colour)", [] { CLog::LogByColor(LogTAG::UI, Engine::Color::red(), "x"); }, LogType::Log,
         false, false},
        {"LogByColor(colour)", [] { CLog::LogByColor(Engine::Color::red(), "x"); }, LogType::Log, false, false},
        {"NetLog", [] { CLog::NetLog("x"); }, LogType::Log, false, false},
        {"ReportLog", [] { CLog::ReportLog("x"); }, LogType::Log, false, false},
        {"UILog", [] { CLog::UILog("x"); }, LogType::Log, false, false},
        {"Warning", [] { CLog::Warning("x"); }, LogType::Warning, false, true},
        {"Sys", [] { CLog::Sys("x"); }, LogType::Log, false, true},
        {"LogProcedure", [] { CLog::LogProcedure("x"); }, LogType::Log, false, true},
        {"Error", [] { CLog::Error("x"); }, LogType::Error, true, true},
        {"ErrorNoVorsk", [] { CLog::ErrorNoVorsk("x"); }, LogType::Log, true, true},
        {"ReleaseLog", [] { CLog::ReleaseLog("x"); }, LogType::Log, true, true},
    };
    struct State {
        const char* name;
        bool on;
        int32_t mask;
    };
    const State states[] = {{"switch on, full mask", true, 0xFFFFFF},
                            {"switch off, full mask", false, 0xFFFFFF},
                            {"switch on, mask 0", true, 0},
                            {"switch off, mask 0", false, 0}};
    for (const auto& s : states) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(s.name) + ": " + c.name);
            CLog::SetIsShowLog(s.on);
            CLog::ActiveLogTag(LogTAG(s.mask));
            // SetIsShowLog writes its own line even when it switches logging off, so that line is
            // removed before the call under test.
            capture_->Clear();
            c.call();
            // Each gate must be open or not apply to the operation. Warning with the switch on and
            // mask 0 gives true && (false || true), so it is written; with the switch off its
            // first half is false and it is dropped.
            const bool expected = (s.on || c.writesWithSwitchOff) && (s.mask != 0 || c.writesWithMaskZero);
            const auto entries = TakeEntries();
            ASSERT_EQ(entries.size(), expected ? 1u : 0u);
            if (expected) {
                EXPECT_EQ(entries[0].type, c.level);
            }
        }
    }
}

struct MaskCase {
    const char* name;
    int32_t mask;
    LogTAG tag;
    bool written;
};

TEST_F(CLogTest, TagPassesOnlyWhenEveryBitIsInTheMask) {
    // A tag passes when mask & tag equals tag, so UI | Audio against a mask of UI is dropped for
    // the missing Audio bit. 0xFFFFFF covers bits 0 to 23; 0x1FFFFFF adds bit 24, which lets the
    // detailed bundle channel through. The last rows use bit 31, the sign bit of the 32-bit value:
    // -1 has it set and 0xFFFFFF does not.
    const MaskCase cases[] = {
        {"initial mask drops the detailed bundle channel", 0xFFFFFF, LogTAG::AssetBundlesDetailed, false},
        {"initial mask keeps GameTAG6 (bit 23)", 0xFFFFFF, LogTAG::GameTAG6, true},
        {"widened mask keeps the detailed bundle channel", 0x1FFFFFF, LogTAG::AssetBundlesDetailed, true},
        {"single bit in mask", int32_t(LogTAG::UI), LogTAG::UI, true},
        {"single bit outside mask", int32_t(LogTAG::UI), LogTAG::Audio, false},
        {"multi-bit tag, one bit outside mask", int32_t(LogTAG::UI), LogTAG::UI | LogTAG::Audio, false},
        {"multi-bit tag, every bit in mask", int32_t(LogTAG::UI | LogTAG::Audio), LogTAG::UI | LogTAG::Audio, true},
        {"multi-bit tag, mask wider than tag", 0xFFFFFF, LogTAG::UI | LogTAG::Audio | LogTAG::Fsm, true},
        {"multi-bit tag with the detailed bit, initial mask", 0xFFFFFF, LogTAG::UI | LogTAG::AssetBundlesDetailed,
         false},
        {"unnamed bit 12 in initial mask", 0xFFFFFF, LogTAG(4096), true},
        {"mask 0 drops a named tag", 0, LogTAG::GFDefault, false},
        {"all bits mask", -1, LogTAG(int32_t(0x80000000u)), true},
        {"high bit outside the initial mask", 0xFFFFFF, LogTAG(int32_t(0x80000000u)), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CLog::ActiveLogTag(LogTAG(c.mask));
        EXPECT_EQ(CLog::ActiveLogTags(), LogTAG(c.mask));
        CLog::Log(c.tag, "x");
        EXPECT_EQ(TakeEntries().size(), c.written ? 1u : 0u);
    }
}

TEST_F(CLogTest, InitialMaskDropsDetailedBundleLinesUntilWidened) {
    // Relies on the mask being 0xFFFFFF at the start of a test, which is also the value TearDown
    // restores.
    CLog::Log(LogTAG::AssetBundlesDetailed, "d");
    EXPECT_TRUE(TakeEntries().empty());
    CLog::ActiveLogTag(LogTAG(0xFFFFFF) | LogTAG::AssetBundlesDetailed);
    CLog::Log(LogTAG::AssetBundlesDetailed, "d");
    ExpectOneLine(TakeEntries(), LogType::Log, kHead + "<color=#F1EB0C>[AssetBundlesDetailed:] </color>d");
}

TEST_F(CLogTest, ActiveLogTagReplacesTheMask) {
    CLog::ActiveLogTag(LogTAG::UI);
    // If the call added to the mask, UI would still be written below; the new value has to replace
    // the old one.
    CLog::ActiveLogTag(LogTAG::Audio);
    CLog::Log(LogTAG::UI, "x");
    EXPECT_TRUE(TakeEntries().empty());
    CLog::Log(LogTAG::Audio, "x");
    EXPECT_EQ(TakeEntries().size(), 1u);
}

TEST_F(CLogTest, SetIsShowLogWritesItsBareTextThenSetsTheSwitch) {
    struct Case {
        bool before, on;
        const char* text;
    };
    // All four transitions are covered because the text is written on every call, even when the
    // switch does not change and even when logging is already off.
    const Case cases[] = {
        {true, false, "关闭日志"},
        {false, false, "关闭日志"},
        {false, true, "开启日志"},
        {true, true, "开启日志"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + (c.before ? " from on" : " from off"));
        // Puts the switch into its starting position; the line this writes is cleared before the
        // call under test.
        CLog::SetIsShowLog(c.before);
        capture_->Clear();
        CLog::SetIsShowLog(c.on);
        ExpectOneLine(TakeEntries(), LogType::Log, c.text);
        EXPECT_EQ(CLog::IsShowLog(), c.on);
        CLog::Log(LogTAG::UI, "x");
        EXPECT_EQ(TakeEntries().size(), c.on ? 1u : 0u);
    }
}

TEST_F(CLogTest, FrameFieldFollowsTheEngineFrameCounter) {
    CLog::Log(LogTAG::UI, "a");
    // A zero-length step raises the frame from 3 to 4 and leaves the clock alone, so the three
    // lines differ in their frame number but share one time.
    Engine::EngineLoop::Step(0.0f);
    CLog::Warning("b");
    Engine::EngineLoop::Step(0.0f);
    CLog::ErrorNoVorsk("c");
    const auto lines = capture_->Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "[" + kTime + "-3]<color=#F1EB0C>[UI:] </color>a");
    EXPECT_EQ(lines[1], "[" + kTime + "-4]b");
    EXPECT_EQ(lines[2], "<color=#FF0000>[" + kTime + "-5]--[ErrorNoVorsk:] </color>c");
}

TEST_F(CLogTest, TimeFieldIsZeroPaddedAndFollowsTheClock) {
    struct Case {
        Engine::LocalDateTime at;
        const char* text;
    };
    // Each field keeps its width, two digits for hours, minutes and seconds and three for
    // milliseconds: 13:04:05 with 6 ms prints as "13:04:05:006".
    const Case cases[] = {
        {{2024, 1, 1, 0, 0, 0, 0}, "00:00:00:000"},
        {{2024, 1, 1, 23, 59, 59, 999}, "23:59:59:999"},
        {{2024, 1, 1, 13, 4, 5, 6}, "13:04:05:006"},
        {{2024, 1, 1, 7, 30, 9, 120}, "07:30:09:120"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Engine::Clock::SetLocalNow(c.at);
        CLog::Warning("t");
        // Setting the clock does not move the frame counter, so the frame is still 3 in each row.
        ExpectOneLine(TakeEntries(), LogType::Warning, std::string("[") + c.text + "-3]t");
    }
    // The clock advances with the engine's real time.
    Engine::Clock::SetLocalNow({2024, 1, 1, 10, 0, 0, 0});
    // A quarter of a second after 10:00:00:000 the field must read 250 ms. ReleaseLog has no frame
    // field, so the extra step does not show in the line.
    Engine::EngineLoop::Step(0.25f);
    CLog::ReleaseLog("t");
    ExpectOneLine(TakeEntries(), LogType::Log, "[rslease--10:00:00:250]t");
}

// Each layout with a frame field, as a worker thread or an unrecorded main thread
// writes it (empty frame), and as the recorded main thread writes it.
const std::vector<std::pair<std::function<void()>, std::function<std::string(const std::string&)>>>&
FrameLayouts() {
    // Each entry pairs a call with a function that builds its line from a given head. A function
    // is needed because ErrorNoVorsk puts the head inside its colour markup, where a plain prefix
    // would not fit. Initialization of a local static is thread-safe, so a worker may be the first
    // to ask for the table.
    static const std::vector<std::pair<std::function<void()>, std::function<std::string(const std::string&)>>> v = {
        {[] { CLog::Log(LogTAG::UI, "w"); }, [](const std::string& h) { return h + "<color=#F1EB0C>[UI:] </color>w"; }},
        {[] { CLog::NetLog("w"); }, [](const std::string& h) { return h + "<color=#D95BA5>[NetWork:]w</color>"; }},
        {[] { CLog::Warning("w"); }, [](const std::string& h) { return h + "w"; }},
        {[] { CLog::Error("w"); }, [](const std::string& h) { return h + "w"; }},
        {[] { CLog::ErrorNoVorsk("w"); },
         [](const std::string& h) { return "<color=#FF0000>" + h + "--[ErrorNoVorsk:] </color>w"; }},
    };
    return v;
}

TEST_F(CLogTest, WorkerThreadLinesHaveAnEmptyFrameField) {
    std::thread worker([] {
        for (const auto& l : FrameLayouts()) l.first();
    });
    // After the join the worker's entries are complete, and because one thread wrote them they are
    // in table order and can be compared by index.
    worker.join();
    const auto entries = TakeEntries();
    ASSERT_EQ(entries.size(), FrameLayouts().size());
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].text, FrameLayouts()[i].second(kWorkerHead));
        EXPECT_NE(entries[i].threadId, Engine::Thread::CurrentId());
    }
    // The same calls on the main thread carry the frame number.
    for (const auto& l : FrameLayouts()) l.first();
    const auto mainEntries = TakeEntries();
    ASSERT_EQ(mainEntries.size(), FrameLayouts().size());
    for (size_t i = 0; i < mainEntries.size(); ++i) EXPECT_EQ(mainEntries[i].text, FrameLayouts()[i].second(kHead));
}

TEST_F(CLogTest, LinesBeforeTheMainThreadIsRecordedHaveNoFrameNumber) {
    // With 0 stored no thread counts as the main one, so this thread's lines lose their frame
    // number too.
    GameFrameWorkQorv::MainThreadId.store(0);
    for (const auto& l : FrameLayouts()) l.first();
    std::thread worker([] {
        for (const auto& l : FrameLayouts()) l.first();
    });
    worker.join();
    const auto entries = TakeEntries();
    ASSERT_EQ(entries.size(), 2 * FrameLayouts().size());
    // The table was logged twice, first here and then by the worker. The remainder maps both
    // halves onto it: with 5 layouts, entry 7 is checked against layout 2.
    for (size_t i = 0; i < entries.size(); ++i)
        EXPECT_EQ(entries[i].text, FrameLayouts()[i % FrameLayouts().size()].second(kWorkerHead));
}

TEST_F(CLogTest, ManyThreadsLogWhileTheGateChanges) {
    constexpr int kThreads = 4;
    constexpr int kLines = 200;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // t is captured by value, because the loop changes it while earlier threads are already
        // running.
        threads.emplace_back([t] {
            for (int i = 0; i < kLines; ++i) {
                // Thread and line number make each UI text unique, so duplicates or lost lines
                // change the size of the set below.
                CLog::Log(LogTAG::UI, t, i);
                CLog::Log(LogTAG::Audio, "dropped or kept");
            }
        });
    }
    // The main thread flips the Audio bit meanwhile; UI stays in the mask.
    for (int i = 0; i < 100; ++i) CLog::ActiveLogTag(i % 2 ? LogTAG::UI : LogTAG::UI | LogTAG::Audio);
    for (auto& th : threads) th.join();
    std::set<std::string> uiLines;
    for (const auto& e : capture_->Entries()) {
        if (e.text.find("[UI:]") != std::string::npos) {
            EXPECT_EQ(e.text.rfind(kWorkerHead + "<color=#F1EB0C>[UI:] </color>", 0), 0u) << e.text;
            uiLines.insert(e.text);
        } else {
            EXPECT_EQ(e.text, kWorkerHead + "<color=#F1EB0C>[Audio:] </color>dropped or kept");
        }
    }
    // UI stayed in the mask the whole time, so all 4 * 200 = 800 lines must be there, each with
    // its own text.
    EXPECT_EQ(uiLines.size(), size_t(kThreads * kLines));
}

// A line is built in a buffer its thread reuses: an argument whose text form logs
// gets its own line whole, and a very long line leaves the next one intact.
TEST_F(CLogTest, LinesStayWholeWhenAnArgumentLogsOrALineIsVeryLong) {
    // Its text form logs a warning, so a second line is built while the outer line is still in
    // progress.
    struct Chatty {
        std::string ToString() const {
            CLog::Warning("inner");
            return "outer-arg";
        }
    };
    CLog::Log(LogTAG::UI, "a", Chatty{}, "b");
    auto entries = TakeEntries();
    ASSERT_EQ(entries.size(), 2u);
    // The inner line comes first, since the outer one is written when all its arguments have been
    // converted.
    EXPECT_EQ(entries[0].text, kHead + "inner");
    EXPECT_EQ(entries[1].text, kHead + "<color=#F1EB0C>[UI:] </color>a, outer-arg, b");

    const std::string longText(100000, 'x');
    CLog::NetLog(longText);
    // A short line right after the 100000-character one shows that nothing of the long text
    // carries over.
    CLog::Sys("short");
    entries = TakeEntries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].text, kHead + "<color=#D95BA5>[NetWork:]" + longText + "</color>");
    EXPECT_EQ(entries[1].text, "<color=#FF8000>[SYS:]short</color>");
}

// A thread's objects that log while the thread ends (after its line buffer has
// gone) still write whole lines.
TEST_F(CLogTest, ALineLoggedWhileItsThreadEndsIsWhole) {
    struct LogsOnExit {
        ~LogsOnExit() { CLog::Warning("thread ends", std::string(100, 'y')); }
    };
    std::thread worker([] {
        // A thread_local inside a function is constructed when control reaches it, and a thread
        // destroys such objects in reverse order of construction. That is why this line has to
        // stand before the first log call.
        thread_local LogsOnExit last;  // made before the first line: goes after the buffer
        CLog::Warning(std::string(100, 'x'));
    });
    // The thread has ended once join returns, with its thread_local destructors run, so the line
    // from ~LogsOnExit is already captured.
    worker.join();
    const auto entries = TakeEntries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].text, kWorkerHead + std::string(100, 'x'));
    // The fill letters differ, so text left over from the first line would show up in this one.
    EXPECT_EQ(entries[1].text, kWorkerHead + "thread ends, " + std::string(100, 'y'));
}

// ---- argument text ----

TEST(CLogObjectsToStringTest, JoinsArgumentsAfterThePrefix) {
    const char* nullText = nullptr;
    std::shared_ptr<int> nullPtr;
    const std::string s = "text";
    struct Case {
        const char* name;
        std::string got;
        std::string want;
    };
    // The first parameter is the prefix, where nullptr means none and prints nothing; a nullptr
    // after it is an argument and prints "null". No separator follows the prefix, so "p" with a
    // null gives "pnull". Separators depend on the number of arguments and not on their text, so
    // three empty texts give ", , ".
    const Case cases[] = {
        {"no prefix, no args", CLog::ObjectsToString(nullptr), ""},
        {"prefix, no args", CLog::ObjectsToString("pre:"), "pre:"},
        {"empty prefix", CLog::ObjectsToString("", "a"), "a"},
        {"prefix and args", CLog::ObjectsToString("pre:", "a", 1), "pre:a, 1"},
        {"one arg", CLog::ObjectsToString(nullptr, s), "text"},
        {"nulls", CLog::ObjectsToString(nullptr, nullptr, nullText, std::optional<int>(), nullPtr),
         "null, null, null, null"},
        {"null between values", CLog::ObjectsToString(nullptr, "a", nullText, 3), "a, null, 3"},
        {"empty texts keep their separators", CLog::ObjectsToString(nullptr, "", std::string(), ""), ", , "},
        {"present optional and pointer", CLog::ObjectsToString(nullptr, std::optional<int>(4), std::make_shared<int>(5)),
         "4, 5"},
        {"prefix then null", CLog::ObjectsToString("p", nullptr), "pnull"},
        {"ten args", CLog::ObjectsToString(nullptr, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9), "0, 1, 2, 3, 4, 5, 6, 7, 8, 9"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want) << c.name;
}

TEST(CLogValueTextTest, ValuesPrintInTheirFrameworkTextForm) {
    struct Case {
        const char* name;
        std::string got;
        std::string want;
    };
    // A float is rounded to 7 significant digits and a double to 15, which turns 0.1 + 0.2 into
    // 0.3. The plain layout is used while the decimal exponent is at least -4 and below the digit
    // count: 1234567 has exponent 6 and stays plain, while 1.0e7 has exponent 7 and becomes 1E+07.
    // The exponent is written with a sign and at least two digits.
    const Case cases[] = {
        {"true", CLog::ObjectsToString(nullptr, true), "True"},
        {"false", CLog::ObjectsToString(nullptr, false), "False"},
        {"int", CLog::ObjectsToString(nullptr, -42), "-42"},
        {"int64 min", CLog::ObjectsToString(nullptr, std::numeric_limits<int64_t>::min()), "-9223372036854775808"},
        {"uint64 max", CLog::ObjectsToString(nullptr, std::numeric_limits<uint64_t>::max()), "18446744073709551615"},
        {"char", CLog::ObjectsToString(nullptr, 'c'), "c"},
        {"string_view", CLog::ObjectsToString(nullptr, std::string_view("sv")), "sv"},
        {"tag enum", CLog::ObjectsToString(nullptr, LogTAG::Audio | LogTAG::UI), "Audio, UI"},
        // float: 7 significant digits.
        {"float 0.1", CLog::ObjectsToString(nullptr, 0.1f), "0.1"},
        {"float 1/3", CLog::ObjectsToString(nullptr, 1.0f / 3.0f), "0.3333333"},
        {"float 2.5", CLog::ObjectsToString(nullptr, 2.5f), "2.5"},
        {"float integral", CLog::ObjectsToString(nullptr, 100.0f), "100"},
        {"float 1234567", CLog::ObjectsToString(nullptr, 1234567.0f), "1234567"},
        {"float 1E+07", CLog::ObjectsToString(nullptr, 1.0e7f), "1E+07"},
        {"float 1.234568E+08", CLog::ObjectsToString(nullptr, 123456789.0f), "1.234568E+08"},
        {"float 0.0001", CLog::ObjectsToString(nullptr, 0.0001f), "0.0001"},
        {"float 1.5E-05", CLog::ObjectsToString(nullptr, 1.5e-5f), "1.5E-05"},
        {"float negative", CLog::ObjectsToString(nullptr, -0.75f), "-0.75"},
        {"float zero", CLog::ObjectsToString(nullptr, 0.0f), "0"},
        // double: 15 significant digits.
        {"double 1/3", CLog::ObjectsToString(nullptr, 1.0 / 3.0), "0.333333333333333"},
        {"double 0.1 + 0.2", CLog::ObjectsToString(nullptr, 0.1 + 0.2), "0.3"},
        {"double 15 digits", CLog::ObjectsToString(nullptr, 123456789012345.0), "123456789012345"},
        {"double 1E+15", CLog::ObjectsToString(nullptr, 1.0e15), "1E+15"},
        {"double 1E+100", CLog::ObjectsToString(nullptr, 1.0e100), "1E+100"},
        {"double 1E-05", CLog::ObjectsToString(nullptr, 1.0e-5), "1E-05"},
        {"double 0.0001", CLog::ObjectsToString(nullptr, 0.0001), "0.0001"},
        {"double NaN", CLog::ObjectsToString(nullptr, std::nan("")), "NaN"},
        {"double infinity", CLog::ObjectsToString(nullptr, std::numeric_limits<double>::infinity()), "Infinity"},
        {"float -infinity", CLog::ObjectsToString(nullptr, -std::numeric_limits<float>::infinity()), "-Infinity"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want) << c.name;
}

TEST(CLogTagTextTest, TagTextIsTheMemberNamesInAscendingOrder) {
    struct Case {
        LogTAG tag;
        const char* text;
    };
    // Names are listed in ascending order of their bits, whatever the order in the expression. A
    // value with an unnamed bit prints as a signed number for the whole tag: 4096 with UI gives
    // 5120, and -1 stays "-1". A tag without bits prints "0".
    const Case cases[] = {
        {LogTAG::AssetBundles, "AssetBundles"},
        {LogTAG::Report, "Report"},
        {LogTAG::Login, "Login"},
        {LogTAG::GameTAG6, "GameTAG6"},
        {LogTAG::AssetBundlesDetailed, "AssetBundlesDetailed"},
        {LogTAG::UI | LogTAG::Audio, "Audio, UI"},
        {LogTAG::AssetBundlesDetailed | LogTAG::AssetBundles, "AssetBundles, AssetBundlesDetailed"},
        {LogTAG(4096), "4096"},
        {LogTAG(4096) | LogTAG::UI, "5120"},
        {LogTAG(1 << 25), "33554432"},
        {LogTAG(0), "0"},
        {LogTAG(-1), "-1"},
    };
    for (const auto& c : cases) EXPECT_EQ(ToString(c.tag), c.text) << c.text;
}

TEST(CLogColorTest, ColourValuesBecomeSixUpperCaseHexDigits) {
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        Engine::Color color;
        const char* hex;
    };
    // Each channel is clamped to 0..1, multiplied by 255 and rounded to the nearest integer. In
    // "FE0100" the products are 254.49, 0.51 and 0.255, giving 254, 1 and 0. The huge and infinite
    // values need the clamp before the conversion, because converting an out-of-range float to an
    // integer is undefined in C++.
    const Case cases[] = {
        {{0, 0, 0, 1}, "000000"},
        {{1, 1, 1, 1}, "FFFFFF"},
        {{0.2f, 0.4f, 0.6f, 1}, "336699"},
        {{0, 1, 0, 1}, "00FF00"},
        // Nearest integer.
        {{0.998f, 0.002f, 0.001f, 1}, "FE0100"},
        {{0.999f, 0.4999f / 255, 0.5001f / 255, 1}, "FF0001"},
        {{0.75f, 0.05f, 0.95f, 1}, "BF0DF2"},
        // Clamped.
        {{-0.5f, 2.0f, 1.5f, 1}, "00FFFF"},
        {{1.0e30f, inf, -inf, 1}, "FFFF00"},
        {{-1.0e30f, 1.002f, -0.001f, 1}, "00FF00"},
        // Alpha ignored.
        {{1, 0, 0, 0}, "FF0000"},
        {{0, 0, 1, 0.3f}, "0000FF"},
    };
    for (const auto& c : cases) {
        // Room for six digits and the terminating null that the std::string built below depends
        // on.
        char hex[7];
        CLog::ColorToHex(c.color, hex);
        EXPECT_EQ(std::string(hex), c.hex) << c.color.r << " " << c.color.g << " " << c.color.b;
    }
}

// ---- a dropped call allocates nothing ----

class CLogAllocationTest : public CLogTest {};

TEST_F(CLogAllocationTest, DroppedCallsAllocateNothing) {
    // Long enough that a copy of the string has to allocate, so an argument copied before the gate
    // is checked would be counted.
    const std::string a = "first argument, long enough to live on the heap";
    const std::string b = "second argument, also long enough for the heap";
    const std::string c = "third";
    const char* nullText = nullptr;
    const Engine::Color color(0.1f, 0.2f, 0.3f, 1.0f);
    const std::string colorText = "D95BA5";

    using Calls = std::vector<std::pair<const char*, std::function<void()>>>;
    // Built before counting: the table itself allocates.
    const Calls tagged = {
        {"Log(tag) 0", [&] { CLog::Log(LogTAG::UI); }},
        {"Log(tag) 3", [&] { CLog::Log(LogTAG::UI, a, 42, b); }},
        {"Log(tag) 10", [&] { CLog::Log(LogTAG::UI, a, b, c, 1, 2.5, 3.5f, true, nullText, "lit", 'x'); }},
        {"Log(args) 0", [&] { CLog::Log(); }},
        {"Log(args) 3", [&] { CLog::Log(a, 42, b); }},
        {"Log(args) 10", [&] { CLog::Log(a, b, c, 1, 2.5, 3.5f, true, nullText, "lit", 'x'); }},
        {"LogByColor(tag, text) 3", [&] { CLog::LogByColor(LogTAG::UI, "D95BA5", a, 42, b); }},
        {"LogByColor(tag, std::string) 10",
         [&] { CLog::LogByColor(LogTAG::UI, colorText, a, b, c, 1, 2.5, 3.5f, true, nullText, "lit", 'x'); }},
        {"LogByColor(tag, colour) 3", [&] { CLog::LogByColor(LogTAG::UI, color, a, 42, b); }},
        {"LogByColor(colour) 10", [&] { CLog::LogByColor(color, a, b, c, 1, 2.5, 3.5f, true, nullText, "lit", 'x'); }},
        {"NetLog 0", [&] { CLog::NetLog(); }},
        {"NetLog 3", [&] { CLog::NetLog(a, 42, b); }},
        {"ReportLog 10", [&] { CLog::ReportLog(a, b, c, 1, 2.5, 3.5f, true, nullText, "lit", 'x'); }},
        {"UILog 3", [&] { CLog::UILog(a, 42, b); }},
    };
    // Kept apart from the tagged calls because the mask does not stop these; they are dropped by
    // the switch alone.
    const Calls switched = {
        {"Warning 0", [&] { CLog::Warning(); }},
        {"Warning 3", [&] { CLog::Warning(a, 42, b); }},
        {"Warning 10", [&] { CLog::Warning(a, b, c, 1, 2.5, 3.5f, true, nullText, "lit", 'x'); }},
        {"Sys 3", [&] { CLog::Sys(a, 42, b); }},
        {"LogProcedure 10", [&] { CLog::LogProcedure(a, b, c, 1, 2.5, 3.5f, true, nullText, "lit", 'x'); }},
    };
    auto expectNoAllocation = [&](const Calls& calls, const char* how) {
        for (const auto& [name, call] : calls) {
            // The trace text allocates, so it is built before the counter starts.
            SCOPED_TRACE(std::string(how) + ": " + name);
            size_t allocations;
            {
                // The counter lives in a block of its own around the call, and its result is
                // copied out, so allocations made by the checks below are not counted.
                TestSupport::AllocationCounter counter;
                call();
                allocations = counter.count();
            }
            EXPECT_EQ(allocations, 0u);
            EXPECT_TRUE(capture_->Entries().empty());
        }
    };

    // The counter is live: a kept line allocates.
    {
        // A control for the test: if the counter missed allocations, the zero counts further down
        // would prove nothing.
        size_t kept;
        {
            TestSupport::AllocationCounter counter;
            CLog::Log(LogTAG::UI, a, 42, b);
            kept = counter.count();
        }
        EXPECT_GT(kept, 0u);
        // The kept line has to go, since each dropped call is followed by a check that the capture
        // is empty.
        capture_->Clear();
    }

    // None of the tagged calls uses Audio, so with this mask every one of them is dropped while
    // the switch is still on.
    CLog::ActiveLogTag(LogTAG::Audio);
    expectNoAllocation(tagged, "dropped by the mask");
    CLog::ActiveLogTag(LogTAG(0xFFFFFF));
    CLog::SetIsShowLog(false);
    // Switching off wrote a line of its own, which would fail the checks for an empty capture.
    capture_->Clear();
    expectNoAllocation(tagged, "dropped by the switch");
    expectNoAllocation(switched, "dropped by the switch");
}

}  // namespace
}  // namespace GameFramework

TEST(ObjectTextTest, GeneralFormatAtHighPrecision) {
    std::string out;
    // The number has 31 digits, fewer than the 40 allowed, so it is printed in full without
    // rounding or an exponent.
    GameFramework::AppendGeneral(out, 1267650600228229401496703205376.0, 40);  // 2^100, exact
    EXPECT_EQ(out, "1267650600228229401496703205376");
    // AppendGeneral adds to the end of the string, so it is emptied before each further call.
    out.clear();
    GameFramework::AppendGeneral(out, 1e98, 99);  // a long text, never buffer garbage
    EXPECT_EQ(out.size(), 98u) << out;  // 1e98 is 9.99…e97 in binary
    EXPECT_EQ(out.find_first_not_of("0123456789"), std::string::npos) << out;
    out.clear();
    // The lower border of the plain layout: exponent -4 is still written out, while -5 below
    // switches to an exponent.
    GameFramework::AppendGeneral(out, 0.0001, 7);
    EXPECT_EQ(out, "0.0001");
    out.clear();
    GameFramework::AppendGeneral(out, 0.00001, 7);
    EXPECT_EQ(out, "1E-05");
}

// The general format of logged values against the number formatter's own at every
// digit count, over values with short texts (decimals of a few digits, both
// layouts, the layout borders, midpoints) and long ones, subnormals included.
TEST(ObjectTextTest, GeneralFormatMatchesTheNumberFormatterAtEveryDigitCount) {
    // Some of these are exact ties at a low digit count, such as 2.5 at one digit and 0.125 at
    // two, where both formatters must round the same way. Others sit at a layout border, like
    // 99999.5, which rounds up to a further digit. The float 0.1 widened to double brings a long
    // run of digits, and 5e-324 is the smallest subnormal.
    std::vector<double> values = {0.0,     -0.0,   2.5,     -0.75,  1e6,      1e14,   1e15,    1e16,
                                  99999.5, 0.0001, 0.00001, 1.5e-5, 9.5,      0.1,    1.0 / 3, 5e-324,
                                  1e-310,  2.2250738585072014e-308, 1.7976931348623157e308,
                                  123456789012345.0, 1234567890123456.0, static_cast<double>(0.1f),
                                  0.125,   -2.5,   1.125};
    // The seed is fixed, so a failing value turns up again when the same build is run again.
    std::mt19937_64 rng(11);
    for (int i = 0; i < 3000; ++i) {
        const double mantissa = static_cast<double>(rng() % 100000000) * (rng() % 2 ? 1 : -1);
        // Gives values with at most 8 significant digits and powers from -20 to 19. The remainder
        // is cast to int before 20 is subtracted, because an unsigned subtraction would wrap
        // around for small draws.
        values.push_back(mantissa * std::pow(10.0, static_cast<int>(rng() % 40) - 20));
        double any;
        const uint64_t bits = rng();
        // Random bits taken as a double spread over the whole exponent range and mostly need many
        // digits. Infinities and NaN can come out as well, and the next line leaves them out.
        std::memcpy(&any, &bits, sizeof any);
        if (std::isfinite(any)) values.push_back(any);
    }
    for (double v : values) {
        // 17 significant digits are enough to tell any two doubles apart, so the range runs from
        // the coarsest rounding to full precision.
        for (int digits = 1; digits <= 17; ++digits) {
            std::string want;
            GameFramework::NumberFormat::AppendGeneral(want, v, digits);
            std::string got;
            GameFramework::AppendGeneral(got, v, digits);
            // ASSERT stops at the first mismatch instead of flooding the output, and hexfloat
            // shows the exact value, which a rounded decimal could hide.
            ASSERT_EQ(got, want) << std::hexfloat << v << " at " << digits << " digits";
        }
    }
}
