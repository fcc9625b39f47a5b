// The debugger console.
// - 10,000 lines written from 4 threads through the engine log, captured by the
//   console's hook and moved into its store by one hand-over on the main thread
//   (all lines distinct; 100 distinct lines), beside spdlog's asynchronous logger
//   (4 threads into a counting null sink, then flush and wait until every line got
//   there). Allocations per line: ours on every thread, spdlog's on its producers.
// - One update of the recycling list over 100,000 items after a scroll (11 visible
//   rows), beside a plain loop refreshing the same rows of a fixed array.
#include <benchmark/benchmark.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <spdlog/async.h>
#include <spdlog/async_logger.h>
#include <spdlog/details/null_mutex.h>
#include <spdlog/sinks/base_sink.h>

#include "bench/BenchMain.h"
#include "core/startup/FrameworkTypes.h"
#include "debugger/console/ConsoleWindowKalm.h"
#include "debugger/scroll/DynamicScrollView.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "tests/support/CountingAllocator.h"

namespace {

using namespace GameFramework;

constexpr int kThreads = 4;
constexpr int kLines = 10000;

// The texts: long enough to live on the heap, all distinct or 100 distinct.
const std::vector<std::string>& Lines(int64_t distinct) {
    static std::vector<std::string> sets[2];
    auto& s = sets[distinct == 100 ? 1 : 0];
    if (s.empty())
        for (int i = 0; i < kLines; ++i)
            s.push_back("[12:00:00:000-] a line from a worker thread, number " +
                        std::to_string(distinct == 100 ? i % 100 : i));
    return s;
}

// Runs `write(line)` for every line, the lines split over 4 threads; the heap
// allocations made on those threads.
template <class Write>
size_t FromFourThreads(const std::vector<std::string>& lines, Write&& write) {
    std::atomic<size_t> allocations{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            TestSupport::AllocationCounter counter;
            for (size_t i = static_cast<size_t>(t); i < lines.size(); i += kThreads) write(lines[i]);
            allocations += counter.count();
        });
    for (auto& th : threads) th.join();
    return allocations.load();
}

ConsoleLogHandler& Store() {
    if (!ConsoleWindowKalm::logHandler()) {
        Engine::Debug::SetStderrSink(false);
        ConsoleWindowKalm::InitStaticMember(std::make_unique<ConsoleLogHandler>(ConsoleLogHandler::EngineEnvironment()));
    }
    return *ConsoleWindowKalm::logHandler();
}

void BM_ConsoleCaptureAndHandOver(benchmark::State& state) {
    const auto& lines = Lines(state.range(0));
    ConsoleLogHandler& store = Store();
    size_t allocations = 0, stored = 0, distinct = 0;
    for (auto _ : state) {
        allocations += FromFourThreads(lines, [](const std::string& l) { Engine::Debug::Log(l); });
        TestSupport::AllocationCounter counter;
        store.OnUpdate();
        allocations += counter.count();
        state.PauseTiming();
        stored = store.logs.size();
        distinct = store.collapsedLogs.size();
        store.clear();
        state.ResumeTiming();
    }
    if (!BenchSupport::Check(state, stored == kLines && distinct == static_cast<size_t>(state.range(0) == 100 ? 100 : kLines),
                             "every line stored once"))
        return;
    state.counters["allocs/line"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations() * kLines));
    BenchSupport::Versus(state, BenchSupport::Arg("BM_SpdlogAsyncNullSink", state) + "/real_time", 1.5);
}

// A null sink that counts what reaches it, so the run can wait for the last line.
class CountingSink : public spdlog::sinks::base_sink<spdlog::details::null_mutex> {
public:
    std::atomic<size_t> count{0};

protected:
    void sink_it_(const spdlog::details::log_msg&) override { count.fetch_add(1, std::memory_order_relaxed); }
    void flush_() override {}
};

void BM_SpdlogAsyncNullSink(benchmark::State& state) {
    const auto& lines = Lines(state.range(0));
    auto pool = std::make_shared<spdlog::details::thread_pool>(8192, 1);
    auto sink = std::make_shared<CountingSink>();
    auto logger = std::make_shared<spdlog::async_logger>("console_bench", sink, pool, spdlog::async_overflow_policy::block);
    size_t allocations = 0;
    for (auto _ : state) {
        sink->count = 0;
        allocations += FromFourThreads(lines, [&](const std::string& l) {
            logger->log(spdlog::level::info, spdlog::string_view_t(l.data(), l.size()));
        });
        logger->flush();
        while (sink->count.load(std::memory_order_relaxed) < static_cast<size_t>(kLines)) std::this_thread::yield();
    }
    if (!BenchSupport::Check(state, sink->count.load() == static_cast<size_t>(kLines), "every line reached the sink"))
        return;
    state.counters["allocs/line"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations() * kLines));
}

