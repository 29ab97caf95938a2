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

# The layers: a folder never includes one above it (engine < framework < characters, widgets,
# toolkit and services < scenes < app); the framework includes only the engine and the
# catalogue, and the engine nothing of the game. Each line: a folder and the folders it must
# not include. Tests, benchmarks and fuzz targets may include anything.
layers=(
  "engine:framework|catalogue|characters|widgets|toolkit|services|scenes|app"
  "catalogue:framework|characters|widgets|toolkit|services|scenes|app"
  "framework:characters|widgets|toolkit|services|scenes|app"
  "characters:scenes|app"
  "widgets:scenes|app"
  "toolkit:scenes|app"
  "services:scenes|app"
  "scenes:app"
)
up=""
for layer in "${layers[@]}"; do
  dir=${layer%%:*}
  found=$(git ls-files -z -- "$dir/*.cpp" "$dir/*.h" "$dir/*.hpp" "$dir/*.cc" |
          xargs -0 -r grep -nHE "^[[:space:]]*#[[:space:]]*include[[:space:]]*[\"<](${layer#*:})/" || true)
  [ -n "$found" ] && up="$up$found"$'\n'
done
if [ -n "$up" ]; then
  printf '%s' "$up"
  echo "error: an include reaches a higher layer; move the piece to the layer it belongs to, or register it from app/" >&2
  exit 1
fi
