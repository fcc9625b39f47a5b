#pragma once
// The shared body of the benchmark executables, the check that ours and its peer
// give the same result before either is timed, and the label that names a run's
// peer for tools/bench_table.py.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace BenchSupport {

// Bytes that do not compress (a fixed pseudo-random sequence).
inline std::vector<uint8_t> Noise(size_t n, uint32_t seed) {
    std::vector<uint8_t> out(n);
    uint32_t x = seed * 2654435761u + 1;
    for (auto& b : out) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        b = static_cast<uint8_t>(x);
    }
    return out;
}

// Set once a check failed; the program then ends with status 1.
inline bool& Failed() {
    static bool failed = false;
    return failed;
}

// A failed check: the message on standard error, the run skipped with it, the
// program's exit status 1.
inline void Fail(benchmark::State& state, const std::string& what) {
    std::fprintf(stderr, "BENCHMARK CHECK FAILED: %s\n", what.c_str());
    std::fflush(stderr);
    Failed() = true;
    state.SkipWithError(what.c_str());
}

// True when the condition holds; otherwise fails the run (see Fail). Call it before
// the timed loop and return when it is false:
//   if (!BenchSupport::Check(state, a == b, "what differs")) return;
inline bool Check(benchmark::State& state, bool ok, const std::string& what) {
    if (!ok) Fail(state, what);
    return ok;
}

// Ours and the peer's result are equal (==); the message shows both when they can be
// written to a stream.
template <class A, class B>
bool Same(benchmark::State& state, const std::string& what, const A& ours, const B& peer) {
    if (ours == peer) return true;
    std::ostringstream text;
    text << what << ": ours and the peer's differ";
    if constexpr (requires(std::ostream& o) { o << ours << peer; }) {
        std::ostringstream a, b;
        a << ours;
        b << peer;
        auto cut = [](std::string s) { return s.size() > 200 ? s.substr(0, 200) + "..." : s; };
        text << " (ours \"" << cut(a.str()) << "\", peer \"" << cut(b.str()) << "\")";
    }
    Fail(state, text.str());
    return false;
}

// The runs a run of ours is measured against: the peer's full run name as the
// benchmark library reports it ("BM_Signals2/10", "Nlohmann/game_complete_4") and
// the ratio ours / peer asked for (0: none asked). The label reads
// "vs BM_Signals2/10 (target 1x)", several peers separated by "; ". A run whose
// own time has a limit (a frame in 200 µs, a start in 200 ms) names it too, in
// nanoseconds: "vs BM_PlainLoop; at most 200000 ns".
struct Peer {
    std::string run;
    double target = 0;
};

inline void Versus(benchmark::State& state, const std::vector<Peer>& peers, double atMostNs = 0) {
    std::string label;
    for (const Peer& p : peers) {
        if (!label.empty()) label += "; ";
        label += "vs " + p.run;
        if (p.target > 0) {
            std::ostringstream t;
            t << p.target;
            label += " (target " + t.str() + "x)";
        }
    }
    if (atMostNs > 0) {
        std::ostringstream t;
        t << std::fixed;
        t.precision(0);
        t << atMostNs;
        label += "; at most " + t.str() + " ns";
    }
    state.SetLabel(label);
}
inline void Versus(benchmark::State& state, const std::string& peerRun, double target = 0) {
    Versus(state, {Peer{peerRun, target}});
}
// The peer's name with the same argument as this run: Arg("BM_Signals2", state) is
// "BM_Signals2/10" in the run of argument 10.
inline std::string Arg(const std::string& family, const benchmark::State& state) {
    return family + "/" + std::to_string(state.range(0));
}

inline int RunBenchmarks(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (Failed()) {
        std::fprintf(stderr, "BENCHMARK CHECK FAILED: a result differed from its peer's or a run went wrong (see above)\n");
        return 1;
    }
    return 0;
}

}  // namespace BenchSupport

// The main of a benchmark program whose checks may fail it.
#define GF_BENCHMARK_MAIN() \
    int main(int argc, char** argv) { return BenchSupport::RunBenchmarks(argc, argv); }
