#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer, halting on the first undefined behaviour) in their
# own build folder, over the framework's libraries, and runs each for a bounded
# time. Exits non-zero when a target crashes, hangs, leaks or meets undefined
# behaviour.
#   tools/run_fuzz.sh [seconds per target, default 60]
# JOBS sets the build's parallel jobs (default: every core).
set -euo pipefail
SECONDS_EACH="${1:-${FUZZ_SECONDS:-60}}"
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${FUZZ_BUILD_DIR:-$ROOT/build-fuzz}"
# Every compile is instrumented for coverage and checked by ASan and UBSan, which
# stops at the first undefined behaviour. clang 14 cannot emit the function-type
# check (-fsanitize=function) beside the coverage counters ("Cannot represent a
# difference across sections"), so that one check is left out.
SAN="-fsanitize=address,undefined"
FLAGS="$SAN,fuzzer-no-link -fno-sanitize=function -fno-sanitize-recover=undefined -fno-omit-frame-pointer -g -O1"
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DGF_SANITIZE=OFF \
  -DCMAKE_CXX_FLAGS="$FLAGS" -DCMAKE_EXE_LINKER_FLAGS="$SAN" \
  -DCMAKE_PROJECT_INCLUDE="$ROOT/fuzz/fuzz.cmake" >/dev/null
targets=()
for src in "$ROOT"/fuzz/fuzz_*.cpp; do targets+=("$(basename "$src" .cpp)"); done
cmake --build "$BUILD" -j "${JOBS:-$(nproc)}" --target "${targets[@]}"
# The targets run side by side (FUZZ_PARALLEL at a time, default one per core),
# each into its own log; a failing target's log tail is shown.
parallel="${FUZZ_PARALLEL:-$(nproc)}"
rm -f "$BUILD"/fuzz-*.failed
run_target() {
  local t="$1" corpus="$BUILD/corpus/$1"
  mkdir -p "$corpus"
  if ! (cd "$BUILD" && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
        "./$t" -max_total_time="$SECONDS_EACH" -timeout=10 \
        -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1 "$corpus") > "$BUILD/fuzz-$t.log" 2>&1; then
    touch "$BUILD/fuzz-$t.failed"
  fi
}
for t in "${targets[@]}"; do
  while (( $(jobs -rp | wc -l) >= parallel )); do wait -n || true; done
  echo "fuzz: $t for ${SECONDS_EACH}s"
  run_target "$t" &
done
wait
status=0
for t in "${targets[@]}"; do
  if [[ -e "$BUILD/fuzz-$t.failed" ]]; then
    echo "fuzz: $t FAILED"
    tail -n 40 "$BUILD/fuzz-$t.log"
    status=1
  else
    echo "fuzz: $t ok ($(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$BUILD/fuzz-$t.log" | grep -o '[0-9]*$' || echo '?') runs)"
  fi
done
exit $status
