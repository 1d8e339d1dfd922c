// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/Result.h"

#include <QList>
#include <QString>

// The desktop icon for an icon theme folder (hicolor), drawn from the mascot's drawings of
// artDir (data/art): <root>/<N>x<N>/apps/<name>.png for each size and
// <root>/scalable/apps/<name>.svg, the large drawing itself.
Result<> writeThemeIcons(const QString &artDir, const QString &root, const QString &name, const QList<int> &sizes);