BENCHMARK(BM_ConsoleCaptureAndHandOver)->Arg(0)->Arg(100)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SpdlogAsyncNullSink)->Arg(0)->Arg(100)->UseRealTime()->Unit(benchmark::kMicrosecond);

// ---- the recycling list

class BenchRow : public Engine::Cloneable<BenchRow>, public DynamicScrollItemBase<std::string, int> {
public:
    int32_t index = -1;
    size_t shown = 0;
    int32_t Index() const override { return index; }
    void Init(Engine::RectTransform* parent) override { transform()->SetParent(parent, false); }
    void Refresh(const std::string& data, int32_t i, const int&) override {
        index = i;
        shown = data.size();
    }
    void SetActive(bool on) override { gameObject()->SetActive(on); }
};

Engine::RectTransform* Node(const std::string& name, Engine::Transform* parent, float w, float h) {
    Engine::GameObject* go = Engine::GameObject::CreateWith<Engine::RectTransform>(name);
    if (parent) go->transform()->SetParent(parent, false);
    auto* rt = static_cast<Engine::RectTransform*>(go->transform());
    rt->sizeDelta = {w, h};
    return rt;
}

constexpr int kItems = 100000;
constexpr float kRow = 20, kView = 200;

// The visible rows' indices after the list's update at a scroll position.
int32_t FirstShown(float y) { return static_cast<int32_t>(y / kRow); }

void BM_DynamicScrollView100k(benchmark::State& state) {
    Engine::Debug::SetStderrSink(false);
    Engine::EngineLoop::ResetForTests();
    FrameworkTypes::ResetForTests();
    Engine::RectTransform* view = Node("view", nullptr, 300, kView);
    auto* scroll = view->gameObject()->AddComponent<Engine::ScrollRect>();
    scroll->horizontal = false;
    Engine::RectTransform* content = Node("content", view, 0, 0);
    content->anchorMin = {0, 1};
    content->anchorMax = {1, 1};
    content->pivot = {0, 1};
    scroll->content = content;
    Engine::RectTransform* rowTemplate = Node("row", nullptr, 300, kRow);
    auto* row = rowTemplate->gameObject()->AddComponent<BenchRow>();
    rowTemplate->gameObject()->SetActive(false);
    DynamicScrollView<BenchRow, std::string, int> list(scroll, view, content, row, 0);
    std::vector<std::string> data;
    for (int i = 0; i < kItems; ++i) data.push_back("item " + std::to_string(i));
    list.SetDatas(data);
    list.MoveToIndex(kItems / 2);
    list.OnUpdate();
    float y = 1000;
    int32_t first = -1;
    for (auto _ : state) {
        y = y > (kItems - 20) * kRow ? 1000 : y + 37;  // a scroll, then the list's update
        content->anchoredPosition.y = y;
        list.SetDirty(false);
        list.OnUpdate();
        first = list.m_ShowRange.first;
    }
    if (!BenchSupport::Check(state, first == FirstShown(y) && list.m_ActiveItems.size() <= 12, "the visible range"))
        return;
    BenchSupport::Versus(state, "BM_PlainRowArray100k");
}

// What a hand-written list does for the same scroll: the visible range and a
// refresh of the fixed rows that show it.
void BM_PlainRowArray100k(benchmark::State& state) {
    std::vector<std::string> data;
    for (int i = 0; i < kItems; ++i) data.push_back("item " + std::to_string(i));
    struct Row {
        int32_t index = -1;
        size_t shown = 0;
    } rows[12];
    float y = 1000;
    for (auto _ : state) {
        y = y > (kItems - 20) * kRow ? 1000 : y + 37;
        const int32_t first = FirstShown(y);
        for (int k = 0; k < 11; ++k) {
            const int32_t i = first + k;
            if (rows[k].index != i) rows[k] = {i, data[static_cast<size_t>(i)].size()};
        }
        benchmark::DoNotOptimize(rows);
    }
}

BENCHMARK(BM_DynamicScrollView100k);
BENCHMARK(BM_PlainRowArray100k);

}  // namespace

GF_BENCHMARK_MAIN();
