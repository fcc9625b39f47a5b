// The runtime skeleton's per-frame paths beside well-known equivalents:
//  - MsgDispatcher::SendMessage with 1, 10, 100 listeners vs Boost.Signals2;
//  - an UpdateManager frame pass over 10, 1000, 10000 handles with 10 % of them
//    removed and replaced every frame vs a plain vector<std::function> loop with
//    the same churn that compacts its removals once a frame;
//  - GameFrameEntry::Update over the game's twelve modules.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <boost/signals2.hpp>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchMain.h"
#include "core/events/MsgDispatcher.h"
#include "core/events/UpdateManager.h"
#include "core/registry/GameFrameEntry.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/TypeRegistry.h"
#include "tests/support/TwelveModules.h"

namespace {

using GameFramework::GameFrameEntry;
using GameFramework::GameFrameModule;
using GameFramework::MsgDispatcher;
using GameFramework::ObjectArray;
using GameFramework::UpdateManager;

struct Sink {
    int64_t count = 0;
    void On(ObjectArray* args) { count += args ? static_cast<int64_t>(args->size()) : 1; }
    void Tick() { ++count; }
};

void BM_SendMessage(benchmark::State& state) {
    MsgDispatcher::ClearEvent();
    std::vector<Sink> sinks(static_cast<size_t>(state.range(0)));
    for (auto& s : sinks) MsgDispatcher::AddEventListener("GF_GameFocus", MsgDispatcher::EventHandler(&s, &Sink::On));
    ObjectArray args{true};
    for (auto _ : state) MsgDispatcher::SendMessage("GF_GameFocus", &args);
    benchmark::DoNotOptimize(sinks.front().count);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    MsgDispatcher::ClearEvent();
}
BENCHMARK(BM_SendMessage)->Arg(1)->Arg(10)->Arg(100);

void BM_Signals2(benchmark::State& state) {
    boost::signals2::signal<void(ObjectArray*)> signal;
    std::vector<Sink> sinks(static_cast<size_t>(state.range(0)));
    for (auto& s : sinks) signal.connect([&s](ObjectArray* args) { s.On(args); });
    ObjectArray args{true};
    for (auto _ : state) signal(&args);
    benchmark::DoNotOptimize(sinks.front().count);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Signals2)->Arg(1)->Arg(10)->Arg(100);

void BM_UpdateManagerPass(benchmark::State& state) {
    Engine::EngineLoop::ResetForTests();
    const size_t n = static_cast<size_t>(state.range(0));
    const size_t churn = n / 10;
    UpdateManager* um = &UpdateManager::Instance();
    std::vector<Sink> sinks(n);
    std::vector<int> ids(n);
    for (size_t i = 0; i < n; ++i) ids[i] = UpdateManager::AddHandle(UpdateManager::UpdateHandle(&sinks[i], &Sink::Tick));
    size_t next = 0;
    for (auto _ : state) {
        for (size_t k = 0; k < churn; ++k, next = (next + 7) % n) {
            UpdateManager::RemoveHandleById(ids[next]);
            ids[next] = UpdateManager::AddHandle(UpdateManager::UpdateHandle(&sinks[next], &Sink::Tick));
        }
        um->Update();
    }
    benchmark::DoNotOptimize(sinks.front().count);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    Engine::EngineLoop::ResetForTests();
}
BENCHMARK(BM_UpdateManagerPass)->Arg(10)->Arg(1000)->Arg(10000);

// The same churn written by hand the way a handler list usually is: a vector of
// std::function with their ids, removals queued by id and compacted out once at the
// start of each frame (keeping the order), then one loop over the rest.
void BM_VectorCompactedOnceAFrame(benchmark::State& state) {
    const size_t n = static_cast<size_t>(state.range(0));
    const size_t churn = n / 10;
    struct Entry {
        int id;
        std::function<void()> fn;
    };
    std::vector<Sink> sinks(n);
    std::vector<Entry> handles;
    std::vector<int> ids(n);
    int lastId = 0;
    for (size_t i = 0; i < n; ++i) {
        ids[i] = ++lastId;
        handles.push_back({ids[i], [s = &sinks[i]] { s->Tick(); }});
    }
    std::vector<int> removed;
    size_t next = 0;
    for (auto _ : state) {
        for (size_t k = 0; k < churn; ++k, next = (next + 7) % n) {
            removed.push_back(ids[next]);
            ids[next] = ++lastId;
            handles.push_back({ids[next], [s = &sinks[next]] { s->Tick(); }});
        }
        std::sort(removed.begin(), removed.end());
        std::erase_if(handles,
                      [&](const Entry& e) { return std::binary_search(removed.begin(), removed.end(), e.id); });
        removed.clear();
        for (auto& h : handles) h.fn();
    }
    benchmark::DoNotOptimize(sinks.front().count);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_VectorCompactedOnceAFrame)->Arg(10)->Arg(1000)->Arg(10000);

// The game's twelve modules with their priorities, each doing a trivial tick.
class BenchModule : public GameFrameModule {
public:
    void Init(const ObjectArray&) override {
        IsInitialized = true;
        if (InitCallback) InitCallback();
    }
    void Start() override {}
    void Update(float elapse, float) override { total += elapse; }
    void Shutdown() override { IsInitialized = false; }
    float total = 0;
};

#define BENCH_MODULE(NAME, PRIORITY)                       \
    class NAME final : public BenchModule {                \
    public:                                                \
        int Priority() const override { return PRIORITY; } \
    };
GF_TWELVE_MODULES(BENCH_MODULE)
#undef BENCH_MODULE

void BM_GameFrameEntryUpdate(benchmark::State& state) {
    GameFrameEntry::ResetForTests();
#define BENCH_REGISTER(NAME, PRIORITY) Engine::TypeRegistry::Register<NAME, GameFrameModule>("GameFramework.Bench." #NAME);
    GF_TWELVE_MODULES(BENCH_REGISTER)
#undef BENCH_REGISTER
#define BENCH_GET(NAME, PRIORITY) GameFrameEntry::GetModule<NAME>();
    GF_TWELVE_MODULES(BENCH_GET)
#undef BENCH_GET
    GameFrameEntry::Start();
    for (auto _ : state) GameFrameEntry::Update(0.016f, 0.016f);
    state.SetItemsProcessed(state.iterations() * 12);
    GameFrameEntry::ResetForTests();
}
BENCHMARK(BM_GameFrameEntryUpdate);

}  // namespace

int main(int argc, char** argv) {
    Engine::Debug::SetStderrSink(false);
    return BenchSupport::RunBenchmarks(argc, argv);
}
