// Cost of one steady frame of the time module: TimeModule.Update with N
// count-downs (half of them with every-second handlers), N loop timers (1-second
// int steps) and N frame timers (half one-shot with a progress callback, half
// repeating every second), for N = 1, 100 and 10,000, beside the timer queue a game
// developer would write by hand: a std::priority_queue of deadlines, a vector of
// every-second handlers and vectors of loop and frame timers calling the same
// handlers (target: at most 2 times at 100 and 10,000). Both frames step the engine
// stand-in (its clock and frame times), which BM_EngineStep times alone.
//
// Before timing, both run the same frames of a scenario in which everything
// completes and must call the same handlers the same number of times (with the same
// sums of remaining seconds and progress). The "allocs_per_frame" counter is the
// heap allocations of one steady Update (none).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <queue>
#include <sstream>
#include <string>
#include <vector>

#include "bench/BenchMain.h"
#include "core/log/CLog.h"
#include "media/time/TimeModule.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "tests/support/CountingAllocator.h"

namespace {

using GameFramework::TimeModule;

constexpr float kFrame = 1.0f / 60.0f;

// What the handlers saw; the same handlers serve ours and the peer.
struct Counts {
    int64_t completions = 0, everyCalls = 0, everyRemaining = 0, loopSteps = 0, progressCalls = 0, frameCompletions = 0;
    double progressSum = 0;
    bool operator==(const Counts&) const = default;
    friend std::ostream& operator<<(std::ostream& o, const Counts& c) {
        return o << "completions " << c.completions << ", every " << c.everyCalls << " (remaining " << c.everyRemaining
                 << "), loop steps " << c.loopSteps << ", progress " << c.progressCalls << " (sum " << c.progressSum
                 << "), frame completions " << c.frameCompletions;
    }
};

struct Handlers {
    Counts counts;
    void Complete(int) { ++counts.completions; }
    void Every(int, int remaining) {
        ++counts.everyCalls;
        counts.everyRemaining += remaining;
    }
    void Step(int) { ++counts.loopSteps; }
    void Progress(float elapsed) {
        ++counts.progressCalls;
        counts.progressSum += elapsed;
    }
    void FrameDone() { ++counts.frameCompletions; }
};

// The entries of one run: count-down i lasts countDown(i) seconds, frame timer i
// (the even ones one-shot) frameDuration(i) seconds.
struct Scenario {
    int n;
    std::function<int(int)> countDown;
    std::function<float(int)> frameDuration;
};

Scenario Steady(int n) {
    return {n, [](int i) { return 10000000 + i; }, [](int) { return 1e7f; }};
}
// Everything completes within the checked frames.
Scenario Completing(int n) {
    return {n, [](int i) { return 1 + i % 4; }, [](int i) { return 0.5f + static_cast<float>(i % 3); }};
}

// A fresh engine clock at a fixed local date-time.
void ResetClock() {
    Engine::EngineLoop::ResetForTests();
    Engine::Clock::SetLocalNow({2026, 3, 14, 10, 0, 0, 0});
}

// ---- ours

struct Ours {
    TimeModule module;
    Handlers& h;
    Ours(const Scenario& s, Handlers& handlers) : h(handlers) {
        module.Init({});
        const TimeModule::CompleteHandler complete(&h, &Handlers::Complete);
        const TimeModule::EveryHandle every(&h, &Handlers::Every);
        const TimeModule::LoopCallback step(&h, &Handlers::Step);
        const TimeModule::FrameProgress progress(&h, &Handlers::Progress);
        const TimeModule::FrameAction done(&h, &Handlers::FrameDone);
        for (int i = 0; i < s.n; ++i) {
            module.SetCountDown(s.countDown(i), complete, i % 2 == 0 ? every : nullptr);
            module.AddLoopTimer(1, step, true, false);
            if (i % 2 == 0)
                module.AddVantorTimer(s.frameDuration(i), false, done, progress);
            else
                module.AddVantorEverySecondTimer(false, done);
        }
    }
    void Frame() {
        Engine::EngineLoop::Step(kFrame);
        module.Update(Engine::Time::deltaTime(), Engine::Time::unscaledDeltaTime());
    }
};

// ---- the peer: a hand-rolled timer queue

class HandRolledTimers {
public:
    explicit HandRolledTimers(const Scenario& s, Handlers& h) : h_(h) {
        const double now = Now();
        for (int i = 0; i < s.n; ++i) {
            const int id = i + 1;
            const double deadline = now + static_cast<double>(int64_t{s.countDown(i)} * 1000);
            deadlines_.push({deadline, id, [this](int who) { h_.Complete(who); }});
            if (i % 2 == 0) every_.push_back({id, deadline, [this](int who, int left) { h_.Every(who, left); }});
            loops_.push_back({1, 0, [this](int step) { h_.Step(step); }});
            if (i % 2 == 0)
                frames_.push_back({s.frameDuration(i), 0, false, [this] { h_.FrameDone(); },
                                   [this](float elapsed) { h_.Progress(elapsed); }});
            else
                frames_.push_back({1, 0, true, [this] { h_.FrameDone(); }, nullptr});
        }
    }

