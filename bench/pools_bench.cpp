// The object pool beside a plain free list of the same objects: one object out and
// back, and every object out then back, on pools of 16 and of 1,000 free objects,
// against std::vector pop/push; and the release of 1,000 free objects (the default
// filter's selection passes) against choosing them through one sort by priority and
// last use. Every spawn and unspawn stamps the object's last use time from the
// local clock, which the pool's release rules read; the clock read is measured on
// its own.
//
// Before timing, the pool and the free list are run side by side and must hand out
// the same objects in the same order; the executable exits with 1 when they do not.
// After the runs it prints the pool/free-list ratio of each pair.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "bench/BenchMain.h"
#include "core/log/CLog.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "resources/pools/ObjectPool.h"

namespace {

using GameFramework::ObjectBase;
using GameFramework::ObjectPool;
using GameFramework::PoolClock;

struct Payload {};

class BenchObject : public ObjectBase {
public:
    explicit BenchObject(int priority) : ObjectBase(std::string(), std::make_shared<Payload>(), priority) {}
    void Release() override {}
};

using Objects = std::vector<std::shared_ptr<BenchObject>>;
using Pool = ObjectPool<BenchObject>;

Objects MakeObjects(int64_t n) {
    Objects objects;
    for (int64_t i = 0; i < n; ++i) objects.push_back(std::make_shared<BenchObject>(static_cast<int>(i * 7919 % 13)));
    return objects;
}

void Quiet() {
    Engine::Debug::SetStderrSink(false);
    GameFramework::CLog::SetIsShowLog(false);
}

// The pool hands out its free objects in registration order.
std::unique_ptr<Pool> MakePool(const Objects& objects,
                               float expireTime = GameFramework::ObjectPoolDefaults::ExpireTime) {
    auto pool = std::make_unique<Pool>("bench", false, GameFramework::ObjectPoolDefaults::Capacity, expireTime, 0);
    for (const auto& object : objects) pool->Register(object, false);
    return pool;
}

// The free list pops from its back: the same objects reversed, so that it hands
// them out in the pool's order.
Objects MakeFreeList(const Objects& objects) { return Objects(objects.rbegin(), objects.rend()); }

// One object out and back, the pool holding n free objects. With a fixed local
// clock (argument 1) a clock read takes a lock and no system call; the app runs on
// the system clock (argument 0).
void BM_PoolOneOutAndBack(benchmark::State& state) {
    Quiet();
    if (state.range(1)) Engine::Clock::SetLocalNow(Engine::LocalDateTime{2026, 3, 1, 12, 0, 0, 0, 0});
    BenchSupport::Versus(state, BenchSupport::Arg("BM_FreeListOneOutAndBack", state), 3);
    const Objects objects = MakeObjects(state.range(0));
    auto pool = MakePool(objects);
    for (auto _ : state) {
        std::shared_ptr<BenchObject> object = pool->Spawn();
        pool->Unspawn(object);
    }
    Engine::Clock::UseSystemClock();
}
BENCHMARK(BM_PoolOneOutAndBack)->Args({16, 0})->Args({1000, 0})->Args({16, 1});

void BM_FreeListOneOutAndBack(benchmark::State& state) {
    Objects freeList = MakeFreeList(MakeObjects(state.range(0)));
    for (auto _ : state) {
        std::shared_ptr<BenchObject> object = std::move(freeList.back());
        freeList.pop_back();
        benchmark::DoNotOptimize(object.get());
        freeList.push_back(std::move(object));
    }
}
BENCHMARK(BM_FreeListOneOutAndBack)->Arg(16)->Arg(1000);

// One read of the local clock, as every spawn and unspawn makes: the system clock
// (argument 0) or a fixed local time (argument 1).
void BM_LocalClockRead(benchmark::State& state) {
    if (state.range(0)) Engine::Clock::SetLocalNow(Engine::LocalDateTime{2026, 3, 1, 12, 0, 0, 0, 0});
    for (auto _ : state) benchmark::DoNotOptimize(PoolClock::Now());
    Engine::Clock::UseSystemClock();
}
BENCHMARK(BM_LocalClockRead)->Arg(0)->Arg(1);

// Every object out, then every object back in the order they came out. Argument 1:
// the pool has an expire time (an hour), so every give-back also checks for
// expired objects.
void BM_PoolAllOutAndBack(benchmark::State& state) {
    Quiet();
    BenchSupport::Versus(state, BenchSupport::Arg("BM_FreeListAllOutAndBack", state), 10);
    const Objects objects = MakeObjects(state.range(0));
    auto pool = state.range(1) ? MakePool(objects, 3600) : MakePool(objects);
    Objects held;
    held.reserve(objects.size());
    for (auto _ : state) {
        for (size_t i = 0; i < objects.size(); ++i) held.push_back(pool->Spawn());
        for (const auto& object : held) pool->Unspawn(object);
        held.clear();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PoolAllOutAndBack)->Args({16, 0})->Args({1000, 0})->Args({1000, 1});

void BM_FreeListAllOutAndBack(benchmark::State& state) {
    Objects freeList = MakeFreeList(MakeObjects(state.range(0)));
    Objects held;
    held.reserve(freeList.size());
    for (auto _ : state) {
        while (!freeList.empty()) {
            held.push_back(std::move(freeList.back()));
            freeList.pop_back();
        }
        while (!held.empty()) {
            freeList.push_back(std::move(held.back()));
            held.pop_back();
        }
        benchmark::DoNotOptimize(freeList.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FreeListAllOutAndBack)->Arg(16)->Arg(1000);

// Release () of a pool of capacity 0 holding only free objects: every object goes,
// chosen one selection pass at a time.
void BM_PoolReleaseAllFree(benchmark::State& state) {
    Quiet();
    BenchSupport::Versus(state, BenchSupport::Arg("BM_SortByPriorityAndLastUse", state));
    const Objects objects = MakeObjects(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        Pool pool("bench", false, GameFramework::ObjectPoolDefaults::Capacity,
                  GameFramework::ObjectPoolDefaults::ExpireTime, 0);
        for (const auto& object : objects) pool.Register(object, false);
        state.ResumeTiming();
        pool.SetCapacity(0);
        benchmark::DoNotOptimize(pool.Count());
        state.PauseTiming();
        pool.Shutdown();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PoolReleaseAllFree)->Arg(1000)->Unit(benchmark::kMicrosecond);

Objects SortedByPriorityAndLastUse(Objects candidates) {
    std::stable_sort(candidates.begin(), candidates.end(), [](const auto& a, const auto& b) {
        if (a->Priority() != b->Priority()) return a->Priority() < b->Priority();
        return a->LastUseTime() < b->LastUseTime();
    });
    return candidates;
}

// The (priority, last use) keys in the order of a choice.
std::vector<std::pair<int, GameFramework::PoolDateTime>> Keys(const Objects& chosen) {
    std::vector<std::pair<int, GameFramework::PoolDateTime>> keys;
    for (const auto& o : chosen) keys.emplace_back(o->Priority(), o->LastUseTime());
    return keys;
}

void BM_DefaultFilterSelection(benchmark::State& state) {
    const Objects objects = MakeObjects(state.range(0));
    BenchSupport::Versus(state, BenchSupport::Arg("BM_SortByPriorityAndLastUse", state));
    {
        // Equal keys may come in another order; the keys themselves must not.
        Objects candidates = objects;
        const auto chosen = Pool::DefaultFilter(candidates, static_cast<int>(candidates.size()), PoolClock::MinValue());
        if (!BenchSupport::Check(state, Keys(chosen) == Keys(SortedByPriorityAndLastUse(objects)),
                                 "the default filter chooses in another order than the sort by priority and last use"))
            return;
    }
    for (auto _ : state) {
        Objects candidates = objects;
        auto chosen = Pool::DefaultFilter(candidates, static_cast<int>(candidates.size()), PoolClock::MinValue());
        benchmark::DoNotOptimize(chosen.data());
    }
}
BENCHMARK(BM_DefaultFilterSelection)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_SortByPriorityAndLastUse(benchmark::State& state) {
    const Objects objects = MakeObjects(state.range(0));
    for (auto _ : state) {
        Objects candidates = SortedByPriorityAndLastUse(objects);
        benchmark::DoNotOptimize(candidates.data());
    }
}
BENCHMARK(BM_SortByPriorityAndLastUse)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Runs the pool and the free list side by side as the benchmarks do and reports the
// first difference in what they hand out ("" when there is none).
std::string CompareWithFreeList(int64_t n) {
    const Objects objects = MakeObjects(n);
    auto pool = MakePool(objects, 3600);
    Objects freeList = MakeFreeList(objects);
    const std::string at = std::to_string(n) + " objects: ";
    for (int cycle = 0; cycle < 3; ++cycle) {
        auto object = pool->Spawn();
        auto peer = std::move(freeList.back());
        freeList.pop_back();
        if (object != peer || object != objects.front()) return at + "one out and back hands out another object";
        pool->Unspawn(object);
        freeList.push_back(std::move(peer));
    }
    for (int round = 0; round < 3; ++round) {
        Objects fromPool, fromPeer;
        for (int64_t i = 0; i < n; ++i) fromPool.push_back(pool->Spawn());
        if (pool->Spawn() != nullptr) return at + "the pool hands out an object in use";
        while (!freeList.empty()) {
            fromPeer.push_back(std::move(freeList.back()));
            freeList.pop_back();
        }
        if (fromPool != fromPeer || fromPool != objects) return at + "all out hands out other objects or order";
        for (const auto& object : fromPool) pool->Unspawn(object);
        while (!fromPeer.empty()) {
            freeList.push_back(std::move(fromPeer.back()));
            fromPeer.pop_back();
        }
        if (pool->CanReleaseCount() != n || pool->Count() != n || static_cast<int64_t>(freeList.size()) != n)
            return at + "not every object came back";
    }
    return std::string();
}

// The console output, then one line per pool benchmark with its ratio (CPU time)
// to the free list of the same size, and the same ratio with the pool's time less
// its clock reads (two per object out and back, at the cost the clock benchmark of
// that clock measured).
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            const double nanos = run.GetAdjustedCPUTime() * Scale(run.time_unit);
            // With repetitions the median stands for the runs.
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                nanos_[run.run_name.str()] = nanos;
                medians_.insert(run.run_name.str());
            } else if (run.run_type == Run::RT_Iteration && !medians_.count(run.run_name.str())) {
                nanos_[run.run_name.str()] = nanos;
            }
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        const struct {
            const char* pool;
            const char* peer;
            const char* clock;
            int reads;  // clock reads per iteration
        } pairs[] = {
            {"BM_PoolOneOutAndBack/16/0", "BM_FreeListOneOutAndBack/16", "BM_LocalClockRead/0", 2},
            {"BM_PoolOneOutAndBack/1000/0", "BM_FreeListOneOutAndBack/1000", "BM_LocalClockRead/0", 2},
            {"BM_PoolOneOutAndBack/16/1", "BM_FreeListOneOutAndBack/16", "BM_LocalClockRead/1", 2},
            {"BM_PoolAllOutAndBack/16/0", "BM_FreeListAllOutAndBack/16", "BM_LocalClockRead/0", 32},
            {"BM_PoolAllOutAndBack/1000/0", "BM_FreeListAllOutAndBack/1000", "BM_LocalClockRead/0", 2000},
            {"BM_PoolAllOutAndBack/1000/1", "BM_FreeListAllOutAndBack/1000", "BM_LocalClockRead/0", 2000},
        };
        for (const auto& pair : pairs) {
            const auto pool = nanos_.find(pair.pool);
            const auto peer = nanos_.find(pair.peer);
            if (pool == nanos_.end() || peer == nanos_.end() || peer->second <= 0) continue;
            std::printf("ratio %-28s / %-30s %6.1fx", pair.pool, pair.peer, pool->second / peer->second);
            const auto clock = nanos_.find(pair.clock);
            if (clock != nanos_.end())
                std::printf("   %6.1fx less its clock reads",
                            (pool->second - pair.reads * clock->second) / peer->second);
            std::printf("\n");
        }
    }

private:
    static double Scale(benchmark::TimeUnit unit) {
        switch (unit) {
            case benchmark::kSecond: return 1e9;
            case benchmark::kMillisecond: return 1e6;
            case benchmark::kMicrosecond: return 1e3;
            default: return 1;
        }
    }
    std::map<std::string, double> nanos_;  // CPU time per iteration
    std::set<std::string> medians_;
};

}  // namespace

int main(int argc, char** argv) {
    Quiet();
    for (int64_t n : {16, 1000}) {
        const std::string difference = CompareWithFreeList(n);
        if (!difference.empty()) {
            std::fprintf(stderr, "pools_bench: the pool and the free list differ, %s\n", difference.c_str());
            return 1;
        }
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return BenchSupport::Failed() ? 1 : 0;
}
