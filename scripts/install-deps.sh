#!/usr/bin/env bash
# Installs every Debian package the project builds, tests or runs with.
# Idempotent: does nothing (quietly) when everything is already there.
set -euo pipefail

PACKAGES=(
  # toolchain
  build-essential cmake ninja-build ccache pkg-config git lld
  clang libclang-rt-14-dev
  # tests and benchmarks (python3: the content generators and their test)
  python3 libgtest-dev libgmock-dev libbenchmark-dev
  # engine and game libraries
  libglm-dev nlohmann-json3-dev libpugixml-dev libplist-dev
  liblzma-dev libssl-dev zlib1g-dev
  libpng-dev libjpeg62-turbo-dev libfreetype-dev fonts-dejavu-core
  libcurl4-openssl-dev libcpp-httplib-dev
  libsqlite3-dev libbullet-dev libcli11-dev
  # the desktop window (`tiara window`; its tests run on a virtual display)
  libsdl2-dev xvfb
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
