// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ScenesLog.h"

Q_LOGGING_CATEGORY(lcScenes, "miraduoka.scenes", QtInfoMsg)
