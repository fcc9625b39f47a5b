// Cost of the log facade: calls dropped by the channel mask or by the switch (0, 3
// and 10 arguments) and a kept line to a sink that discards it, each beside spdlog
// doing the same work (level filtered out; null sink). Every case also reports the
// heap allocations per call.
#include <benchmark/benchmark.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <spdlog/logger.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/null_sink.h>

#include "bench/BenchMain.h"
#include "core/lifecycle/GameFrameWorkQorv.h"
#include "core/log/CLog.h"
#include "platform/Log.h"
#include "platform/Thread.h"
#include "tests/support/CountingAllocator.h"

namespace {

using GameFramework::CLog;
using GameFramework::LogTAG;

// The argument sets: texts long enough to live on the heap, passed by reference.
struct Args {
    std::string a = "first argument, long enough to live on the heap";
    std::string b = "second argument, also long enough for the heap";
    std::string c = "third";
    const char* nullText = nullptr;
};
const Args& A() {
    static const Args args;
    return args;
}

// Runs the loop with allocations counted; reports them per call.
template <class F>
void Run(benchmark::State& state, F&& call) {
    size_t allocations = 0;
    {
        TestSupport::AllocationCounter counter;
        for (auto _ : state) call();
        allocations = counter.count();
    }
    state.counters["allocs/call"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
}

template <class Log>
void RunByArity(benchmark::State& state, Log&& log) {
    const Args& x = A();
    switch (state.range(0)) {
        case 0:
            Run(state, [&] { log(); });
            break;
        case 3:
            Run(state, [&] { log(x.a, 42, x.b); });
            break;
        default:
            Run(state, [&] { log(x.a, x.b, x.c, 1, 2.5, 3.5f, true, x.nullText, "lit", 'x'); });
            break;
    }
}

// One call of the log with the arity's arguments (spdlog's forms take "null" for the
// null text and a format string).
template <class Log>
void CallOnce(int64_t arity, Log&& log) {
    const Args& x = A();
    switch (arity) {
        case 0:
            log();
            break;
        case 3:
            log(x.a, 42, x.b);
            break;
        default:
            log(x.a, x.b, x.c, 1, 2.5, 3.5f, true, x.nullText, "lit", 'x');
            break;
    }
}

// spdlog has no text for a null argument, and writes a bool as "true": the
// benchmarks pass "null" and "True" (CLog's texts) in their places.
constexpr const char* kNullText = "null";
constexpr const char* kTrueText = "True";

template <class Logger>
void SpdlogOnce(int64_t arity, Logger& logger) {
    const Args& x = A();
    const char* null = kNullText;
    switch (arity) {
        case 0:
            logger.info("");
            break;
        case 3:
            logger.info("{}, {}, {}", x.a, 42, x.b);
            break;
        default:
            logger.info("{}, {}, {}, {}, {}, {}, {}, {}, {}, {}", x.a, x.b, x.c, 1, 2.5, 3.5f, kTrueText, null, "lit", 'x');
            break;
    }
}

// Keeps the message texts spdlog hands to its sink.
class CapturingSink final : public spdlog::sinks::base_sink<spdlog::details::null_mutex> {
public:
    std::vector<std::string> payloads;

protected:
    void sink_it_(const spdlog::details::log_msg& msg) override { payloads.emplace_back(msg.payload.data(), msg.payload.size()); }
    void flush_() override {}
};

// The message texts spdlog writes for one call at the logger level.
std::vector<std::string> SpdlogPayloads(int64_t arity, spdlog::level::level_enum level) {
    auto sink = std::make_shared<CapturingSink>();
    spdlog::logger logger("check", sink);
    logger.set_level(level);
    SpdlogOnce(arity, logger);
    return sink->payloads;
}

// One call of ours writes the line spdlog writes (its message text after our head),
// or nothing where spdlog filters the call out.
template <class Log>
bool SameAsSpdlog(benchmark::State& state, Log&& log, bool kept) {
    const int64_t arity = state.range(0);
    std::vector<std::string> ours;
    {
        Engine::LogCapture capture;
        CallOnce(arity, log);
        ours = capture.Lines();
    }
    const std::vector<std::string> peer = SpdlogPayloads(arity, kept ? spdlog::level::info : spdlog::level::warn);
    if (!kept) return BenchSupport::Same(state, "lines written by a dropped call", ours.size(), peer.size());
    if (!BenchSupport::Same(state, "lines written by a kept call", ours.size(), peer.size()) || peer.size() != 1) return false;
    const std::string& line = ours.front();
    const std::string& text = peer.front();
    const bool ends = line.size() >= text.size() && line.compare(line.size() - text.size(), text.size(), text) == 0;
    return BenchSupport::Check(state, ends, "the kept line \"" + line + "\" does not end with spdlog's text \"" + text + "\"");
}

// ---- CLog ----

struct LogState {
    LogState(bool on, LogTAG mask) {
        Engine::Debug::SetStderrSink(false);
        GameFramework::GameFrameWorkQorv::MainThreadId.store(Engine::Thread::CurrentId());
        CLog::ActiveLogTag(mask);
        // The switch writes a line of its own; the stderr sink is already off.
        if (CLog::IsShowLog() != on) CLog::SetIsShowLog(on);
    }
    ~LogState() {
        CLog::ActiveLogTag(LogTAG(0xFFFFFF));
        if (!CLog::IsShowLog()) CLog::SetIsShowLog(true);
    }
};

template <class... T>
void CLogUI(const T&... args) {
    CLog::Log(LogTAG::UI, args...);
}

void VersusFiltered(benchmark::State& state) {
    BenchSupport::Versus(state, BenchSupport::Arg("BM_Spdlog_LevelFilteredOut", state));
}

void BM_CLog_DroppedByMask(benchmark::State& state) {
    LogState s(true, LogTAG::Audio);
    if (!SameAsSpdlog(state, [](const auto&... args) { CLogUI(args...); }, false)) return;
    VersusFiltered(state);
    RunByArity(state, [](const auto&... args) { CLogUI(args...); });
}
BENCHMARK(BM_CLog_DroppedByMask)->Arg(0)->Arg(3)->Arg(10);

void BM_CLog_DroppedBySwitch(benchmark::State& state) {
    LogState s(false, LogTAG(0xFFFFFF));
    if (!SameAsSpdlog(state, [](const auto&... args) { CLogUI(args...); }, false)) return;
    VersusFiltered(state);
    RunByArity(state, [](const auto&... args) { CLogUI(args...); });
}
BENCHMARK(BM_CLog_DroppedBySwitch)->Arg(0)->Arg(3)->Arg(10);

void BM_CLog_WarningDroppedBySwitch(benchmark::State& state) {
    LogState s(false, LogTAG(0xFFFFFF));
    if (!SameAsSpdlog(state, [](const auto&... args) { CLog::Warning(args...); }, false)) return;
    VersusFiltered(state);
    RunByArity(state, [](const auto&... args) { CLog::Warning(args...); });
}
BENCHMARK(BM_CLog_WarningDroppedBySwitch)->Arg(0)->Arg(3)->Arg(10);

// A kept line: time, frame, tag text and joined arguments built and handed to the
// engine log, whose only sink (stderr) is off.
void BM_CLog_KeptToNullSink(benchmark::State& state) {
    LogState s(true, LogTAG(0xFFFFFF));
    if (!SameAsSpdlog(state, [](const auto&... args) { CLogUI(args...); }, true)) return;
    BenchSupport::Versus(state, {{BenchSupport::Arg("BM_Spdlog_KeptToFormattingNullSink", state)},
                                 {BenchSupport::Arg("BM_Spdlog_KeptToNullSink", state)}});
    RunByArity(state, [](const auto&... args) { CLogUI(args...); });
}
BENCHMARK(BM_CLog_KeptToNullSink)->Arg(0)->Arg(3)->Arg(10);

// The pieces of a kept line: the time field (engine local clock), the frame field
// and the engine log call itself.
void BM_CLog_TimeField(benchmark::State& state) {
    Run(state, [] { benchmark::DoNotOptimize(CLog::TimeField()); });
}
BENCHMARK(BM_CLog_TimeField);

void BM_CLog_FrameField(benchmark::State& state) {
    LogState s(true, LogTAG(0xFFFFFF));
    Run(state, [] { benchmark::DoNotOptimize(CLog::FrameField()); });
}
BENCHMARK(BM_CLog_FrameField);

void BM_EngineLog_NoSink(benchmark::State& state) {
    LogState s(true, LogTAG(0xFFFFFF));
    const std::string line = "[12:00:00:000-1]<color=#F1EB0C>[UI:] </color>" + A().a;
    Run(state, [&] { Engine::Debug::Log(line); });
}
BENCHMARK(BM_EngineLog_NoSink);

// ---- spdlog at the same work ----

// Formats each message with the logger's pattern (time, level, text) and discards
// it: the whole-line work a kept CLog line does.
class FormattingNullSink final : public spdlog::sinks::base_sink<spdlog::details::null_mutex> {
protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        buffer_.clear();
        formatter_->format(msg, buffer_);
        benchmark::DoNotOptimize(buffer_.data());
    }
    void flush_() override {}

private:
    spdlog::memory_buf_t buffer_;
};

std::shared_ptr<spdlog::logger> MakeLogger(spdlog::sink_ptr sink, spdlog::level::level_enum level) {
    auto logger = std::make_shared<spdlog::logger>("bench", std::move(sink));
    logger->set_level(level);
    return logger;
}

void BM_Spdlog_LevelFilteredOut(benchmark::State& state) {
    auto logger = MakeLogger(std::make_shared<spdlog::sinks::null_sink_st>(), spdlog::level::warn);
    const Args& x = A();
    const char* null = kNullText;
    switch (state.range(0)) {
        case 0:
            Run(state, [&] { logger->info(""); });
            break;
        case 3:
            Run(state, [&] { logger->info("{}, {}, {}", x.a, 42, x.b); });
            break;
        default:
            Run(state, [&] {
                logger->info("{}, {}, {}, {}, {}, {}, {}, {}, {}, {}", x.a, x.b, x.c, 1, 2.5, 3.5f, kTrueText, null, "lit",
                             'x');
            });
            break;
    }
}
BENCHMARK(BM_Spdlog_LevelFilteredOut)->Arg(0)->Arg(3)->Arg(10);

template <class Sink>
void SpdlogKept(benchmark::State& state) {
    auto logger = MakeLogger(std::make_shared<Sink>(), spdlog::level::info);
    const Args& x = A();
    const char* null = kNullText;
    switch (state.range(0)) {
        case 0:
            Run(state, [&] { logger->info(""); });
            break;
        case 3:
            Run(state, [&] { logger->info("{}, {}, {}", x.a, 42, x.b); });
            break;
        default:
            Run(state, [&] {
                logger->info("{}, {}, {}, {}, {}, {}, {}, {}, {}, {}", x.a, x.b, x.c, 1, 2.5, 3.5f, kTrueText, null, "lit",
                             'x');
            });
            break;
    }
}

// spdlog's own null sink: the message text is formatted, the line pattern is not.
void BM_Spdlog_KeptToNullSink(benchmark::State& state) { SpdlogKept<spdlog::sinks::null_sink_st>(state); }
BENCHMARK(BM_Spdlog_KeptToNullSink)->Arg(0)->Arg(3)->Arg(10);

// A null sink that still formats the whole line with the pattern.
void BM_Spdlog_KeptToFormattingNullSink(benchmark::State& state) { SpdlogKept<FormattingNullSink>(state); }
BENCHMARK(BM_Spdlog_KeptToFormattingNullSink)->Arg(0)->Arg(3)->Arg(10);

}  // namespace

GF_BENCHMARK_MAIN();
