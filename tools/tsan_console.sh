#!/usr/bin/env bash
# The console store's tests under ThreadSanitizer: one small test binary built with
# clang from the few sources it needs (the engine log and thread ids, the store and
# its hook), run, then removed. Exits non-zero on a failed test or a reported race.
#   tools/tsan_console.sh
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
OUT="$(mktemp -d)"
trap 'rm -rf "$OUT"' EXIT
srcs=(platform/Log.cpp platform/Thread.cpp
      debugger/console/ConsoleLog.cpp debugger/console/ConsoleLogHandler.cpp debugger/console/ConsoleHook.cpp
      tests/debugger/ConsoleStoreTest.cpp)
(cd "$ROOT" && clang++ -std=c++20 -O1 -g -fsanitize=thread -fno-omit-frame-pointer -Wall -Wextra -Werror \
   -I. "${srcs[@]}" -lgtest -lgtest_main -pthread -o "$OUT/console_tsan")
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" "$OUT/console_tsan" --gtest_brief=1
