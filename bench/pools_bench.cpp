// The object pool beside a plain free list: spawn/unspawn cycles on pools of 16 and
// of 1,000 free objects against std::vector pop/push of the same objects (one object
// out and back, and every object out then back); and the release of 1,000 free
// objects (the default filter's selection passes) against choosing them through one
// sort by priority and last use. Every spawn and unspawn stamps the object's last
// use time from the local clock.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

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

std::unique_ptr<Pool> MakePool(int64_t n) {
    auto pool = std::make_unique<Pool>("bench", false, GameFramework::ObjectPoolDefaults::Capacity,
                                       GameFramework::ObjectPoolDefaults::ExpireTime, 0);
    for (const auto& object : MakeObjects(n)) pool->Register(object, false);
    return pool;
}

// One object out and back, the pool holding n free objects. With a fixed local
// clock (argument 1) the clock costs a lock and no system call; the app runs on the
// system clock (argument 0).
void BM_PoolOneOutAndBack(benchmark::State& state) {
    Quiet();
    if (state.range(1)) Engine::Clock::SetLocalNow(Engine::LocalDateTime{2026, 3, 1, 12, 0, 0, 0, 0});
    auto pool = MakePool(state.range(0));
    for (auto _ : state) {
        std::shared_ptr<BenchObject> object = pool->Spawn();
        pool->Unspawn(object);
    }
    Engine::Clock::UseSystemClock();
}
BENCHMARK(BM_PoolOneOutAndBack)->Args({16, 0})->Args({1000, 0})->Args({16, 1});

// One read of the local clock, as every spawn and unspawn makes: the system clock
// (argument 0) or a fixed local time (argument 1).
void BM_LocalClockRead(benchmark::State& state) {
    if (state.range(0)) Engine::Clock::SetLocalNow(Engine::LocalDateTime{2026, 3, 1, 12, 0, 0, 0, 0});
    for (auto _ : state) benchmark::DoNotOptimize(PoolClock::Now());
    Engine::Clock::UseSystemClock();
}
BENCHMARK(BM_LocalClockRead)->Arg(0)->Arg(1);

void BM_FreeListOneOutAndBack(benchmark::State& state) {
    Objects freeList = MakeObjects(state.range(0));
    for (auto _ : state) {
        std::shared_ptr<BenchObject> object = std::move(freeList.back());
        freeList.pop_back();
        benchmark::DoNotOptimize(object.get());
        freeList.push_back(std::move(object));
    }
}
BENCHMARK(BM_FreeListOneOutAndBack)->Arg(16)->Arg(1000);

// Every object out, then every object back: each spawn walks past the objects in
// use, each unspawn walks to its object.
void BM_PoolAllOutAndBack(benchmark::State& state) {
    Quiet();
    auto pool = MakePool(state.range(0));
    Objects held;
    held.reserve(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        for (int64_t i = 0; i < state.range(0); ++i) held.push_back(pool->Spawn());
        for (const auto& object : held) pool->Unspawn(object);
        held.clear();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PoolAllOutAndBack)->Arg(16)->Arg(1000);

void BM_FreeListAllOutAndBack(benchmark::State& state) {
    Objects freeList = MakeObjects(state.range(0));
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

void BM_DefaultFilterSelection(benchmark::State& state) {
    const Objects objects = MakeObjects(state.range(0));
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
        Objects candidates = objects;
        std::stable_sort(candidates.begin(), candidates.end(), [](const auto& a, const auto& b) {
            if (a->Priority() != b->Priority()) return a->Priority() < b->Priority();
            return a->LastUseTime() < b->LastUseTime();
        });
        benchmark::DoNotOptimize(candidates.data());
    }
}
BENCHMARK(BM_SortByPriorityAndLastUse)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
