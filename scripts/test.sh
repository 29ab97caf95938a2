#!/usr/bin/env bash
# Sets up (Debian packages), builds and runs every test. Warnings are errors here.
#   scripts/test.sh              the normal build (RelWithDebInfo) in build/, each benchmark run once briefly too
#   scripts/test.sh --sanitize   the same suite built with ASan and UBSan in build-asan/
#   scripts/test.sh --release    the same suite on an optimised Release build in build-release/
set -euo pipefail
cd "$(dirname "$0")/.."

"scripts/install-deps.sh"

build_dir=build
cmake_args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
case "${1:-}" in
  "") ;;
  --sanitize)
    build_dir=build-asan
    cmake_args=(-DCMAKE_BUILD_TYPE=Debug -DTIARA_SANITIZE=ON -DTIARA_BENCH=OFF)
    export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    ;;
  --release)
    build_dir=build-release
    cmake_args=(-DCMAKE_BUILD_TYPE=Release -DTIARA_BENCH=OFF)
    ;;
  *)
    echo "usage: scripts/test.sh [--sanitize | --release]" >&2
    exit 2
    ;;
esac

jobs=$(nproc)
cmake -S . -B "$build_dir" -G Ninja -DTIARA_WERROR=ON "${cmake_args[@]}" >/dev/null
cmake --build "$build_dir" -j "$jobs"
ctest --test-dir "$build_dir" -j "$jobs" --output-on-failure
