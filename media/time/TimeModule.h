#pragma once
// The time module (priority 60): one clock for the whole framework and one place
// for timed callbacks. Main thread only.
//
// The clock counts milliseconds from StartTime to the device's local date-time
// (both wall-clock values, no time zone), plus ServerTimeOffset once SetServerTime
// has aligned it with a server. With the default start time (1970-01-01 08:00) the
// local reading is Unix time on a device whose local time is UTC+8.
//
// Entries, all under ids from one counter (1 after Init, one more per entry; a
// refused registration returns -1 and uses no id):
//  - count-downs and deadlines: a completion handler called once the clock reaches
//    the deadline, with an optional every handler called on every every-second (or,
//    for millisecond count-downs, every-millisecond) pass with the units left;
//  - every-N handlers, called every n seconds, minutes or milliseconds;
//  - loop timers (LoopTimer) and frame timers (FrameTimer), which advance by frame
//    time, stand still while the app has no focus, and are added and removed at
//    the next Update.
//
// One Update runs, in order: the deadline pass, the every-second, every-millisecond
// and every-minute passes (all on one clock reading), the loop-timer pass and the
// frame-timer pass. Each pass walks what it took at its start: handlers may add and
// remove entries of any kind (additions are first seen at the next Update; a
// count-down removed by an earlier handler of the same deadline pass is skipped; an
// every-N entry removed during its pass is still called in it, with 0 left; loop and
// frame timers are only queued for addition and removal, so their tables stay as
// they are while walked), and may shut the module down or initialise it again,
// which ends the Update at once (what remained of it belonged to the entries just
// dropped; the dropped tables are freed once the walk is over). An Update called
// from one of the module's own handlers does nothing. Handler errors are not
// caught; a completion handler that throws is removed, with those completed before
// it in the same pass, before the error leaves Update, so that no completion runs
// twice.
//
// A steady Update allocates nothing: the passes reuse buffers kept by the module,
// and due deadlines come off a heap, so that a frame costs little for count-downs
// that are not due.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "core/events/IdTable.h"
#include "core/registry/GameFrameModule.h"
#include "core/registry/ModulePriority.h"
#include "media/time/FrameTimer.h"
#include "media/time/LoopTimer.h"
#include "media/time/TimeHelper.h"
#include "platform/DateTime.h"
#include "platform/Delegate.h"

namespace GameFramework {

// One every-N handler: called each time maxTime units (seconds, minutes or
// milliseconds, by the table that holds it) have accumulated.
class EveryTimer {
public:
    // (entry id, units left until the entry's deadline; 0 without a deadline)
    using Handle = Engine::Delegate<void(int, int)>;

    Handle handle;
    int maxTime = 1;
    float curTime = 0;

    // Adds delta; once maxTime is reached, starts counting again from 0 (the excess
    // dropped) and calls the handle with the id and the units left.
    void Call(int id, int remaining, float delta);
};

class TimeModule final : public GameFrameModule, public std::enable_shared_from_this<TimeModule> {
public:
    // (entry id)
    using CompleteHandler = Engine::Delegate<void(int)>;
    using EveryHandle = EveryTimer::Handle;
    using LoopCallback = LoopTimer::IntCallback;
    using LoopCallbackFloat = LoopTimer::FloatCallback;
    using FrameAction = FrameTimer::Action;
    using FrameProgress = FrameTimer::Progress;

    // 1970-01-01 08:00:00, the reference of TimeHelper's timestamps; never changes.
    static constexpr Engine::DateTime FixedStartTime = TimeHelper::FixedStartTime;
    // The reference of every clock reading; FixedStartTime again at every Init.
    static inline Engine::DateTime StartTime = FixedStartTime;
    // Milliseconds added to the local reading by GetNowTime and the per-frame clock.
    static inline double ServerTimeOffset = 0;
    // False until the first SetServerTime.
    static inline bool HasServerTime = false;
    // The last app-focus state ("GF_GameFocus"); loop and frame timers stand still
    // while it is false.
    static inline bool& IsTimeRunning = TimeRunning::IsTimeRunning;

    TimeModule();
    ~TimeModule() override;

    int Priority() const override { return ModulePriority::TimeModule; }
    // StartTime back to FixedStartTime, every table emptied, the id counter and the
    // second and minute ticks back to 0; completes at once. The millisecond tick and
    // the pending loop and frame timers stay.
    void Init(const ObjectArray& args) override;
    // Listens to "GF_NewGamePause" and "GF_GameFocus" (once, however often called).
    void Start() override;
    void Update(float elapseSeconds, float realElapseSeconds) override;
    // Stops listening, empties every table and the loop-timer removal queue, puts the
    // id counter and the second and minute ticks back to 0. Loop and frame timers
    // still pending stay pending.
    void Shutdown() override;

