#!/usr/bin/env bash
# Builds every fuzz target with clang (ASan and UBSan) in build-fuzz/ and runs each on its
# seed corpus in fuzz/corpus/<name>/ for a while: a smoke run by default, longer when asked.
#   scripts/fuzz.sh            each target for 10 seconds
#   scripts/fuzz.sh 300        each target for 5 minutes
# New inputs go to a scratch folder, not into the seeds; a crash leaves its input in
# build-fuzz/findings/<name>/ and fails the script.
set -euo pipefail
cd "$(dirname "$0")/.."

"scripts/install-deps.sh"

seconds="${1:-10}"
build_dir=build-fuzz
export CC=clang CXX=clang++
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
jobs=$(nproc)
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTIARA_FUZZ=ON -DTIARA_BENCH=OFF -DTIARA_WERROR=ON >/dev/null
cmake --build "$build_dir" -j "$jobs" --target fuzz_all

status=0
for source in fuzz/*_fuzz.cpp; do
  name=$(basename "$source" _fuzz.cpp)
  seeds="fuzz/corpus/$name"
  if [ ! -d "$seeds" ]; then
    echo "fuzz: $name has no seed corpus in $seeds" >&2
    status=1
    continue
  fi
  scratch=$(mktemp -d)
  findings="$build_dir/findings/$name"
  mkdir -p "$findings"
  echo "fuzz: $name for ${seconds}s"
  if ! "$build_dir/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix="$findings/" -print_final_stats=1 "$scratch" "$seeds" >"$findings/log.txt" 2>&1; then
    echo "fuzz: $name failed; see $findings/log.txt" >&2
    tail -n 30 "$findings/log.txt" >&2
    status=1
  fi
  grep -E "^stat::number_of_executed_units|^#[0-9]+.*DONE" "$findings/log.txt" | tail -n 1 || true
  rm -rf "$scratch"
done
exit $status
