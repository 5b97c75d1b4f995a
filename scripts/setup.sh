#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what Mendora needs to build, run and be tested (Debian 12 or Ubuntu packages only),
# then configures and builds it into ./build. Safe to run again: apt-get skips what is there.
set -euo pipefail
cd "$(dirname "$0")/.."

# imagemagick reads SVG only with the -extra coders: the icon check renders resources/mendora.svg.
packages=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins qt6-wayland libgl-dev libxcb1-dev
    fonts-liberation
    xvfb xauth openbox xdotool x11-utils imagemagick libmagickcore-6.q16-6-extra
    binutils-mingw-w64-x86-64 desktop-file-utils appstream dpkg-dev
    clang-format
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ "${#missing[@]}" -gt 0 ]; then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    export DEBIAN_FRONTEND=noninteractive
    $sudo apt-get update -q
    $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

werror=OFF
[ -n "${CI:-}" ] && werror=ON
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMENDORA_WERROR="$werror"
cmake --build build --parallel