    void Frame() {
        Engine::EngineLoop::Step(kFrame);
        Update(Engine::Time::unscaledDeltaTime());
    }

private:
    struct Deadline {
        double at;
        int id;
        std::function<void(int)> complete;
        bool operator>(const Deadline& o) const { return at > o.at || (at == o.at && id > o.id); }
    };
    struct EveryEntry {
        int id;
        double deadline;
        std::function<void(int, int)> call;
    };
    struct Loop {
        float step, elapsed;
        std::function<void(int)> callback;
    };
    struct FrameEntry {
        float duration, elapsed;
        bool loop;
        std::function<void()> complete;
        std::function<void(float)> progress;
        bool done = false;
    };

    static double Now() {
        return static_cast<double>(Engine::Clock::LocalNowMillis() - TimeModule::FixedStartTime.UnixMillis());
    }

    void Update(float dt) {
        const double now = Now();
        while (!deadlines_.empty() && deadlines_.top().at <= now) {
            const Deadline top = deadlines_.top();
            deadlines_.pop();
            top.complete(top.id);
            std::erase_if(every_, [&](const EveryEntry& e) { return e.id == top.id; });
        }
        if (now - lastSecond_ >= 1000) {
            for (const EveryEntry& e : every_) e.call(e.id, static_cast<int>(static_cast<int64_t>(e.deadline - now) / 1000));
            lastSecond_ = now;
        }
        if (dt <= 1.0f) {
            for (Loop& l : loops_) l.elapsed += dt;
            for (Loop& l : loops_)
                if (l.elapsed >= l.step) {
                    l.elapsed = 0;
                    l.callback(static_cast<int>(l.step));
                }
            for (FrameEntry& f : frames_) {
                if (f.done) continue;
                f.elapsed += dt;
                if (f.progress) f.progress(f.elapsed);
                if (f.elapsed >= f.duration) {
                    f.complete();
                    if (f.loop)
                        f.elapsed -= f.duration;
                    else
                        f.done = true;
                }
            }
        }
    }

    Handlers& h_;
    std::priority_queue<Deadline, std::vector<Deadline>, std::greater<>> deadlines_;
    std::vector<EveryEntry> every_;
    std::vector<Loop> loops_;
    std::vector<FrameEntry> frames_;
    double lastSecond_ = 0;
};

// ---- the check and the runs

template <class Timers>
Counts RunFrames(const Scenario& s, int frames) {
    ResetClock();
    Handlers h;
    Timers timers(s, h);
    for (int i = 0; i < frames; ++i) timers.Frame();
    return h.counts;
}

bool SameCalls(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    // 400 frames (6.7 s): every count-down and one-shot frame timer completes.
    const Counts ours = RunFrames<Ours>(Completing(n), 400);
    const Counts peer = RunFrames<HandRolledTimers>(Completing(n), 400);
    if (!BenchSupport::Same(state, "the handlers' calls over 400 frames", ours, peer)) return false;
    const Counts steadyOurs = RunFrames<Ours>(Steady(n), 200);
    const Counts steadyPeer = RunFrames<HandRolledTimers>(Steady(n), 200);
    return BenchSupport::Same(state, "the handlers' calls over 200 steady frames", steadyOurs, steadyPeer) &&
           BenchSupport::Check(state, ours.completions == n && ours.loopSteps > 0, "the check scenario ran");
}

void Quiet() {
    Engine::Debug::SetStderrSink(false);
    GameFramework::CLog::SetIsShowLog(false);
}

void BM_TimeModuleUpdate(benchmark::State& state) {
    Quiet();
    if (!SameCalls(state)) return;
    const int n = static_cast<int>(state.range(0));
    BenchSupport::Versus(state, BenchSupport::Arg("BM_HandRolledTimers", state), n >= 100 ? 2.0 : 0);
    ResetClock();
    Handlers h;
    Ours ours(Steady(n), h);
    for (int i = 0; i < 120; ++i) ours.Frame();
    for (auto _ : state) ours.Frame();
    // Allocations of steady frames (the engine's step outside the count).
    size_t allocations = 0;
    for (int i = 0; i < 600; ++i) {
        Engine::EngineLoop::Step(kFrame);
        TestSupport::AllocationCounter counter;
        ours.module.Update(Engine::Time::deltaTime(), Engine::Time::unscaledDeltaTime());
        allocations += counter.count();
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / 600.0;
    benchmark::DoNotOptimize(h.counts);
}

void BM_HandRolledTimers(benchmark::State& state) {
    Quiet();
    const int n = static_cast<int>(state.range(0));
    ResetClock();
    Handlers h;
    HandRolledTimers peer(Steady(n), h);
    for (int i = 0; i < 120; ++i) peer.Frame();
    for (auto _ : state) peer.Frame();
    benchmark::DoNotOptimize(h.counts);
}

// The engine stand-in's frame step alone, part of both runs above.
void BM_EngineStep(benchmark::State& state) {
    Quiet();
    ResetClock();
    for (auto _ : state) Engine::EngineLoop::Step(kFrame);
}

BENCHMARK(BM_TimeModuleUpdate)->Arg(1)->Arg(100)->Arg(10000);
BENCHMARK(BM_HandRolledTimers)->Arg(1)->Arg(100)->Arg(10000);
BENCHMARK(BM_EngineStep);

}  // namespace

GF_BENCHMARK_MAIN()
