// The remote log's hot paths:
// - a batch of 51 collected lines written as JSON (Message::ToJson) beside
//   nlohmann-json: an ordered_json tree of the same records dumped (the tree built
//   beforehand, asked: at most its time), and the tree built and dumped each time.
//   Both must give the same bytes before either is timed.
// - the log hook (RemoteLogManager::OnLogMessage) fed by the engine's log from 4
//   threads, 10,000 lines each, while the main thread runs a frame every
//   millisecond: a line of its own, then the batch packed as the frame step packs
//   it. Its counter "longest_main_wait_ns" is the longest the main thread waited for
//   the collector's lock. Beside it a plain threaded log callback keeping the same
//   lines in a vector under a std::mutex (the same bound of 51), swapped out by the
//   main thread under the lock.
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "bench/BenchMain.h"
#include "core/log/CLog.h"
#include "net/RemoteLogManager.h"
#include "net/remotelog/Message.h"
#include "platform/AndroidLibrary.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Object.h"

namespace RemoteLogBench {

using namespace GameFramework;
using ordered = nlohmann::ordered_json;

constexpr size_t kBatchLines = 51;
constexpr int kThreads = 4;
constexpr int kLinesEach = 10000;

// A batch as the collector packs one: the lines of a frame loop, some with quotes,
// line breaks and Chinese text.
Message SampleBatch() {
    Message m;
    m.uuid = "5f0c2a9e7b3d4c1e8a6f0b2d9c7e4a131767150000123";
    for (size_t i = 0; i < kBatchLines; ++i) {
        MsgLogData line;
        line.time = "2026-12-31 13:" + std::to_string(10 + i % 50) + ":0" + std::to_string(i % 10);
        line.appver = "1.4.2";
        line.pkg = "com.vantor.puzzle";
        line.dev_id = "d41d8cd98f00b204e9800998ecf8427e";
        std::string text = "Vantor:Log[13:10:0" + std::to_string(i % 10) + ":123-" + std::to_string(1000 + i) + "]";
        if (i % 3 == 0) text += "<color=#00FF00>[Report:]上报：OnNewEvent:key[<b>game_complete</b>]--JsonProperties[{\"level\":" + std::to_string(i) + ",\"mode_name\":\"LevelModel\"}]</color>";
        else if (i % 3 == 1) text += "加载资源成功 path=\"UI/MainMenu/GameUI.prefab\"\tframe " + std::to_string(i);
        else text += "Warning: slot " + std::to_string(i) + " not found\r\nat DragController.Update\n at BlockDrag.Snap";
        line.message = text + "\n\n";
        line.zel_id = "8f3a2c1b";
        line.seq = static_cast<int32_t>(i + 1);
        m.data.push_back(std::move(line));
    }
    return m;
}

ordered Tree(const Message& m) {
    ordered data = ordered::array();
    for (const MsgLogData& l : m.data)
        data.push_back(ordered{{"time", l.time},       {"appver", l.appver}, {"pkg", l.pkg},     {"dev_id", l.dev_id},
                               {"message", l.message}, {"zel_id", l.zel_id}, {"seq", l.seq}});
    return ordered{{"uuid", m.uuid}, {"data", std::move(data)}};
}

std::string Dump(const ordered& tree) { return tree.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace); }

void BM_BatchToJson(benchmark::State& state) {
    const Message m = SampleBatch();
    if (!BenchSupport::Same(state, "the batch text", m.ToJson(), Dump(Tree(m)))) return;
    BenchSupport::Versus(state, {{"BM_NlohmannDump", 1.0}, {"BM_NlohmannBuildAndDump"}});
    for (auto _ : state) benchmark::DoNotOptimize(m.ToJson());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * m.ToJson().size()));
}
void BM_NlohmannDump(benchmark::State& state) {
    const ordered tree = Tree(SampleBatch());
    for (auto _ : state) benchmark::DoNotOptimize(Dump(tree));
}
void BM_NlohmannBuildAndDump(benchmark::State& state) {
    const Message m = SampleBatch();
    for (auto _ : state) benchmark::DoNotOptimize(Dump(Tree(m)));
}
BENCHMARK(BM_BatchToJson);
BENCHMARK(BM_NlohmannDump);
BENCHMARK(BM_NlohmannBuildAndDump);

