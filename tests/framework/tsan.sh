#!/usr/bin/env bash
# Builds the framework tests with the thread sanitizer in build/tsan and runs
# the tests that settle and release promises from other threads. Slow (the
# whole engine is rebuilt), so ./check does not run it.
set -euo pipefail
cd "$(dirname "$0")/../.."
cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS="-fsanitize=thread -fno-omit-frame-pointer" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" >/dev/null
cmake --build build/tsan -j "${BRINDLE_JOBS:-2}" --target framework_tests
BRINDLE_ASSETS="$PWD/assets" TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
  build/tsan/bin/framework_tests --gtest_filter='Promises.*:Dispatching.*' "$@"
