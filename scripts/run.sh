#!/usr/bin/env bash
# Sets up (Debian packages), builds and runs the game headless: `scripts/run.sh [tiara play options]`.
set -euo pipefail
cd "$(dirname "$0")/.."
"scripts/install-deps.sh"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target tiara >/dev/null
# The demo's pictures go to build/shots unless the caller names a folder.
for arg in "$@"; do
  case "$arg" in --shots|--shots=*) exec build/app/tiara play "$@" ;; esac
done
exec build/app/tiara play --shots build/shots "$@"