// The text a thread logs for its line i.
std::string LineOf(int thread, int i) { return "thread " + std::to_string(thread) + " 加载完成 line " + std::to_string(i); }

// Runs the 4 logging threads, each line through the engine's log, while the main
// thread runs a "frame" every millisecond: one line of its own, then it takes what
// was kept. The batches taken.
template <class Take>
size_t Round(const Take& take) {
    std::atomic<int> running{kThreads};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kLinesEach; ++i) Engine::Debug::Log(LineOf(t, i));
            --running;
        });
    size_t taken = 0;
    while (running.load() > 0) {
        Engine::Debug::Log("a main-thread line of the frame");
        taken += take();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    for (std::thread& t : threads) t.join();
    return taken + take();
}

void Quiet() {
    static const bool quiet = [] {
        Engine::Debug::SetStderrSink(false);
        Engine::AndroidLibrary::Install();  // the app information the collector reads
        CLog::SetIsShowLog(true);
        return true;
    }();
    (void)quiet;
}

void BM_LogHookFourThreads(benchmark::State& state) {
    Quiet();
    RemoteLogManager& c = *RemoteLogManager::Instance();
    // The hook's line is the one the plain peer builds.
    (void)c.PackMessage();
    Engine::Debug::Log(LineOf(0, 0));
    const auto kept = c.PendingLinesCopy();
    if (!BenchSupport::Check(state, kept.size() == 1 && kept[0].message == "Vantor:Log" + LineOf(0, 0) + "\n\n",
                             "the hook's line (" + std::to_string(kept.size()) + " kept: " +
                                 (kept.empty() ? std::string() : kept[0].message) + ")"))
        return;
    (void)c.PackMessage();
    BenchSupport::Versus(state, "BM_PlainMutexVectorFourThreads/real_time");
    size_t taken = 0;
    for (auto _ : state) {
        taken = Round([&] {
            // As the frame step packs: without waiting for the lock.
            std::string batch;
            return c.TryPackMessage(batch) && !batch.empty() ? size_t{1} : size_t{0};
        });
    }
    state.counters["longest_main_wait_ns"] = static_cast<double>(c.LongestMainThreadWaitNanos());
    state.counters["batches"] = static_cast<double>(taken);
    Engine::Object::DestroyImmediate(Engine::GameObject::Find(RemoteLogManager::kObjectName));
}
BENCHMARK(BM_LogHookFourThreads)->UseRealTime()->Unit(benchmark::kMillisecond);

// The same lines kept by a plain threaded log callback in a vector under a mutex
// (the same bound of 51), the main thread swapping it out under the lock.
void BM_PlainMutexVectorFourThreads(benchmark::State& state) {
    Quiet();
    std::mutex mutex;
    std::vector<std::string> lines;
    std::atomic<int64_t> longest{0};
    const std::thread::id mainId = std::this_thread::get_id();
    auto note = [&](std::chrono::steady_clock::time_point asked) {
        const int64_t waited =
            std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - asked).count();
        int64_t seen = longest.load();
        while (waited > seen && !longest.compare_exchange_weak(seen, waited)) {
        }
    };
    const int id = Engine::Debug::AddLogCallbackThreaded(
        [&](const std::string& text, const std::string& stack, Engine::LogType type) {
            std::string line = std::string("Vantor:") + Engine::LogTypeName(type) + text + "\n" + stack + "\n";
            const bool onMain = std::this_thread::get_id() == mainId;
            const auto asked = std::chrono::steady_clock::now();
            std::lock_guard lock(mutex);
            if (onMain) note(asked);
            if (lines.size() <= RemoteLogManager::MaxPendingLines) lines.push_back(std::move(line));
        });
    size_t taken = 0;
    for (auto _ : state) {
        taken = Round([&] {
            std::vector<std::string> batch;
            const auto asked = std::chrono::steady_clock::now();
            {
                std::lock_guard lock(mutex);
                note(asked);
                batch.swap(lines);
            }
            return batch.empty() ? size_t{0} : size_t{1};
        });
    }
    Engine::Debug::RemoveLogCallback(id);
    state.counters["longest_main_wait_ns"] = static_cast<double>(longest.load());
    state.counters["batches"] = static_cast<double>(taken);
}
BENCHMARK(BM_PlainMutexVectorFourThreads)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace RemoteLogBench

GF_BENCHMARK_MAIN();
