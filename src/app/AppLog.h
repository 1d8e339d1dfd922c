// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QLoggingCategory>

// miraduoka.game: start-up, screens opened and closed, settings.
Q_DECLARE_LOGGING_CATEGORY(lcGame)
