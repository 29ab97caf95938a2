#!/usr/bin/env bash
# Source checks that the compiler cannot make. Exit status 1 lists the offending lines.
#
# g++ 12 may destroy a temporary made inside a co_await expression twice; wait objects are
# built in a named local and the local is awaited (engine/sched/routine.h). Refused here:
# `co_await` on a braced temporary of any type, and on a WaitUntil or WaitDone made in place.
set -euo pipefail
cd "$(dirname "$0")/.."

braced='co_await[[:space:]]+[A-Za-z_][A-Za-z0-9_:]*(<[^;]*>)?[[:space:]]*\{'
in_place='co_await[[:space:]]+(eng::)?(WaitUntil|WaitDone)[[:space:]]*[({<]'
hits=$(git ls-files -z -- '*.cpp' '*.h' '*.hpp' '*.cc' | xargs -0 grep -nHE "$braced|$in_place" || true)
if [ -n "$hits" ]; then
  echo "$hits"
  echo "error: co_await on a temporary wait object; build it in a named local and await that" >&2
  exit 1
fi
