#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer + AddressSanitizer) in their own
# build folder and runs each for a bounded time. Exits non-zero when a target
# crashes, hangs or leaks.
#   tools/run_fuzz.sh [seconds per target, default 60]
set -euo pipefail
SECONDS_EACH="${1:-${FUZZ_SECONDS:-60}}"
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${FUZZ_BUILD_DIR:-$ROOT/build-fuzz}"
FLAGS="-fsanitize=address,fuzzer-no-link -fno-omit-frame-pointer -g -O1"
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_CXX_FLAGS="$FLAGS" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address" \
  -DCMAKE_PROJECT_INCLUDE="$ROOT/fuzz/fuzz.cmake" >/dev/null
targets=()
for src in "$ROOT"/fuzz/fuzz_*.cpp; do targets+=("$(basename "$src" .cpp)"); done
cmake --build "$BUILD" -j "$(nproc)" --target "${targets[@]}"
status=0
for t in "${targets[@]}"; do
  corpus="$BUILD/corpus/$t"
  mkdir -p "$corpus"
  echo "fuzz: $t for ${SECONDS_EACH}s"
  if ! (cd "$BUILD" && ASAN_OPTIONS=detect_leaks=1 "./$t" -max_total_time="$SECONDS_EACH" -timeout=10 \
        -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1 "$corpus"); then
    echo "fuzz: $t FAILED"
    status=1
  fi
done
exit $status
