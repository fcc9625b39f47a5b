// The time module's clock, its count-downs and deadlines and its every-N handlers,
// frame by frame on a pinned local clock (frames of 0.25 s unless said otherwise).
#include "media/time/TimeModule.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/registry/GameFrameEntry.h"
#include "media/time/TimeHelper.h"
#include "platform/DateTime.h"
#include "tests/media/time/TimeModuleFixture.h"
#include "tests/support/CountingAllocator.h"

namespace TimeModuleTests {
namespace {

using GameFramework::TimeHelper;
using Handler = TimeModule::CompleteHandler;
using Every = TimeModule::EveryHandle;

// Seconds from the fixed reference to a local date-time.
int64_t LocalSeconds(const Engine::LocalDateTime& t) { return TimeHelper::ToTimestampLong(t) / 1000; }

// What the handlers of a test saw: completions by id, every calls as (id, remaining).
struct Record {
    // Ids in the order of completion; a repeated id means that an entry completed twice.
    std::vector<int> completed;
    std::vector<std::pair<int, int>> every;
    Handler Complete() {
        // The handler holds a pointer to this Record, so the Record must stay in place for as long
        // as a module may still call it. Tests that make one per case drop or finish its entries
        // before the next case updates the module.
        return [this](int id) { completed.push_back(id); };
    }
    Every EveryCall() {
        return [this](int id, int remaining) { every.emplace_back(id, remaining); };
    }
    // Keeps the order of the calls, so the result reads as one entry's countdown even when several
    // entries share the list.
    std::vector<int> RemainingOf(int id) const {
        std::vector<int> out;
        for (const auto& [who, left] : every)
            if (who == id) out.push_back(left);
        return out;
    }
};

// ---- registration and the clock

TEST_F(TimeModuleTest, IsTheRegisteredTimeModuleOfPrioritySixty) {
    auto registered = GameFramework::GameFrameEntry::GetModule("GameFramework.TimeModule");
    ASSERT_NE(std::dynamic_pointer_cast<TimeModule>(registered), nullptr);
    EXPECT_EQ(registered->Priority(), 60);

    // Driven by the registry with the engine's frame times.
    bool initialised = false;
    // The callback has to run before Initialize returns, as the flag is checked right after it.
    GameFramework::GameFrameEntry::Initialize(registered, [&] { initialised = true; });
    EXPECT_TRUE(initialised);
    EXPECT_TRUE(registered->IsInitialized);
    auto time = std::static_pointer_cast<TimeModule>(registered);
    Record record;
    const int id = time->SetCountDown(1, record.Complete());
    GameFramework::GameFrameEntry::Start();
    // Four frames of 0.25 s make exactly 1 s, because 0.25 has an exact binary form; there is no
    // rounding to allow for at the boundary.
    for (int i = 0; i < 4; ++i) {
        Engine::EngineLoop::Step(0.25f);
        GameFramework::GameFrameEntry::Update(Engine::Time::deltaTime(), Engine::Time::unscaledDeltaTime());
    }
    EXPECT_EQ(record.completed, std::vector<int>{id});
}

TEST_F(TimeModuleTest, ClockReadingsCountFromTheStartTime) {
    const int64_t local = LocalSeconds(kStart);
    // GetNowTime answers in milliseconds as a double, the Long and Int readings in whole seconds,
    // hence the factor of 1000 on one side.
    EXPECT_EQ(module->GetNowTime(), local * 1000.0);
    EXPECT_EQ(module->GetNowTimeLong(), local);
    EXPECT_EQ(module->GetNowTimeInt(), local);
    Frames(6);  // 1.5 s
    EXPECT_EQ(module->GetNowTime(), local * 1000.0 + 1500);
    EXPECT_EQ(module->GetNowTimeInt(), local + 1);  // truncated
    // This reading is in milliseconds too, and counts just the 1.5 s stepped so far.
    EXPECT_EQ(module->RealtimeSinceStartup(), 1500.0);

    TimeModule::SetStartTime(2026, 3, 1);
    // From 1 March 00:00 to 14 March 10:00 is 13 days and 10 hours; the extra 1 is the 1.5 s
    // already stepped, truncated. The start time is static, so changing it shifts the readings of
    // a module that is already running.
    EXPECT_EQ(module->GetNowTimeLong(), 13 * 86400 + 10 * 3600 + 1);
    // 2026 is no leap year, so the date does not exist and is refused.
    EXPECT_THROW(TimeModule::SetStartTime(2026, 2, 29), Engine::DateTimeArgumentError);
    // Init puts the fixed start time back.
    module->Init({});
    EXPECT_EQ(TimeModule::StartTime, TimeModule::FixedStartTime);
    EXPECT_EQ(TimeModule::FixedStartTime, TimeHelper::FixedStartTime);
}

TEST_F(TimeModuleTest, ServerTimeMovesTheClockButNotTheLocalReadings) {
    // The argument is in seconds, while GetNowTime below reports the same moment in milliseconds.
    module->SetServerTime(1700000000);
    EXPECT_TRUE(TimeModule::HasServerTime);
    EXPECT_EQ(module->GetNowTime(), 1700000000000.0);
    // The two whole-second readings stay on the device clock, so they must not be compared with
    // GetNowTime once a server time is set.
    EXPECT_EQ(module->GetNowTimeInt(), LocalSeconds(kStart));
    EXPECT_EQ(module->GetNowTimeLong(), LocalSeconds(kStart));
    Frame();
    EXPECT_EQ(module->GetNowTime(), 1700000000250.0);

    // Not a number: ignored.
    module->SetServerTime(std::numeric_limits<double>::quiet_NaN());
    module->SetServerTime(std::numeric_limits<double>::infinity());
    // No frame has passed since the last reading, so an unchanged value shows that neither call
    // touched the offset.
    EXPECT_EQ(module->GetNowTime(), 1700000000250.0);
}

TEST_F(TimeModuleTest, DayBoundariesAreTheSameAllDay) {
    // The result is the midnight that ends the current day, not the one that began it. That holds
    // at exactly 00:00:00 too, where the answer is still a full day ahead.
    const int64_t nextMidnight = LocalSeconds({2026, 3, 15, 0, 0, 0, 0});
    for (const Engine::LocalDateTime& at : {Engine::LocalDateTime{2026, 3, 14, 0, 0, 0, 0}, kStart,
                                            Engine::LocalDateTime{2026, 3, 14, 23, 59, 59, 999}}) {
        SCOPED_TRACE(at.hour);
        // No frame is stepped here: the boundaries are static and follow the local clock directly.
        Engine::Clock::SetLocalNow(at);
        EXPECT_EQ(TimeModule::GetToDayZeroTime(), nextMidnight);
        EXPECT_EQ(TimeModule::GetNextDayTwoTime(), nextMidnight + 86400);
    }
    TimeModule::SetStartTime(2026, 3, 1);
    // Counted from 1 March, the midnight that ends 14 March is 14 whole days on.
    EXPECT_EQ(TimeModule::GetToDayZeroTime(), 14 * 86400);
    // The server offset does not count.
    module->SetServerTime(0);
    EXPECT_EQ(TimeModule::GetToDayZeroTime(), 14 * 86400);
}

TEST_F(TimeModuleTest, IntReadingsThatDoNotFitFailInsteadOfWrapping) {
    // The int range ends at 2038-01-19 11:14:07 local time (03:14:07 UTC in UTC+8).
    struct Case {
        Engine::LocalDateTime at;
        bool nowFits, todayFits, nextDayFits;
    };
    // The three limits are passed one after another. At noon on 18 January the coming midnight, 19
    // January 00:00, still fits, but the one after it does not. At 11:14:07.999 the current second
    // still fits, since the fraction is cut, while both midnights are already out of range.
    const Case cases[] = {
        {{2038, 1, 18, 12, 0, 0, 0}, true, true, false},
        {{2038, 1, 19, 11, 14, 7, 999}, true, false, false},
        {{2038, 1, 19, 11, 14, 8, 0}, false, false, false},
        {{2100, 6, 1, 0, 0, 0, 0}, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at.year * 10000 + c.at.month * 100 + c.at.day);
        Engine::Clock::SetLocalNow(c.at);
        // The long reading goes on working past the end of the int range, which makes it the one
        // to use for far dates.
        EXPECT_EQ(module->GetNowTimeLong(), LocalSeconds(c.at));
        if (c.nowFits)
            EXPECT_EQ(module->GetNowTimeInt(), LocalSeconds(c.at));
        else
            EXPECT_THROW(module->GetNowTimeInt(), Engine::DateTimeRangeError);
        // A value just past the range would wrap to a negative number, so the sign check tells a
        // real result from a wrapped one.
        if (c.todayFits)
            EXPECT_GT(TimeModule::GetToDayZeroTime(), 0);
        else
            EXPECT_THROW(TimeModule::GetToDayZeroTime(), Engine::DateTimeRangeError);
        if (c.nextDayFits)
            EXPECT_GT(TimeModule::GetNextDayTwoTime(), 0);
        else
            EXPECT_THROW(TimeModule::GetNextDayTwoTime(), Engine::DateTimeRangeError);
    }
}

// ---- ids

TEST_F(TimeModuleTest, IdsComeFromOneCounterForEveryKind) {
    Record r;
    // Ids start at 1, which leaves -1 free to report a refusal and lets tests use 0 for "none
    // yet".
    EXPECT_EQ(module->SetCountDown(5, r.Complete()), 1);
    EXPECT_EQ(module->SetEverySecond(r.EveryCall(), 1), 2);
    EXPECT_EQ(module->AddLoopTimer(30, nullptr, true, false), 3);
    EXPECT_EQ(module->AddVantorTimer(1, false, nullptr, nullptr, [] {}), 4);
    // Refused registrations use no id.
    EXPECT_EQ(module->SetCountDown(5, nullptr, r.EveryCall()), -1);
    EXPECT_EQ(module->SetCountDownByMillisecond(5, nullptr), -1);
    EXPECT_EQ(module->SetDeadLine(5, nullptr), -1);
    EXPECT_EQ(module->SetDeadLineMs(5, nullptr), -1);
    EXPECT_EQ(module->SetDeadLineStr("not a number", nullptr), -1);  // checked before the text
    EXPECT_EQ(module->SetEverySecond(nullptr, 1), -1);
    EXPECT_EQ(module->SetEveryMinute(nullptr, 1), -1);
    EXPECT_EQ(module->SetEveryMilliSecond(nullptr, 1), -1);
    // With a handler present the text is parsed, and it throws. The next id is still 5, so the
    // counter moves after the parse has succeeded.
    EXPECT_THROW(module->SetDeadLineStr("not a number", r.Complete()), std::invalid_argument);
    EXPECT_EQ(module->SetDeadLineMs(5, r.Complete()), 5);
    // A null handler is accepted by this kind, as by the loop timers, and uses up an id, unlike in
    // the refused calls above.
    EXPECT_EQ(module->AddVantorEveryMinuteTimer(false, nullptr), 6);
    EXPECT_EQ(module->AddLoopTimer(1.5f, false, false, true, nullptr), 7);
    EXPECT_EQ(module->SetEveryMinute(r.EveryCall(), 1), 8);
    EXPECT_EQ(module->SetEveryMilliSecond(r.EveryCall(), 1), 9);
    EXPECT_EQ(module->AddVantorEverySecondTimer(true, nullptr), 10);
    EXPECT_EQ(module->SetDeadLine(5, r.Complete()), 11);
    EXPECT_EQ(module->SetCountDownByMillisecond(5, r.Complete()), 12);
    EXPECT_EQ(module->TimerIdCounter(), 12);

    // Shutdown sets the counter back, so ids are handed out again afterwards. An id kept from
    // before it may then name a different entry, and removing it would hit the wrong one.
    module->Shutdown();
    EXPECT_FALSE(module->IsInitialized);
    EXPECT_EQ(module->TimerIdCounter(), 0);
    module->Init({});
    EXPECT_TRUE(module->IsInitialized);
    EXPECT_EQ(module->SetEverySecond(r.EveryCall(), 1), 1);
    EXPECT_EQ(module->AddLoopTimer(1, nullptr, true, false), 2);
}

// ---- count-downs and deadlines

TEST_F(TimeModuleTest, EntriesAlreadyDueCompleteOnceAtTheNextUpdate) {
    // Taken once, before the cases run, so the case that uses it has a deadline equal to the clock
    // or behind it; equality already counts as due.
    const double now = module->GetNowTime();
    struct Case {
        const char* what;
        std::function<int(TimeModule&, const Handler&)> add;
    };
    const Case cases[] = {
        {"count-down of 0 s", [](TimeModule& m, const Handler& h) { return m.SetCountDown(0, h); }},
        {"count-down of -5 s", [](TimeModule& m, const Handler& h) { return m.SetCountDown(-5, h); }},
        {"count-down of 0 ms", [](TimeModule& m, const Handler& h) { return m.SetCountDownByMillisecond(0, h); }},
        {"deadline at 0", [](TimeModule& m, const Handler& h) { return m.SetDeadLine(0, h); }},
        {"deadline now", [now](TimeModule& m, const Handler& h) { return m.SetDeadLineMs(now, h); }},
        {"deadline text in the past", [](TimeModule& m, const Handler& h) { return m.SetDeadLineStr("-1.5e3", h); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Record r;
        const int id = c.add(*module, r.Complete());
        // Registration must not call the handler itself, even for an entry that is already late;
        // the caller gets the id before the first call.
        EXPECT_TRUE(r.completed.empty());
        Frame();
        EXPECT_EQ(r.completed, std::vector<int>{id});
        Frames(3);
        EXPECT_EQ(r.completed, std::vector<int>{id});
        module->RemoveTime(id);  // already gone: nothing
    }
}

// The left-over time is truncated to whole seconds. The first update runs the pass at 0.25 s with
// 9.75 s left and reports 9; later passes follow a second apart. The tenth, at 9.25 s, reports 0
// while 0.75 s remain, so 0 does not yet mean complete.
TEST_F(TimeModuleTest, TenSecondCountDownCountsDownEverySecondAndCompletesOnce) {
    Record r;
    std::vector<int> completionFrames;
    int frame = 0;
    const int id = module->SetCountDown(
        10,
        [&](int who) {
            r.completed.push_back(who);
            // The frame variable is captured by reference and the loop below counts it up, so this
            // notes the frame in which the call happens.
            completionFrames.push_back(frame);
        },
        r.EveryCall());
    for (frame = 1; frame <= 60; ++frame) Frame();
    EXPECT_EQ(r.RemainingOf(id), (std::vector<int>{9, 8, 7, 6, 5, 4, 3, 2, 1, 0}));
    EXPECT_EQ(r.completed, std::vector<int>{id});
    EXPECT_EQ(completionFrames, std::vector<int>{40});  // 10.0 s
}

// Completion is checked once per frame, so 900 ms is not met exactly: it falls between frame 3 at
// 750 ms and frame 4 at 1000 ms and completes together with the two entries due at 1000 ms.
TEST_F(TimeModuleTest, CountDownsDueInOneFrameCompleteInThatFrame) {
    std::map<int, int> completedInFrame;
    int frame = 0;
    const Handler note = [&](int id) { completedInFrame[id] = frame; };
    const int a = module->SetCountDown(1, note);
    const int b = module->SetCountDownByMillisecond(900, note);
    const int c = module->SetDeadLineMs(module->GetNowTime() + 1000, note);
    for (frame = 1; frame <= 8; ++frame) Frame();
    EXPECT_EQ(completedInFrame, (std::map<int, int>{{a, 4}, {b, 4}, {c, 4}}));
}

TEST_F(TimeModuleTest, PresentDayDeadlinesCompleteAtTheirMoment) {
    const int64_t local = LocalSeconds(kStart);  // about 1.77e9 s: its milliseconds do not fit an int
    std::map<std::string, int> completedInFrame;
    int frame = 0;
    // The label is captured by value because the parameter is gone when note returns, long before
    // the handler runs; the map and the frame counter live in the test and are captured by
    // reference.
    const auto note = [&](std::string what) { return Handler([&, what](int) { completedInFrame[what] = frame; }); };
    // The seconds still fit an int. Multiplying them by 1000 in int arithmetic would overflow, so
    // the module has to widen them before it turns them into milliseconds.
    module->SetDeadLine(static_cast<int>(local + 2), note("int seconds"));
    module->SetDeadLineMs((local + 2) * 1000.0, note("milliseconds"));
    module->SetDeadLineStr(std::to_string(local + 2), note("text"));
    // The same moment as the runtime writes it with groups, and with an exponent.
    const std::string grouped = std::to_string(local + 2);
    std::string withGroups;
    for (size_t i = 0; i < grouped.size(); ++i) {
        // Counts the digits still to come: with ten digits, commas go before the second, fifth and
        // eighth, where 9, 6 and 3 remain.
        if (i > 0 && (grouped.size() - i) % 3 == 0) withGroups += ',';
        withGroups += grouped[i];
    }
    module->SetDeadLineStr("  " + withGroups + ".000 ", note("grouped text"));
    // Three more zeros and an exponent of -3 cancel out, so this is the same second written
    // differently.
    module->SetDeadLineStr(std::to_string(local + 2) + "000e-3", note("exponent text"));
    // 1.5 s ahead is six frames of 0.25 s; the others, 2 s ahead, take eight. A parser that
    // dropped the fraction would complete this one in frame 4.
    module->SetDeadLineStr(std::to_string(local + 1) + ".5", note("fraction text"));
    for (frame = 1; frame <= 12; ++frame) Frame();
    EXPECT_EQ(completedInFrame, (std::map<std::string, int>{{"int seconds", 8},
                                                            {"milliseconds", 8},
                                                            {"text", 8},
                                                            {"grouped text", 8},
                                                            {"exponent text", 8},
                                                            {"fraction text", 6}}));
}

TEST_F(TimeModuleTest, DeadlineTextsThatAreNoFiniteNumberStoreNothing) {
    Record r;
    // Group commas are accepted elsewhere, but not at the front. 1e400 is beyond a double by
    // itself, while 1e306 is finite as seconds and overflows when turned into milliseconds, since
    // 1e309 is past the limit of about 1.8e308.
    for (const char* text : {"", "abc", "12:00", "1.5.2", ",5", "1e", "Infinity", "-Infinity", "NaN", "1e400", "1e306"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(module->SetDeadLineStr(text, r.Complete(), r.EveryCall()), std::invalid_argument);
    }
    // The throw comes before anything is stored, so not even an id has been used.
    EXPECT_EQ(module->TimerIdCounter(), 0);
    Frames(8);
    EXPECT_TRUE(r.completed.empty());
    EXPECT_TRUE(r.every.empty());
}

TEST_F(TimeModuleTest, LongCountDownsNeitherOverflowNorWrapTheirCounts) {
    struct Case {
        const char* what;
        std::function<int(TimeModule&, Record&)> add;
        // What the every handler is told in the first frame, 0.25 s after registration, truncated
        // and held to the int range.
        int firstRemaining;
    };
    const double now = LocalSeconds(kStart) * 1000.0;
    // After 0.25 s the 30-day entry has 2591999.75 s left and reports 2591999. The millisecond
    // kind reports milliseconds, so it is 250 lower instead of 1. Deadlines further off than an
    // int can count report INT_MAX rather than a wrapped value.
    const Case cases[] = {
        // 30 days: 2.592e9 ms, beyond the int range.
        {"30-day count-down", [](TimeModule& m, Record& r) { return m.SetCountDown(30 * 86400, r.Complete(), r.EveryCall()); },
         30 * 86400 - 1},
        {"longest count-down", [](TimeModule& m, Record& r) { return m.SetCountDown(INT_MAX, r.Complete(), r.EveryCall()); },
         INT_MAX - 1},
        {"longest ms count-down",
         [](TimeModule& m, Record& r) { return m.SetCountDownByMillisecond(INT_MAX, r.Complete(), r.EveryCall()); },
         INT_MAX - 250},
        {"far deadline", [](TimeModule& m, Record& r) { return m.SetDeadLineMs(1e300, r.Complete(), r.EveryCall()); },
         INT_MAX},
        {"deadline of 1e15 s",
         [](TimeModule& m, Record& r) { return m.SetDeadLineStr("1,000,000,000,000,000", r.Complete(), r.EveryCall()); },
         INT_MAX},
        {"deadline 1e15 ms ahead",
         [now](TimeModule& m, Record& r) { return m.SetDeadLineMs(now + 1e15, r.Complete(), r.EveryCall()); }, INT_MAX},
        {"deadline that is not a number",
         [](TimeModule& m, Record& r) {
             // This overload accepts NaN, unlike the text form and the server time: the entry does
             // not complete in this frame, and its every handler is told 0.
             return m.SetDeadLineMs(std::numeric_limits<double>::quiet_NaN(), r.Complete(), r.EveryCall());
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        module->Init({});  // a fresh every-second tick: the next update runs the pass
        Record r;
        // The id is 1 in each case because Init also starts the counter afresh; the lookup of id 1
        // below depends on it.
        ASSERT_EQ(c.add(*module, r), 1);
        Frame();
        EXPECT_TRUE(r.completed.empty());
        EXPECT_EQ(r.RemainingOf(1), std::vector<int>{c.firstRemaining});
    }
}

TEST_F(TimeModuleTest, RemoveTimeForgetsTheIdEverywhere) {
    Record r;
    const int countDown = module->SetCountDown(2, r.Complete(), r.EveryCall());
    const int msCountDown = module->SetCountDownByMillisecond(2000, r.Complete(), r.EveryCall());
    const int second = module->SetEverySecond(r.EveryCall(), 1);
    const int minute = module->SetEveryMinute(r.EveryCall(), 1);
    const int ms = module->SetEveryMilliSecond(r.EveryCall(), 1);
    for (int id : {countDown, msCountDown, second, minute, ms}) module->RemoveTime(id);
    // An unknown id and the -1 of a refused registration can be passed without a check.
    module->RemoveTime(999);
    module->RemoveTime(-1);
    // 150 s, well past the 2 s count-downs and past two every-minute passes, so an entry left
    // behind in some table would show.
    Frames(300, 0.5f);
    EXPECT_TRUE(r.completed.empty());
    EXPECT_TRUE(r.every.empty());
}

// ---- every-N handlers

TEST_F(TimeModuleTest, EverySecondHandlersRunOnEveryNthSecondPass) {
    Record r;
    const int one = module->SetEverySecond(r.EveryCall(), 1);
    const int three = module->SetEverySecond(r.EveryCall(), 3);
    std::vector<int> framesOne, framesThree;
    for (int frame = 1; frame <= 16; ++frame) {
        // The size before the frame marks where its own calls begin, so that each one can be filed
        // under the frame that made it.
        const size_t before = r.every.size();
        Frame(0.5f);
        for (size_t k = before; k < r.every.size(); ++k) {
            EXPECT_EQ(r.every[k].second, 0);  // no deadline
            (r.every[k].first == one ? framesOne : framesThree).push_back(frame);
        }
    }
    // The first update after Init runs the pass at once, with the whole clock as
    // its delta: both handlers are called in it.
    EXPECT_EQ(framesOne, (std::vector<int>{1, 3, 5, 7, 9, 11, 13, 15}));
    // The interval of 3 counts seconds since this handler's last call: three seconds are six
    // frames of 0.5 s, which leads from frame 1 to 7 and 13.
    EXPECT_EQ(framesThree, (std::vector<int>{1, 7, 13}));
    (void)three;
}

TEST_F(TimeModuleTest, FirstServerTimeRunsTheEverySecondPassAtTheNextUpdate) {
    Record r;
    module->SetEverySecond(r.EveryCall(), 1);
    Frame();  // the first update after Init
    ASSERT_EQ(r.every.size(), 1u);
    // Just 0.25 s after the last pass, so no call is expected; this shows that the call after the
    // server time is not merely the next regular one.
    Frame();
    EXPECT_EQ(r.every.size(), 1u);
    // Aligned to the local reading: the clock does not jump, yet the pass runs.
    module->SetServerTime(module->GetNowTime() / 1000);
    Frame();
    EXPECT_EQ(r.every.size(), 2u);
    // Later server times do not.
    module->SetServerTime(module->GetNowTime() / 1000);
    Frame();
    EXPECT_EQ(r.every.size(), 2u);
}

TEST_F(TimeModuleTest, EveryMinuteCountsItsFirstMinuteFromRegistration) {
    Record r;
    // These 5 s pass with no every-minute handler held and must not shorten the first minute,
    // which ends 120 frames after the registration below.
    Frames(10, 0.5f);
    const int first = module->SetEveryMinute(r.EveryCall(), 1);
    std::vector<std::pair<int, int>> calls;  // (frame, id)
    int second = 0;
    for (int frame = 1; frame <= 250; ++frame) {
        // This one is called in frame 120, about 30 s after it was added. A late handler's first
        // wait can thus be much shorter than a minute.
        if (frame == 60) second = module->SetEveryMinute(r.EveryCall(), 1);  // half a minute in
        const size_t before = r.every.size();
        Frame(0.5f);
        for (size_t k = before; k < r.every.size(); ++k) {
            EXPECT_EQ(r.every[k].second, 0);
            calls.emplace_back(frame, r.every[k].first);
        }
    }
    // A handler added while another is held shares its minute.
    EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{120, first}, {120, second}, {240, first}, {240, second}}));
}

TEST_F(TimeModuleTest, EveryMillisecondPassRunsOncePerFrameThatMovesTheClock) {
    Record r;
    const int ms = module->SetEveryMilliSecond(r.EveryCall(), 1);
    const int half = module->SetEveryMilliSecond(r.EveryCall(), 500);
    Frame();  // the first update calls every handler registered before it
    EXPECT_EQ(r.every, (std::vector<std::pair<int, int>>{{ms, 0}, {half, 0}}));
    r.every.clear();
    const int countDown = module->SetCountDownByMillisecond(1000, r.Complete(), r.EveryCall());
    Frame(0);  // the clock stands: no pass
    EXPECT_TRUE(r.every.empty());
    Frames(4);
    // A frame moves the clock by 250 ms, yet the handler with interval 1 is called once for it,
    // not 250 times. The one with 500 is reached in two of the four frames.
    EXPECT_EQ(r.RemainingOf(ms), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(r.RemainingOf(half), (std::vector<int>{0, 0}));
    // Called once a frame with the milliseconds left; not in the frame it completes.
    EXPECT_EQ(r.RemainingOf(countDown), (std::vector<int>{750, 500, 250}));
    EXPECT_EQ(r.completed, std::vector<int>{countDown});
}

// The passes remember the clock at their last run. If the clock jumps back an hour and that memory
// stayed, they would be silent until the hour had been made up; instead they continue one second,
// minute or frame after the jump is noticed.
TEST_F(TimeModuleTest, ClockSetBackResumesEveryPassesOneUnitLater) {
    struct Case {
        const char* what;
        std::function<void(TimeModule&)> goBack;
    };
    const Case cases[] = {
        {"device clock set back an hour",
         [](TimeModule&) {
             Engine::LocalDateTime back = Engine::Clock::LocalNow();
             back.hour -= 1;
             Engine::Clock::SetLocalNow(back);
         }},
        {"server time an hour behind", [](TimeModule& m) { m.SetServerTime(m.GetNowTime() / 1000 - 3600); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        module->Init({});
        module->SetServerTime(module->GetNowTime() / 1000);  // the first call is behind us
        Record r;
        const int second = module->SetEverySecond(r.EveryCall(), 1);
        const int minute = module->SetEveryMinute(r.EveryCall(), 1);
        const int ms = module->SetEveryMilliSecond(r.EveryCall(), 1);
        Frames(8, 0.5f);
        // Calls made before the jump are dropped, so frame 1 below is the first one after it.
        r.every.clear();
        c.goBack(*module);
        std::map<int, std::vector<int>> framesOf;
        for (int frame = 1; frame <= 125; ++frame) {
            const size_t before = r.every.size();
            Frame(0.5f);
            for (size_t k = before; k < r.every.size(); ++k) framesOf[r.every[k].first].push_back(frame);
        }
        // The first frame after the jump takes the ticks back with the clock.
        ASSERT_EQ(framesOf[second].size(), 62u);
        EXPECT_EQ(framesOf[second].front(), 3);
        ASSERT_EQ(framesOf[ms].size(), 124u);
        EXPECT_EQ(framesOf[ms].front(), 2);
        EXPECT_EQ(framesOf[minute], std::vector<int>{121});
        // The handlers point into r, which ends with this case, so they are taken out before it
        // goes.
        module->RemoveTime(second), module->RemoveTime(minute), module->RemoveTime(ms);
    }
}

// ---- handlers that change the module while a pass runs

TEST_F(TimeModuleTest, DeadlinePassWalksWhatWasDueAtItsStart) {
    std::vector<int> calls;
    // Declared before the handlers because the first one reads and writes them by reference; the
    // second id is not known until after that handler has been registered.
    int second = 0, added = 0;
    const int first = module->SetCountDown(0, [&](int id) {
        calls.push_back(id);
        module->RemoveTime(second);                          // due in this pass: skipped
        added = module->SetCountDown(0, [&](int id2) { calls.push_back(id2); });  // seen next update
        module->RemoveTime(id);                              // itself, while it runs
    });
    second = module->SetCountDown(0, [&](int id) { calls.push_back(id); });
    Frame();
    // The removed entry is skipped although it was due when the walk began, and the new one waits
    // although it is due at once. Without that wait, a handler that keeps adding entries already
    // due would hold the pass in an endless loop.
    EXPECT_EQ(calls, std::vector<int>{first});
    Frame();
    EXPECT_EQ(calls, (std::vector<int>{first, added}));
    Frames(4);
    EXPECT_EQ(calls.size(), 2u);
}

// Unlike the deadline pass, which skips a removed entry, an every pass still calls it. Handlers
// must therefore bear one more call after RemoveTime when the removal happens during the pass.
TEST_F(TimeModuleTest, EveryPassCallsEntriesRemovedDuringItWithNothingLeft) {
    Record r;
    int victim = 0, added = 0;
    const int remover = module->SetEverySecond(
        [&](int id, int left) {
            r.every.emplace_back(id, left);
            // The id is 0 until the count-down below is registered; later passes remove it again,
            // which does nothing.
            if (victim) module->RemoveTime(victim);
            if (!added) added = module->SetEverySecond(r.EveryCall(), 1);
        },
        1);
    victim = module->SetCountDown(5, r.Complete(), r.EveryCall());
    Frame();
    // The count-down's every handler, removed by the first, is still called, with 0.
    EXPECT_EQ(r.every, (std::vector<std::pair<int, int>>{{remover, 0}, {victim, 0}}));
    r.every.clear();
    // Four frames of 0.25 s bring exactly one more every-second pass, so each handler still held
    // appears once.
    Frames(4);
    // Gone; the handler added during the pass runs from the next pass on.
    EXPECT_EQ(r.every, (std::vector<std::pair<int, int>>{{remover, 0}, {added, 0}}));
    EXPECT_TRUE(r.completed.empty());
}

TEST_F(TimeModuleTest, ThrowingCompletionIsRemovedWithThoseBeforeIt) {
    std::vector<int> calls;
    const int a = module->SetCountDown(0, [&](int id) { calls.push_back(id); });
    const int b = module->SetCountDown(0, [&](int id) {
        calls.push_back(id);
        throw std::runtime_error("completion failed");
    });
    // The every handler records the negated id, so a call to it would stand out in the list. None
    // appears: the frame that throws does not get to the every pass, and in the next one the entry
    // completes first.
    const int c = module->SetCountDown(0, [&](int id) { calls.push_back(id); }, [&](int id, int) { calls.push_back(-id); });
    EXPECT_THROW(Frame(), std::runtime_error);
    EXPECT_EQ(calls, (std::vector<int>{a, b}));
    // The module has to work again right after the throw. Nested updates are ignored, so if the
    // mark of a running update outlived the exception, this frame would do nothing and c would not
    // complete.
    Frame();
    EXPECT_EQ(calls, (std::vector<int>{a, b, c}));
    Frames(8);
    EXPECT_EQ(calls, (std::vector<int>{a, b, c}));
}

TEST_F(TimeModuleTest, HandlerErrorsReachTheCaller) {
    struct Case {
        const char* what;
        std::function<void(TimeModule&, const std::function<void()>&)> add;
    };
    // Each stored lambda copies f, because the reference passed to add ends with the call while
    // the handler runs frames later.
    const Case cases[] = {
        {"every second", [](TimeModule& m, const std::function<void()>& f) { m.SetEverySecond([f](int, int) { f(); }, 1); }},
        {"every millisecond",
         [](TimeModule& m, const std::function<void()>& f) { m.SetEveryMilliSecond([f](int, int) { f(); }, 1); }},
        {"loop step", [](TimeModule& m, const std::function<void()>& f) { m.AddLoopTimer(0, [f](int) { f(); }, true, false); }},
        {"frame progress",
         [](TimeModule& m, const std::function<void()>& f) { m.AddVantorTimer(5, false, nullptr, [f](float) { f(); }); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        module->Init({});
        c.add(*module, [] { throw std::logic_error("handler failed"); });
        // The exception must leave Update with its own type; a wrapper or a catch inside the
        // module would fail this check.
        EXPECT_THROW(Frame(), std::logic_error);
        // Clears the entry that throws, so that the frame after it can run without another error.
        module->Shutdown();
        Frame();  // the pending timers of the earlier cases start on empty tables
    }
}

TEST_F(TimeModuleTest, ShutdownFromAnyHandlerEndsTheWalkCleanly) {
    using Add = std::function<void(TimeModule&, const std::function<void()>&)>;
    struct Case {
        const char* what;
        Add add;
        // Set for the one handler that is called by a pause message rather than by Update, so the
        // loop below has to send that message.
        bool byPause = false;
    };
    const Case cases[] = {
        {"completion", [](TimeModule& m, const std::function<void()>& f) { m.SetCountDown(0, [f](int) { f(); }); }},
        {"count-down every handler",
         [](TimeModule& m, const std::function<void()>& f) { m.SetCountDown(9, [](int) {}, [f](int, int) { f(); }); }},
        {"every second", [](TimeModule& m, const std::function<void()>& f) { m.SetEverySecond([f](int, int) { f(); }, 1); }},
        {"every millisecond",
         [](TimeModule& m, const std::function<void()>& f) { m.SetEveryMilliSecond([f](int, int) { f(); }, 1); }},
        {"every minute", [](TimeModule& m, const std::function<void()>& f) { m.SetEveryMinute([f](int, int) { f(); }, 1); }},
        {"loop step", [](TimeModule& m, const std::function<void()>& f) { m.AddLoopTimer(0, [f](int) { f(); }, true, false); }},
        {"loop pause report",
         [](TimeModule& m, const std::function<void()>& f) { m.AddLoopTimer(30, true, [f](int) { f(); }, true, false); },
         true},
        {"frame progress",
         [](TimeModule& m, const std::function<void()>& f) { m.AddVantorTimer(5, false, nullptr, [f](float) { f(); }); }},
        {"frame completion",
         [](TimeModule& m, const std::function<void()>& f) { m.AddVantorTimer(0, false, [f] { f(); }, nullptr); }},
        {"frame every second",
         [](TimeModule& m, const std::function<void()>& f) { m.AddVantorEverySecondTimer(false, [f] { f(); }); }},
        {"frame every minute",
         [](TimeModule& m, const std::function<void()>& f) { m.AddVantorEveryMinuteTimer(true, [f] { f(); }); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        module->Init({});
        int shutdowns = 0, later = 0;
        // Two of each, walked in one pass: the second is not reached.
        for (int i = 0; i < 2; ++i)
            c.add(*module, [&] {
                ++shutdowns;
                // This empties the tables while a walk over them is in progress and the running
                // handler is stored in one of them. The walk must notice it and stop without going
                // on to the old entries or into the new tables.
                module->Shutdown();
                module->Init({});
                module->SetCountDown(0, [&](int) { ++later; });  // id 1 again, on the new tables
            });
        // Up to 150 s, enough for the every-minute kinds, but it ends with the frame in which the
        // shutdown happens, so the checks below see the state right after it.
        for (int frame = 0; frame < 300 && shutdowns == 0; ++frame) {
            Frame(0.5f);
            if (c.byPause) SendPause(true);
        }
        EXPECT_EQ(shutdowns, 1);
        EXPECT_TRUE(module->IsInitialized);
        // The new count-down is the one id handed out since the second Init; a higher value would
        // mean that the interrupted walk had registered more.
        EXPECT_EQ(module->TimerIdCounter(), 1);
        // The new entry is due at once, yet it must wait for the next update instead of being
        // picked up by the walk that was cut short.
        EXPECT_EQ(later, 0);
        Frames(3);
        // The old reports went with the old tables, so a further pause must not raise the number
        // of shutdowns.
        if (c.byPause) SendPause(true);
        EXPECT_EQ(later, 1);
        EXPECT_EQ(shutdowns, 1);
        module->Start();  // listening again after the shutdown
    }
}

TEST_F(TimeModuleTest, UpdateFromItsOwnHandlerDoesNothing) {
    // Takes id 1, which is why the two count-downs below are 2 and 3.
    const int loop = module->AddLoopTimer(1, nullptr, true, true);
    Frame();
    std::vector<int> calls;
    module->SetCountDown(0, [&](int id) {
        calls.push_back(id);
        // Were this nested call to run, it would walk the same due entries again from inside the
        // first one's handler and add 10 s to the loop timer.
        module->Update(10, 10);
    });
    module->SetCountDown(0, [&](int id) { calls.push_back(id); });
    Frame();
    EXPECT_EQ(calls, (std::vector<int>{2, 3}));
    EXPECT_EQ(module->GetLoopTimerValue(loop), 0);  // 0.5 s, not 10.5
}

// ---- a steady frame allocates nothing

TEST_F(TimeModuleTest, SteadyUpdateAllocatesNothing) {
    int calls = 0;
    const TimeModule::CompleteHandler complete = [&](int) { ++calls; };
    const TimeModule::EveryHandle every = [&](int, int) { ++calls; };
    // The deadlines lie an hour or more ahead and the test lasts 130 s, so no entry completes and
    // the tables keep their size while the allocations are counted.
    for (int i = 0; i < 8; ++i) {
        module->SetCountDown(3600 + i, complete, every);
        module->SetCountDownByMillisecond(3600000 + i, complete, every);
        module->SetDeadLineMs(module->GetNowTime() + 7200000, complete, every);
        module->SetEverySecond(every, 1 + i % 3);
        module->SetEveryMinute(every, 1);
        module->SetEveryMilliSecond(every, 1 + 100 * i);
        module->AddLoopTimer(1 + i % 2, [&](int) { ++calls; }, true, false);
        module->AddLoopTimer(2, true, [&](int) { ++calls; }, true, true);
        module->AddLoopTimer(0.75f, false, i % 2 == 0, true, [&](float) { ++calls; });
        module->AddVantorTimer(3600, i % 2 == 0, [&] { ++calls; }, [&](float) { ++calls; }, [&] { ++calls; });
        module->AddVantorEverySecondTimer(true, [&] { ++calls; });
        module->AddVantorEveryMinuteTimer(false, [&] { ++calls; });
    }
    // Warm-up past the first every-minute pass, then as long again.
    for (int i = 0; i < 130; ++i) Frame(0.5f);
    size_t allocations = 0;
    const int before = calls;
    for (int i = 0; i < 130; ++i) {
        Engine::EngineLoop::Step(0.5f);
        // Created after the engine step, so that just the allocations of the module's own update
        // are counted.
        TestSupport::AllocationCounter counter;
        module->Update(Engine::Time::deltaTime(), Engine::Time::unscaledDeltaTime());
        allocations += counter.count();
    }
    // An update that called nothing would also allocate nothing; at least 4160 calls show that the
    // passes had work to do.
    EXPECT_GT(calls - before, 130 * 8 * 4);  // the handlers did run
    EXPECT_EQ(allocations, 0u);
}

// ---- the messages heard

TEST_F(TimeModuleTest, OnlyBoolMessagesChangeTheFocusFlag) {
    struct Case {
        const char* what;
        std::function<void()> send;
        bool running;
    };
    // The first argument must be present and hold a bool. An int 0 and the text "false" are not
    // converted, so they leave the flag as it was.
    const Case cases[] = {
        {"no arguments", [] { GameFramework::MsgDispatcher::SendMessage("GF_GameFocus"); }, true},
        {"empty arguments",
         [] {
             ObjectArray args;
             GameFramework::MsgDispatcher::SendMessage("GF_GameFocus", &args);
         },
         true},
        {"an int", [] {
             ObjectArray args{0};
             GameFramework::MsgDispatcher::SendMessage("GF_GameFocus", &args);
         }, true},
        {"a text", [] {
             ObjectArray args{std::string("false")};
             GameFramework::MsgDispatcher::SendMessage("GF_GameFocus", &args);
         }, true},
        {"false", [] { SendFocus(false); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The flag is static and outlives each case, so it is set before every message; otherwise
        // one case could hide the result of the next.
        TimeModule::IsTimeRunning = true;
        c.send();
        EXPECT_EQ(TimeModule::IsTimeRunning, c.running);
    }
    SendFocus(true);
    EXPECT_TRUE(TimeModule::IsTimeRunning);
    // Heard from Start until Shutdown only.
    module->Shutdown();
    SendFocus(false);
    EXPECT_TRUE(TimeModule::IsTimeRunning);
    module->Start();
    // A second registration on the bus would double each report, and the count of 1 below would be
    // 2.
    module->Start();  // listens once
    int reports = 0;
    module->Init({});
    module->AddLoopTimer(30, true, [&](int) { ++reports; }, true, false);
    // A loop timer added outside an update is pending until the next one, so a frame has to pass
    // before the pause can reach it.
    Frame();
    SendPause(true);
    EXPECT_EQ(reports, 1);
}

TEST_F(TimeModuleTest, AModuleDestroyedWithoutShutdownHearsNothing) {
    auto other = std::make_shared<TimeModule>();
    other->Init({});
    other->Start();
    int reports = 0;
    other->AddLoopTimer(30, true, [&](int) { ++reports; }, true, false);
    // The fixture updates its own module only, so this one is driven by hand to get its loop timer
    // started.
    other->Update(0.25f, 0.25f);
    SendPause(true);
    EXPECT_EQ(reports, 1);
    other.reset();  // its handlers stay on the bus and call nothing
    // Had the bus kept the module alive, this pause would bring a second report; had it kept a
    // bare pointer, the call would go to a destroyed object. The handlers have to find out that
    // their module is gone.
    SendPause(true);
    SendFocus(false);
    EXPECT_EQ(reports, 1);
    EXPECT_FALSE(TimeModule::IsTimeRunning);  // the fixture's module still hears
}

}  // namespace
}  // namespace TimeModuleTests
