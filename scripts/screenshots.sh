#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Miraduoka developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Takes the software centre's screenshots (packaging/screenshots/) from the real game, with
# typed words in place of a microphone, on a virtual 1366x768 screen.
#   scripts/screenshots.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
out=packaging/screenshots
game=$build/game/miraduoka
for tool in Xvfb import; do
  command -v "$tool" >/dev/null || { echo "screenshots: $tool is missing (Debian packages xvfb, imagemagick)" >&2; exit 1; }
done
[ -x "$game" ] || { echo "screenshots: build the game first ($game)" >&2; exit 1; }
mkdir -p "$out"

display=:$((90 + RANDOM % 9))
Xvfb "$display" -screen 0 1366x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
config=$(mktemp -d)
trap 'kill $xvfb 2>/dev/null || true; rm -rf "$config"' EXIT
sleep 1

shot() { DISPLAY=$display import -window root "$out/$1.png"; }
{
  sleep 3; shot menu
  echo 动物; sleep 1.5
  echo 老虎; sleep 3.5; shot scene   # after the sign's smile
  echo 帮助; sleep 1.5; shot help
  echo 退出; sleep 1
} | DISPLAY=$display XDG_CONFIG_HOME=$config "$game" --typed --no-sounds 2>/dev/null
echo "screenshots: $(ls "$out")"
