// Benchmarks of the start-up pieces (none is on a per-frame path): the init
// event's dispatch with 1 and 10 subscribers beside a Boost.Signals2 signal of the
// same shape (the guard: at most 1x of it).
#include <benchmark/benchmark.h>

#include <boost/signals2.hpp>
#include <cstdint>
#include <vector>

#include "bench/BenchMain.h"
#include "core/startup/AppStartup.h"
#include "platform/Log.h"

namespace {

using GameFramework::EventBridgeForInit;

void BM_EventBridgeForInitDisPatch(benchmark::State& state) {
    EventBridgeForInit::ResetForTests();
    std::vector<int64_t> counts(static_cast<size_t>(state.range(0)));
    for (auto& c : counts) EventBridgeForInit::Subscribe([&c] { ++c; });
    for (auto _ : state) EventBridgeForInit::DisPatch();
    benchmark::DoNotOptimize(counts.front());
    state.SetItemsProcessed(state.iterations() * state.range(0));
    EventBridgeForInit::ResetForTests();
}
BENCHMARK(BM_EventBridgeForInitDisPatch)->Arg(1)->Arg(10);

void BM_Signals2Init(benchmark::State& state) {
    boost::signals2::signal<void()> signal;
    std::vector<int64_t> counts(static_cast<size_t>(state.range(0)));
    for (auto& c : counts) signal.connect([&c] { ++c; });
    for (auto _ : state) signal();
    benchmark::DoNotOptimize(counts.front());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Signals2Init)->Arg(1)->Arg(10);

}  // namespace

int main(int argc, char** argv) {
    Engine::Debug::SetStderrSink(false);
    return BenchSupport::RunBenchmarks(argc, argv);
}
