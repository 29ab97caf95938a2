#!/usr/bin/env bash
# The source check refuses an include that reaches a higher layer and passes the same include
# from a layer above: run on a throw-away repository holding one file of each kind.
set -euo pipefail
check="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/scripts" "$work/framework/utils" "$work/scenes" "$work/widgets"
cp "$check" "$work/scripts/check-sources.sh"
cd "$work"
git init -q .
printf '#include "scenes/home/main_scene.h"\n' > scenes/ok.cpp
printf '#include "widgets/yx_gui_tools.h"\n' > scenes/also_ok.cpp
git add -A
scripts/check-sources.sh
printf '#pragma once\n  #  include "widgets/yx_gui_tools.h"\n' > framework/utils/up.h
printf '#include "app/game_host.h"\n' > widgets/up.cpp
git add -A
if out=$(scripts/check-sources.sh 2>&1); then
  echo "the check passed an include of a higher layer" >&2
  exit 1
fi
for want in "framework/utils/up.h:2:" "widgets/up.cpp:1:"; do
  grep -qF "$want" <<<"$out" || { echo "the check did not name $want; it said: $out" >&2; exit 1; }
done
