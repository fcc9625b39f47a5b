#pragma once
// The shared body of the benchmark executables that set something up before the
// runs (quiet logging, the framework's registrations).
#include <benchmark/benchmark.h>

namespace BenchSupport {

inline int RunBenchmarks(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace BenchSupport
