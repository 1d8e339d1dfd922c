#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Miraduoka developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Shared set-up of run.sh and test.sh: installs what is missing (Debian packages, the npm
# packages of package-lock.json), then configures and builds into build/.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  g++ cmake make pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libqt6svg6 libgif-dev libimagequant-dev librsvg2-dev
  libsoxr-dev libpulse-dev libsndfile1-dev python3-fonttools
  fonts-lxgw-wenkai fonts-arphic-ukai fonts-noto-color-emoji
  unicode-data rime-data-pinyin-simp bzip2
  espeak-ng sox pulseaudio pulseaudio-utils
  xdg-utils
  desktop-file-utils appstream dpkg-dev file
  # the checked build and the fuzzers of .ci/run and scripts/fuzz.sh
  clang libclang-rt-14-dev time
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
# Node.js may come from elsewhere with its own npm; only ask Debian for it when absent.
command -v npm >/dev/null 2>&1 || missing+=(nodejs npm)
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi

# Speech runtime, fonts and picture sets, exactly as package-lock.json pins them (integrity
# hashes checked by npm): the native library loaded at run time is the one we checked.
if [ ! -f node_modules/.installed ] || [ package-lock.json -nt node_modules/.installed ] \
   || [ package.json -nt node_modules/.installed ]; then
  npm ci --no-audit --no-fund
  touch node_modules/.installed
fi

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$(nproc)"