    // ---- the clock
    // Milliseconds from StartTime to the local date-time now, plus ServerTimeOffset.
    double GetNowTime() const;
    // Whole seconds from StartTime to the local date-time now (no server offset),
    // truncated toward zero; GetNowTimeInt throws Engine::DateTimeRangeError when
    // they do not fit an int.
    int64_t GetNowTimeLong() const;
    int GetNowTimeInt() const;
    // The engine's real time since start-up read by the last Update, in milliseconds.
    double RealtimeSinceStartup() const { return realtime_ * 1000.0; }
    // Aligns the clock with a server time in seconds on the clock's own scale; the
    // first call also makes the next Update run the every-second pass at once. A
    // value that is not a finite number is ignored with a warning.
    void SetServerTime(double serverSeconds);
    // StartTime becomes midnight of that date (Engine::DateTimeArgumentError for a
    // date that does not exist).
    static void SetStartTime(int year, int month, int day);
    // Whole seconds from StartTime to the next local midnight, and to the one after
    // it (no server offset); Engine::DateTimeRangeError when they do not fit an int.
    static int GetToDayZeroTime();
    static int GetNextDayTwoTime();

    // ---- count-downs and deadlines: the new id, or -1 for a null completion
    // handler. The every handler is optional.
    // Completes seconds * 1000 ms after GetNowTime() (64-bit: any int is fine);
    // the every handler is called every second with the whole seconds left.
    int SetCountDown(int seconds, const CompleteHandler& complete, const EveryHandle& every = nullptr);
    // Completes that many ms after GetNowTime(); the every handler is called on every
    // every-millisecond pass (once a frame) with the milliseconds left.
    int SetCountDownByMillisecond(int milliseconds, const CompleteHandler& complete,
                                  const EveryHandle& every = nullptr);
    // Completes when the clock reaches seconds * 1000 (present-day second counts are
    // fine); the every handler as for SetCountDown.
    int SetDeadLine(int seconds, const CompleteHandler& complete, const EveryHandle& every = nullptr);
    // SetDeadLine with the seconds as a decimal text (NumberParse::ParseDouble: white
    // space, sign, "," groups, fraction, exponent). A text that is not a number, or
    // whose value in milliseconds is not finite, throws std::invalid_argument; then
    // nothing is stored and no id is used. The null-handler check comes first.
    int SetDeadLineStr(std::string_view seconds, const CompleteHandler& complete, const EveryHandle& every = nullptr);
    // Completes when the clock reaches the milliseconds (a value that is not a number
    // never does); the every handler as for SetCountDown.
    int SetDeadLineMs(double milliseconds, const CompleteHandler& complete, const EveryHandle& every = nullptr);
    // Forgets the id in every clock-driven table; an unknown id changes nothing.
    void RemoveTime(int id);

    // ---- every-N handlers (no deadline: 0 left): the new id, or -1 for a null
    // handler; removed with RemoveTime.
    int SetEverySecond(const EveryHandle& every, int n);
    // The first minute counts from this call when no every-minute handler is held.
    int SetEveryMinute(const EveryHandle& every, int n);
    int SetEveryMilliSecond(const EveryHandle& every, int n);

    // ---- loop timers. Each Add takes the next id, queues the timer (running, or
    // paused when start is false; a null callback is fine), writes
    // "当前循环计时器个数：" with the number of active loop timers, and returns the id.
    // The timer becomes active at the next Update.
    // An int-step timer without pause report.
    int AddLoopTimer(int stepSeconds, const LoopCallback& callback, bool start, bool useTimeScale);
    int AddLoopTimer(int stepSeconds, bool useGamePause, const LoopCallback& callback, bool start, bool useTimeScale);
    // A float-step timer.
    int AddLoopTimer(float stepSeconds, bool useGamePause, bool useTimeScale, bool start,
                     const LoopCallbackFloat& callback);
    // Removes the timer at the next Update; an active one first reports its elapsed
    // time (truncated) to the callback, when given. A timer still pending is dropped
    // at once (no callback); an unknown id is warned about at the next Update.
    void RemoveLoopTimer(int id, const LoopCallback& callback = nullptr);
    // The next four act on an active timer only; otherwise they write a warning (and
    // GetLoopTimerValue returns 0). A pending timer is not active yet.
    // Pauses it and reports its elapsed time (truncated) to the callback, when given.
    void PauseLoopTimer(int id, const LoopCallback& callback = nullptr);
    void PlayLoopTimer(int id);
    // Elapsed time back to 0, and the total too when asked.
    void ResetLoopTimer(int id, bool total);
    // The total time, truncated.
    int GetLoopTimerValue(int id);

    // ---- frame timers, active from the next Update.
    // A one-shot timer of that duration with its completion and progress actions; with
    // an every-second action also a repeating 1-second timer under the same id.
    int AddVantorTimer(float durationSeconds, bool useTimeScale, const FrameAction& complete,
                       const FrameProgress& progress = nullptr, const FrameAction& everySecond = nullptr);
    // Repeating timers of 1 and of 60 seconds.
    int AddVantorEverySecondTimer(bool useTimeScale, const FrameAction& action);
    int AddVantorEveryMinuteTimer(bool useTimeScale, const FrameAction& action);
    // Removes every frame timer of the id (a main timer with its companion) at the
    // next Update; timers of the id still pending are dropped at once.
    void RemoveVantorTimer(int id);

