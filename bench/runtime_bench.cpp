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

// Every sink reached exactly `times` times with the one-value argument list.
bool EachCounted(const std::vector<Sink>& sinks, int64_t times) {
    for (const auto& s : sinks)
        if (s.count != times) return false;
    return true;
}

void BM_SendMessage(benchmark::State& state) {
    MsgDispatcher::ClearEvent();
    std::vector<Sink> sinks(static_cast<size_t>(state.range(0)));
    for (auto& s : sinks) MsgDispatcher::AddEventListener("GF_GameFocus", MsgDispatcher::EventHandler(&s, &Sink::On));
    ObjectArray args{true};
    {
        // The peer's answer: one send reaches each listener once with the arguments.
        boost::signals2::signal<void(ObjectArray*)> signal;
        std::vector<Sink> peer(sinks.size());
        for (auto& s : peer) signal.connect([&s](ObjectArray* a) { s.On(a); });
        signal(&args);
        MsgDispatcher::SendMessage("GF_GameFocus", &args);
        if (!BenchSupport::Check(state, EachCounted(peer, 1) && EachCounted(sinks, 1),
                                 "one send does not reach every listener once, as the signal does")) {
            MsgDispatcher::ClearEvent();
            return;
        }
    }
    BenchSupport::Versus(state, BenchSupport::Arg("BM_Signals2", state));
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

// n handles in the update manager, 10 % of them removed and added again before
// each frame pass.
struct ManagerChurn {
    explicit ManagerChurn(size_t n) : n(n), churn(n / 10), sinks(n), ids(n) {
        for (size_t i = 0; i < n; ++i) ids[i] = UpdateManager::AddHandle(UpdateManager::UpdateHandle(&sinks[i], &Sink::Tick));
    }
    void Frame() {
        for (size_t k = 0; k < churn; ++k, next = (next + 7) % n) {
            UpdateManager::RemoveHandleById(ids[next]);
            ids[next] = UpdateManager::AddHandle(UpdateManager::UpdateHandle(&sinks[next], &Sink::Tick));
        }
        um->Update();
    }
    size_t n, churn;
    UpdateManager* um = &UpdateManager::Instance();
    std::vector<Sink> sinks;
    std::vector<int> ids;
    size_t next = 0;
};

// The same churn written by hand the way a handler list usually is: a vector of
// std::function with their ids, removals queued by id and compacted out once at the
// start of each frame (keeping the order), then one loop over the rest.
struct VectorChurn {
    struct Entry {
        int id;
        std::function<void()> fn;
    };
    explicit VectorChurn(size_t n) : n(n), churn(n / 10), sinks(n), ids(n) {
        for (size_t i = 0; i < n; ++i) {
            ids[i] = ++lastId;
            handles.push_back({ids[i], [s = &sinks[i]] { s->Tick(); }});
        }
    }
    void Frame() {
        for (size_t k = 0; k < churn; ++k, next = (next + 7) % n) {
            removed.push_back(ids[next]);
            ids[next] = ++lastId;
            handles.push_back({ids[next], [s = &sinks[next]] { s->Tick(); }});
        }
        std::sort(removed.begin(), removed.end());
        std::erase_if(handles, [&](const Entry& e) { return std::binary_search(removed.begin(), removed.end(), e.id); });
        removed.clear();
        for (auto& h : handles) h.fn();
    }
    size_t n, churn;
    std::vector<Sink> sinks;
    std::vector<Entry> handles;
    std::vector<int> ids;
    std::vector<int> removed;
    int lastId = 0;
    size_t next = 0;
};

// After the same frames with the same churn, every handle has ticked as often
// under the manager as in the hand-written list.
bool SameTicks(size_t n) {
    Engine::EngineLoop::ResetForTests();
    bool same = true;
    {
        ManagerChurn ours(n);
        VectorChurn peer(n);
        for (int frame = 0; frame < 5; ++frame) {
            ours.Frame();
            peer.Frame();
        }
        for (size_t i = 0; i < n; ++i) same = same && ours.sinks[i].count == peer.sinks[i].count && peer.sinks[i].count == 5;
    }
    Engine::EngineLoop::ResetForTests();
    return same;
}

void BM_UpdateManagerPass(benchmark::State& state) {
    const size_t n = static_cast<size_t>(state.range(0));
    if (!BenchSupport::Check(state, SameTicks(n), "a handle ticked a different number of times than in the plain list"))
        return;
    BenchSupport::Versus(state, BenchSupport::Arg("BM_VectorCompactedOnceAFrame", state));
    Engine::EngineLoop::ResetForTests();
    {
        ManagerChurn ours(n);
        for (auto _ : state) ours.Frame();
        benchmark::DoNotOptimize(ours.sinks.front().count);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    Engine::EngineLoop::ResetForTests();
}
BENCHMARK(BM_UpdateManagerPass)->Arg(10)->Arg(1000)->Arg(10000);

void BM_VectorCompactedOnceAFrame(benchmark::State& state) {
    VectorChurn peer(static_cast<size_t>(state.range(0)));
    for (auto _ : state) peer.Frame();
    benchmark::DoNotOptimize(peer.sinks.front().count);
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
