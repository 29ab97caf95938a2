#!/usr/bin/env bash
# Sets up (Debian packages), builds and runs every test.
#   scripts/test.sh              the normal build in build/, each benchmark run once briefly too
#   scripts/test.sh --sanitize   the same suite built with ASan and UBSan in build-asan/
set -euo pipefail
cd "$(dirname "$0")/.."

"scripts/install-deps.sh"

build_dir=build
cmake_args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
if [ "${1:-}" = "--sanitize" ]; then
  build_dir=build-asan
  cmake_args=(-DCMAKE_BUILD_TYPE=Debug -DTIARA_SANITIZE=ON -DTIARA_BENCH=OFF)
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
fi

jobs=$(nproc)
cmake -S . -B "$build_dir" -G Ninja "${cmake_args[@]}" >/dev/null
cmake --build "$build_dir" -j "$jobs"
ctest --test-dir "$build_dir" -j "$jobs" --output-on-failure
