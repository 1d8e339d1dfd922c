#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Miraduoka developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds, and starts the game.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
exec build/game/miraduoka "$@"
