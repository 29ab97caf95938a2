#!/usr/bin/env bash
# Builds every fuzz target with clang (ASan and UBSan) in build-fuzz/ and runs each on its
# seed corpus in fuzz/corpus/<name>/ for a while: a smoke run by default, longer when asked.
#   scripts/fuzz.sh                 each target for 10 seconds
#   scripts/fuzz.sh 300             each target for 5 minutes
#   scripts/fuzz.sh --whole-tree    first builds everything else too (tests and benchmarks),
#                                   so that the whole tree is known to compile with clang,
#                                   warnings as errors; CI runs it this way
# New inputs go to a scratch folder, not into the seeds; a crash leaves its input in
# build-fuzz/findings/<name>/ and fails the script.
set -euo pipefail
cd "$(dirname "$0")/.."

"scripts/install-deps.sh"

whole_tree=OFF
if [ "${1:-}" = "--whole-tree" ]; then
  whole_tree=ON
  shift
fi
seconds="${1:-10}"
build_dir=build-fuzz
export CC=clang CXX=clang++
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
jobs=$(nproc)
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTIARA_FUZZ=ON -DTIARA_BENCH="$whole_tree" -DTIARA_WERROR=ON >/dev/null
if [ "$whole_tree" = ON ]; then
  # The libraries are the fuzz targets' own (instrumented), so the second compiler's check
  # costs only the tests, the benchmarks and the program; none of them is run here.
  cmake --build "$build_dir" -j "$jobs"
else
  cmake --build "$build_dir" -j "$jobs" --target fuzz_all
fi

# The targets run side by side (each for the given time), then report in order.
smoke() {
  local name=$1 seeds="fuzz/corpus/$1" findings="$build_dir/findings/$1" scratch
  scratch=$(mktemp -d)
  mkdir -p "$findings"
  local rc=0
  "$build_dir/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix="$findings/" -print_final_stats=1 "$scratch" "$seeds" >"$findings/log.txt" 2>&1 || rc=$?
  rm -rf "$scratch"
  return $rc
}

status=0
names=()
pids=()
for source in fuzz/*_fuzz.cpp; do
  name=$(basename "$source" _fuzz.cpp)
  if [ ! -d "fuzz/corpus/$name" ]; then
    echo "fuzz: $name has no seed corpus in fuzz/corpus/$name" >&2
    status=1
    continue
  fi
  smoke "$name" &
  names+=("$name")
  pids+=($!)
done
echo "fuzz: ${#names[@]} targets for ${seconds}s each, side by side"
for i in "${!names[@]}"; do
  name=${names[$i]}
  log="$build_dir/findings/$name/log.txt"
  if wait "${pids[$i]}"; then
    echo "fuzz: $name $(grep -E "^stat::number_of_executed_units" "$log" | tail -n 1 || true)"
  else
    echo "fuzz: $name failed; see $log" >&2
    tail -n 30 "$log" >&2
    status=1
  fi
done
exit $status