    // ---- state, as the passes see it
    int TimerIdCounter() const { return timerIdCounter_; }
    double LastSecondTick() const { return lastSecondTick_; }
    double LastMillisecondTick() const { return lastMillisecondTick_; }
    double LastMinuteTick() const { return lastMinuteTick_; }
    size_t ActiveLoopTimerCount() const { return tables_.loopTimers.Size(); }
    size_t ActiveCountDownCount() const { return tables_.countDowns.Size(); }

    // The static state back to its start values (tests).
    static void ResetStaticsForTests();

private:
    struct CountDown {
        CompleteHandler handler;
        double deadline = 0;
    };
    // A deadline in the min-heap that the deadline pass pops; entries whose id has
    // been removed are dropped when popped or when the heap is compacted.
    struct DeadlineEntry {
        double deadline;
        int id;
    };
    using EveryTable = IdTable<std::shared_ptr<EveryTimer>>;

    // Everything Init makes anew and Shutdown empties.
    struct Tables {
        // The completion handler and the deadline of each count-down and deadline.
        IdTable<CountDown> countDowns;
        std::vector<DeadlineEntry> deadlineHeap;
        EveryTable everySecond, everyMinute, everyMillisecond;
        IdTable<LoopTimer> loopTimers;
        IdTable<FrameTimer> frameOnce, frameEverySecond, frameEveryMinute;
        void Clear();
    };

    // A buffer the module keeps for one pass (Update never runs inside itself, so a
    // pass has its buffer to itself); emptied, its capacity kept, when the pass
    // ends, also by an error.
    template <class T>
    class Scratch {
    public:
        explicit Scratch(std::vector<T>& items) : items_(items) {}
        ~Scratch() { items_.clear(); }
        Scratch(const Scratch&) = delete;
        Scratch& operator=(const Scratch&) = delete;
        std::vector<T>& Items() { return items_; }

    private:
        std::vector<T>& items_;
    };
    using EverySnapshot = std::vector<std::pair<int, std::shared_ptr<EveryTimer>>>;
    // Counts the walks that call handlers; tables replaced meanwhile (Init or
    // Shutdown from a handler) are kept until the outermost walk ends, so that
    // nothing a walk holds is freed under it.
    class WalkScope {
    public:
        explicit WalkScope(TimeModule& module);
        ~WalkScope();
        WalkScope(const WalkScope&) = delete;
        WalkScope& operator=(const WalkScope&) = delete;

    private:
        TimeModule& module_;
    };

    int NextId() { return ++timerIdCounter_; }
    // Gives the timer the next id and its switches, queues it and writes the count line.
    int QueueLoopTimer(LoopTimer&& timer, bool useGamePause, bool start, bool useTimeScale);
    int AddCountDown(double deadline, const CompleteHandler& complete, const EveryHandle& every, EveryTable& table);
    int AddEvery(EveryTable& table, const EveryHandle& every, int n);
    void PushDeadline(double deadline, int id);
    void CompactDeadlines();
    // Init and Shutdown: empty tables, the old ones kept while a walk runs.
    void ReplaceTables();
    bool Current(uint64_t generation) const { return generation == generation_; }

    void DeadlinePass(double now);
    // One every-N pass over the table; remaining units are the milliseconds left
    // divided by unitMillis.
    void EveryPass(EveryTable& table, EverySnapshot& snapshot, double now, int64_t unitMillis, float delta);
    void LoopTimerPass(float elapseSeconds, float realElapseSeconds);
    void FrameTimerPass();
    // Advances every timer of the table; one-shot timers that complete go to the
    // removal list.
    void AdvanceFrameTimers(IdTable<FrameTimer>& table, bool noteCompleted);

    void OnNewGamePause(ObjectArray* args);
    void OnGameFocus(ObjectArray* args);
    void StopListening();

    // The handlers of "GF_NewGamePause" and "GF_GameFocus", and the token they reach
    // the module through.
    std::shared_ptr<TimeModule*> alive_;
    Engine::Delegate<void(ObjectArray*)> pauseHandler_, focusHandler_;

    Tables tables_;
    // Tables replaced during a walk, freed when the outermost walk ends.
    std::vector<Tables> retired_;
    int walkDepth_ = 0;
    // Changes at every Init and Shutdown: a walk that sees it change stops.
    uint64_t generation_ = 0;
    bool listening_ = false;

    int timerIdCounter_ = 0;
    double lastSecondTick_ = 0;
    double lastMillisecondTick_ = 0;
    double lastMinuteTick_ = 0;
    double realtime_ = 0;

    // Loop timers: pending additions and the ids to remove at the next Update.
    std::vector<LoopTimer> loopPending_;
    std::vector<int> loopRemovals_;
    // Frame timers: pending additions (one-shot, every-second, every-minute), the ids
    // queued for removal and the ids to remove at the next pass.
    std::vector<FrameTimer> frameOncePending_, frameEverySecondPending_, frameEveryMinutePending_;
    std::vector<int> frameRemovalQueue_, frameRemovalList_;

    // The buffers of the passes.
    std::vector<int> due_;
    EverySnapshot everySecondSnapshot_, everyMillisecondSnapshot_, everyMinuteSnapshot_;
};

}  // namespace GameFramework
