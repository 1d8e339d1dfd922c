// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QLoggingCategory>

// miraduoka.scenes: the picture index and the pictures.
Q_DECLARE_LOGGING_CATEGORY(lcScenes)
