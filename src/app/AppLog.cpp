// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "AppLog.h"

Q_LOGGING_CATEGORY(lcGame, "miraduoka.game", QtInfoMsg)
