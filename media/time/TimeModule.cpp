#include "media/time/TimeModule.h"

#include <algorithm>
#include <any>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "core/base/NumberParse.h"
#include "core/events/GlobalEventType.h"
#include "core/events/MsgDispatcher.h"
#include "core/log/CLog.h"
#include "core/util/UtilityText.h"
#include "media/time/TimeTruncation.h"
#include "platform/Time.h"

namespace GameFramework {

namespace {

FrameTimer MakeFrameTimer(int id, float duration, bool isLoop, bool useTimeScale, const FrameTimer::Action& complete,
                          const FrameTimer::Progress& progress) {
    FrameTimer timer;
    timer.id = id;
    timer.duration = duration;
    timer.isLoop = isLoop;
    timer.useTimeScale = useTimeScale;
    timer.SetActions(complete, progress);
    return timer;
}

int ToIntOrThrow(int64_t value) {
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        throw Engine::DateTimeRangeError("Value was either too large or too small for an Int32.");
    return static_cast<int>(value);
}

// Milliseconds from StartTime to the local date-time now.
int64_t LocalMillisSinceStart() { return Engine::Clock::LocalNowMillis() - TimeModule::StartTime.UnixMillis(); }

// Whole seconds from StartTime to midnight `days` days after today's.
int SecondsToMidnight(int days) {
    const Engine::DateTime midnight = Engine::DateTime::Now().Date().AddMillis(days * Engine::DateTime::kMillisPerDay);
    return ToIntOrThrow(midnight.MillisSince(TimeModule::StartTime) / 1000);
}

// Units left from now to the deadline, truncated, in 64 bits and clamped to an int.
int Remaining(double deadline, double now, int64_t unitMillis) {
    return TimeTruncation::ClampToInt(TimeTruncation::ToInt64(deadline - now) / unitMillis);
}

// The message's first argument when it is a bool.
const bool* FirstFlag(const ObjectArray* args) {
    if (!args || args->empty()) return nullptr;
    return std::any_cast<bool>(&(*args)[0]);
}

// The min-heap order of the deadline heap: the earliest deadline on top, then the
// lowest id.
bool LaterDeadline(const auto& a, const auto& b) { return a.deadline > b.deadline || (a.deadline == b.deadline && a.id > b.id); }

void WarnMissing(const char* what, int id) {
    if (!CLog::IsShowLog()) return;
    CLog::Warning(Utility::Text::Format(std::string(what) + "，未找到对应ID[{0}]的数据类", id));
}

}  // namespace

// ---- EveryTimer

void EveryTimer::Call(int id, int remaining, float delta) {
    curTime += delta;
    if (curTime >= static_cast<float>(maxTime)) {
        // Counting starts again before the handler runs, so a handler that throws is
        // not called again for the same units.
        curTime = 0;
        handle(id, remaining);
    }
}

// ---- tables and walks

void TimeModule::Tables::Clear() {
    countDowns.Clear();
    deadlineHeap.clear();
    everySecond.Clear();
    everyMinute.Clear();
    everyMillisecond.Clear();
    loopTimers.Clear();
    frameOnce.Clear();
    frameEverySecond.Clear();
    frameEveryMinute.Clear();
}

TimeModule::WalkScope::WalkScope(TimeModule& module) : module_(module) { ++module_.walkDepth_; }

TimeModule::WalkScope::~WalkScope() {
    if (--module_.walkDepth_ == 0 && !module_.retired_.empty()) module_.retired_.clear();
}

void TimeModule::ReplaceTables() {
    ++generation_;
    if (walkDepth_ > 0) {
        // A walk may still hold pointers into these tables, and a handler running now
        // may live in them: keep them until the outermost walk ends.
        retired_.push_back(std::move(tables_));
        tables_ = Tables{};
    } else {
        tables_.Clear();
    }
}

// ---- lifecycle

TimeModule::TimeModule() : alive_(std::make_shared<TimeModule*>(this)) {
    // The handlers reach the module through a token that dies with it, so that a
    // handler left on the event bus (a module destroyed without Shutdown, at exit
    // after the bus itself) calls nothing; the destructor leaves the bus alone.
    const std::weak_ptr<TimeModule*> alive = alive_;
    pauseHandler_ = MsgDispatcher::EventHandler([alive](ObjectArray* args) {
        if (const auto module = alive.lock()) (*module)->OnNewGamePause(args);
    });
    focusHandler_ = MsgDispatcher::EventHandler([alive](ObjectArray* args) {
        if (const auto module = alive.lock()) (*module)->OnGameFocus(args);
    });
}

TimeModule::~TimeModule() = default;

void TimeModule::Init(const ObjectArray&) {
    StartTime = FixedStartTime;
    ReplaceTables();
    timerIdCounter_ = 0;
    lastSecondTick_ = 0;
    lastMinuteTick_ = 0;
    CompleteInit();
}

void TimeModule::Start() {
    if (listening_) return;
    listening_ = true;
    MsgDispatcher::AddEventListener(GlobalEventType::NewGamePause, pauseHandler_);
    MsgDispatcher::AddEventListener(GlobalEventType::GameFocus, focusHandler_);
}

void TimeModule::StopListening() {
    if (!listening_) return;
    listening_ = false;
    MsgDispatcher::RemoveEventListener(GlobalEventType::NewGamePause, pauseHandler_);
    MsgDispatcher::RemoveEventListener(GlobalEventType::GameFocus, focusHandler_);
}

void TimeModule::Shutdown() {
    StopListening();
    ReplaceTables();
    loopRemovals_.clear();
    timerIdCounter_ = 0;
    lastSecondTick_ = 0;
    lastMinuteTick_ = 0;
    IsInitialized = false;
}

void TimeModule::ResetStaticsForTests() {
    StartTime = FixedStartTime;
    ServerTimeOffset = 0;
    HasServerTime = false;
    IsTimeRunning = true;
}

// ---- the clock

double TimeModule::GetNowTime() const { return static_cast<double>(LocalMillisSinceStart()) + ServerTimeOffset; }

int64_t TimeModule::GetNowTimeLong() const { return LocalMillisSinceStart() / 1000; }

int TimeModule::GetNowTimeInt() const { return ToIntOrThrow(GetNowTimeLong()); }

void TimeModule::SetServerTime(double serverSeconds) {
    if (!std::isfinite(serverSeconds)) {
        CLog::Warning("SetServerTime: the server time is not a finite number, ignored");
        return;
    }
    if (!HasServerTime) {
        lastSecondTick_ = 0;
        HasServerTime = true;
    }
    ServerTimeOffset = serverSeconds * 1000.0 - static_cast<double>(LocalMillisSinceStart());
}

void TimeModule::SetStartTime(int year, int month, int day) { StartTime = Engine::DateTime(year, month, day); }

int TimeModule::GetToDayZeroTime() { return SecondsToMidnight(1); }

int TimeModule::GetNextDayTwoTime() { return SecondsToMidnight(2); }

// ---- count-downs, deadlines and every-N handlers

void TimeModule::PushDeadline(double deadline, int id) {
    // A deadline that is not a number is never reached; +infinity keeps the heap's
    // order and never comes to the top as due.
    auto& heap = tables_.deadlineHeap;
    heap.push_back(DeadlineEntry{std::isnan(deadline) ? std::numeric_limits<double>::infinity() : deadline, id});
    std::push_heap(heap.begin(), heap.end(), [](const DeadlineEntry& a, const DeadlineEntry& b) { return LaterDeadline(a, b); });
}

void TimeModule::CompactDeadlines() {
    // Entries of removed ids stay in the heap until popped; when they outnumber the
    // live ones, drop them all (amortised over the removals that made them).
    auto& heap = tables_.deadlineHeap;
    const IdTable<CountDown>& live = tables_.countDowns;
    if (heap.size() <= 2 * live.Size() + 64) return;
    heap.erase(std::remove_if(heap.begin(), heap.end(), [&](const DeadlineEntry& e) { return !live.Contains(e.id); }),
               heap.end());
    std::make_heap(heap.begin(), heap.end(), [](const DeadlineEntry& a, const DeadlineEntry& b) { return LaterDeadline(a, b); });
}

int TimeModule::AddCountDown(double deadline, const CompleteHandler& complete, const EveryHandle& every,
                             EveryTable& table) {
    const int id = NextId();
    tables_.countDowns.Insert(id, CountDown{complete, deadline});
    PushDeadline(deadline, id);
    if (every) table.Insert(id, std::make_shared<EveryTimer>(EveryTimer{every, 1, 0}));
    return id;
}

int TimeModule::SetCountDown(int seconds, const CompleteHandler& complete, const EveryHandle& every) {
    if (!complete) return -1;
    return AddCountDown(GetNowTime() + static_cast<double>(int64_t{seconds} * 1000), complete, every,
                        tables_.everySecond);
}

int TimeModule::SetCountDownByMillisecond(int milliseconds, const CompleteHandler& complete, const EveryHandle& every) {
    if (!complete) return -1;
    return AddCountDown(GetNowTime() + milliseconds, complete, every, tables_.everyMillisecond);
}

int TimeModule::SetDeadLine(int seconds, const CompleteHandler& complete, const EveryHandle& every) {
    return SetDeadLineMs(seconds * 1000.0, complete, every);
}

int TimeModule::SetDeadLineStr(std::string_view seconds, const CompleteHandler& complete, const EveryHandle& every) {
    if (!complete) return -1;
    const double milliseconds = NumberParse::ParseDouble(seconds) * 1000.0;
    // Too large a value would be a deadline never met.
    if (!std::isfinite(milliseconds))
        throw std::invalid_argument("The deadline is not a finite number of seconds.");
    return SetDeadLineMs(milliseconds, complete, every);
}

int TimeModule::SetDeadLineMs(double milliseconds, const CompleteHandler& complete, const EveryHandle& every) {
    if (!complete) return -1;
    return AddCountDown(milliseconds, complete, every, tables_.everySecond);
}

void TimeModule::RemoveTime(int id) {
    if (tables_.countDowns.Erase(id)) CompactDeadlines();
    tables_.everySecond.Erase(id);
    tables_.everyMinute.Erase(id);
    tables_.everyMillisecond.Erase(id);
}

int TimeModule::AddEvery(EveryTable& table, const EveryHandle& every, int n) {
    if (!every) return -1;
    const int id = NextId();
    table.Insert(id, std::make_shared<EveryTimer>(EveryTimer{every, n, 0}));
    return id;
}

int TimeModule::SetEverySecond(const EveryHandle& every, int n) { return AddEvery(tables_.everySecond, every, n); }

int TimeModule::SetEveryMinute(const EveryHandle& every, int n) {
    if (!every) return -1;
    if (tables_.everyMinute.Empty()) lastMinuteTick_ = GetNowTime();
    return AddEvery(tables_.everyMinute, every, n);
}

int TimeModule::SetEveryMilliSecond(const EveryHandle& every, int n) {
    return AddEvery(tables_.everyMillisecond, every, n);
}

// ---- loop timers

int TimeModule::AddLoopTimer(int stepSeconds, const LoopCallback& callback, bool start, bool useTimeScale) {
    return AddLoopTimer(stepSeconds, false, callback, start, useTimeScale);
}

int TimeModule::AddLoopTimer(int stepSeconds, bool useGamePause, const LoopCallback& callback, bool start,
                             bool useTimeScale) {
    LoopTimer timer;
    timer.LoopSteepTime = stepSeconds;
    timer.IsFloatStep = false;
    timer.SetCallbacks(callback, nullptr);
    return QueueLoopTimer(std::move(timer), useGamePause, start, useTimeScale);
}

int TimeModule::AddLoopTimer(float stepSeconds, bool useGamePause, bool useTimeScale, bool start,
                             const LoopCallbackFloat& callback) {
    LoopTimer timer;
    timer.LoopSteepTimeFloat = stepSeconds;
    timer.IsFloatStep = true;
    timer.SetCallbacks(nullptr, callback);
    return QueueLoopTimer(std::move(timer), useGamePause, start, useTimeScale);
}

int TimeModule::QueueLoopTimer(LoopTimer&& timer, bool useGamePause, bool start, bool useTimeScale) {
    timer.id = NextId();
    timer.UseGamePause = useGamePause;
    timer.UseTimeScale = useTimeScale;
    timer.IsPause = !start;
    loopPending_.push_back(std::move(timer));
    if (CLog::Passes(LogTAG::GameTAG1)) CLog::Log("当前循环计时器个数：" + std::to_string(tables_.loopTimers.Size()));
    return loopPending_.back().id;
}

void TimeModule::RemoveLoopTimer(int id, const LoopCallback& callback) {
    // A timer not yet active is dropped at once: it never starts.
    const auto pending = std::find_if(loopPending_.begin(), loopPending_.end(), [id](const LoopTimer& t) { return t.id == id; });
    if (pending != loopPending_.end()) {
        loopPending_.erase(pending);
        return;
    }
    loopRemovals_.push_back(id);
    if (callback) {
        if (const LoopTimer* timer = tables_.loopTimers.Find(id)) callback(TimeTruncation::ToInt(timer->ElapsedTime));
    }
}

void TimeModule::PauseLoopTimer(int id, const LoopCallback& callback) {
    LoopTimer* timer = tables_.loopTimers.Find(id);
    if (!timer) {
        WarnMissing("PauseLoopTimer", id);
        return;
    }
    timer->Pause(true);
    if (callback) callback(TimeTruncation::ToInt(timer->ElapsedTime));
}

void TimeModule::PlayLoopTimer(int id) {
    LoopTimer* timer = tables_.loopTimers.Find(id);
    if (!timer) {
        WarnMissing("PlayLoopTimer错误", id);
        return;
    }
    timer->Pause(false);
}

void TimeModule::ResetLoopTimer(int id, bool total) {
    LoopTimer* timer = tables_.loopTimers.Find(id);
    if (!timer) {
        WarnMissing("ResetLoopTimer", id);
        return;
    }
    timer->ResetTimer(total);
}

int TimeModule::GetLoopTimerValue(int id) {
    const LoopTimer* timer = tables_.loopTimers.Find(id);
    if (!timer) {
        WarnMissing("GetLoopTimerValue", id);
        return 0;
    }
    return TimeTruncation::ToInt(timer->TotalTime);
}

// ---- frame timers

int TimeModule::AddVantorTimer(float durationSeconds, bool useTimeScale, const FrameAction& complete,
                               const FrameProgress& progress, const FrameAction& everySecond) {
    const int id = NextId();
    frameOncePending_.push_back(MakeFrameTimer(id, durationSeconds, false, useTimeScale, complete, progress));
    if (everySecond) frameEverySecondPending_.push_back(MakeFrameTimer(id, 1, true, useTimeScale, everySecond, nullptr));
    return id;
}

int TimeModule::AddVantorEverySecondTimer(bool useTimeScale, const FrameAction& action) {
    const int id = NextId();
    frameEverySecondPending_.push_back(MakeFrameTimer(id, 1, true, useTimeScale, action, nullptr));
    return id;
}

int TimeModule::AddVantorEveryMinuteTimer(bool useTimeScale, const FrameAction& action) {
    const int id = NextId();
    frameEveryMinutePending_.push_back(MakeFrameTimer(id, 60, true, useTimeScale, action, nullptr));
    return id;
}

void TimeModule::RemoveVantorTimer(int id) {
    // Timers not yet active are dropped at once: they never start.
    size_t dropped = 0;
    for (std::vector<FrameTimer>* pending : {&frameOncePending_, &frameEverySecondPending_, &frameEveryMinutePending_})
        dropped += std::erase_if(*pending, [id](const FrameTimer& t) { return t.id == id; });
    if (dropped == 0) frameRemovalQueue_.push_back(id);
}

// ---- the messages

void TimeModule::OnNewGamePause(ObjectArray* args) {
    const bool* paused = FirstFlag(args);
    if (!paused || !*paused) return;
    const std::shared_ptr<TimeModule> keep = weak_from_this().lock();
    WalkScope walk(*this);
    const uint64_t generation = generation_;
    tables_.loopTimers.ForEachWhile([&](int, LoopTimer& timer) {
        timer.GamePause();
        return Current(generation);
    });
}

void TimeModule::OnGameFocus(ObjectArray* args) {
    if (const bool* focus = FirstFlag(args)) IsTimeRunning = *focus;
}

// ---- the frame

void TimeModule::Update(float elapseSeconds, float realElapseSeconds) {
    // Called from one of this module's own handlers: the tables are being walked.
    if (walkDepth_ > 0) return;
    const std::shared_ptr<TimeModule> keep = weak_from_this().lock();
    WalkScope walk(*this);
    const uint64_t generation = generation_;

    // 1. One clock reading for the whole frame. A clock set back takes the ticks
    // with it, so that the every-N passes resume one unit later.
    realtime_ = Engine::Time::realtimeSinceStartup();
    const double now = GetNowTime();
    lastSecondTick_ = std::min(lastSecondTick_, now);
    lastMillisecondTick_ = std::min(lastMillisecondTick_, now);
    lastMinuteTick_ = std::min(lastMinuteTick_, now);

    // 2. Deadlines.
    DeadlinePass(now);
    if (!Current(generation)) return;

    // 3. Every second.
    if (!(now - lastSecondTick_ < 1000)) {
        if (!tables_.everySecond.Empty())
            EveryPass(tables_.everySecond, everySecondSnapshot_, now, 1000,
                      static_cast<float>((now - lastSecondTick_) / 1000.0));
        if (!Current(generation)) return;
        lastSecondTick_ = now;
    }

    // 4. Every millisecond.
    if (now > lastMillisecondTick_) {
        if (!tables_.everyMillisecond.Empty())
            EveryPass(tables_.everyMillisecond, everyMillisecondSnapshot_, now, 1,
                      static_cast<float>(now - lastMillisecondTick_));
        if (!Current(generation)) return;
        lastMillisecondTick_ = now;
    }

    // 5. Every minute.
    if (!(now - lastMinuteTick_ < 60000) && !tables_.everyMinute.Empty()) {
        EveryPass(tables_.everyMinute, everyMinuteSnapshot_, now, 60000,
                  static_cast<float>((now - lastMinuteTick_) / 60000.0));
        if (!Current(generation)) return;
        lastMinuteTick_ = now;
    }

    // 6. and 7.
    LoopTimerPass(elapseSeconds, realElapseSeconds);
    if (!Current(generation)) return;
    FrameTimerPass();
}

void TimeModule::DeadlinePass(double now) {
    auto& heap = tables_.deadlineHeap;
    if (heap.empty() || !(heap.front().deadline <= now)) return;
    const auto later = [](const DeadlineEntry& a, const DeadlineEntry& b) { return LaterDeadline(a, b); };
    const uint64_t generation = generation_;

    // What is due now, taken before any handler runs: entries added by a handler
    // wait for the next Update.
    Scratch<int> scratch(due_);
    std::vector<int>& due = scratch.Items();
    while (!heap.empty() && heap.front().deadline <= now) {
        std::pop_heap(heap.begin(), heap.end(), later);
        if (tables_.countDowns.Contains(heap.back().id)) due.push_back(heap.back().id);
        heap.pop_back();
    }

    // Called entries are removed after the walk (their every handlers with them).
    // When a handler throws, the entries reached so far, the thrower included, are
    // removed before the error goes on, and those not reached stay due: no
    // completion runs twice.
    size_t reached = 0;
    const auto finish = [&](bool aborted) {
        if (!Current(generation)) return;
        for (size_t k = 0; k < reached; ++k) RemoveTime(due[k]);
        if (!aborted) return;
        for (size_t k = reached; k < due.size(); ++k)
            if (const CountDown* entry = tables_.countDowns.Find(due[k])) PushDeadline(entry->deadline, due[k]);
    };
    try {
        while (reached < due.size()) {
            const int id = due[reached++];
            const CountDown* entry = tables_.countDowns.Find(id);
            // Removed by an earlier handler of this pass.
            if (!entry) continue;
            // A copy: the handler may remove its own entry while it runs.
            const CompleteHandler handler = entry->handler;
            handler(id);
            if (!Current(generation)) return;
        }
    } catch (...) {
        finish(true);
        throw;
    }
    finish(false);
}

void TimeModule::EveryPass(EveryTable& table, EverySnapshot& snapshot, double now, int64_t unitMillis, float delta) {
    const uint64_t generation = generation_;
    // Held copies: an entry removed during the pass is still called in it.
    Scratch<std::pair<int, std::shared_ptr<EveryTimer>>> scratch(snapshot);
    auto& entries = scratch.Items();
    table.ForEach([&](int id, const std::shared_ptr<EveryTimer>& timer) { entries.emplace_back(id, timer); });
    for (auto& [id, timer] : entries) {
        const CountDown* entry = tables_.countDowns.Find(id);
        const int remaining = entry ? Remaining(entry->deadline, now, unitMillis) : 0;
        timer->Call(id, remaining, delta);
        if (!Current(generation)) return;
    }
}

void TimeModule::LoopTimerPass(float elapseSeconds, float realElapseSeconds) {
    const uint64_t generation = generation_;
    IdTable<LoopTimer>& table = tables_.loopTimers;
    // 1. Removals, then 2. additions: an id removed before the Update that activates
    // it is not found (it was not pending when removed, see RemoveLoopTimer).
    for (size_t k = 0; k < loopRemovals_.size(); ++k) {
        const int id = loopRemovals_[k];
        if (LoopTimer* timer = table.Find(id)) {
            timer->Destroy();
            table.Erase(id);
        } else {
            WarnMissing("RemoveLoopTimer", id);
        }
    }
    loopRemovals_.clear();
    for (LoopTimer& timer : loopPending_) {
        // An id handed out again after Shutdown and Init: the later timer wins.
        table.Erase(timer.id);
        table.Insert(timer.id, std::move(timer));
    }
    loopPending_.clear();
    if (table.Empty()) return;

    // 3. Every timer advances, then 4. every timer checks its step. The table stays
    // as it is during the walks: handlers only queue additions and removals.
    table.ForEachWhile([&](int, LoopTimer& timer) {
        timer.AddTimes(elapseSeconds, realElapseSeconds);
        return true;
    });
    table.ForEachWhile([&](int, LoopTimer& timer) {
        timer.Check();
        return Current(generation);
    });
}

void TimeModule::AdvanceFrameTimers(IdTable<FrameTimer>& table, bool noteCompleted) {
    if (table.Empty()) return;
    const uint64_t generation = generation_;
    // The table stays as it is during the walk: handlers only queue additions and
    // removals.
    table.ForEachWhile([&](int, FrameTimer& timer) {
        timer.AddTimer();
        if (!Current(generation)) return false;
        // It leaves, with its every-second companion, at the next Update.
        if (noteCompleted && timer.isComplete) frameRemovalList_.push_back(timer.id);
        return true;
    });
}

void TimeModule::FrameTimerPass() {
    const uint64_t generation = generation_;
    // 1. and 2. Removals: the queued ids join the removal list, every id of which
    // leaves all three tables.
    for (const int id : frameRemovalQueue_)
        if (std::find(frameRemovalList_.begin(), frameRemovalList_.end(), id) == frameRemovalList_.end())
            frameRemovalList_.push_back(id);
    frameRemovalQueue_.clear();
    for (const int id : frameRemovalList_) {
        tables_.frameOnce.Erase(id);
        tables_.frameEverySecond.Erase(id);
        tables_.frameEveryMinute.Erase(id);
    }
    frameRemovalList_.clear();
    // 3. Additions (an id handed out again after Shutdown and Init: the later wins).
    const auto activate = [](std::vector<FrameTimer>& pending, IdTable<FrameTimer>& table) {
        for (FrameTimer& timer : pending) {
            table.Erase(timer.id);
            table.Insert(timer.id, std::move(timer));
        }
        pending.clear();
    };
    activate(frameOncePending_, tables_.frameOnce);
    activate(frameEverySecondPending_, tables_.frameEverySecond);
    activate(frameEveryMinutePending_, tables_.frameEveryMinute);

    // 4. to 6. The every-second timers, the one-shot timers, the every-minute timers.
    AdvanceFrameTimers(tables_.frameEverySecond, false);
    if (!Current(generation)) return;
    AdvanceFrameTimers(tables_.frameOnce, true);
    if (!Current(generation)) return;
    AdvanceFrameTimers(tables_.frameEveryMinute, false);
}

}  // namespace GameFramework
