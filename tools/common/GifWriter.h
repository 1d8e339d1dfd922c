// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/Result.h"

#include <QImage>
#include <QString>

// Qt reads GIF but cannot write it; the generators write theirs through giflib.
// The result is a single-frame GIF89a with no transparent colour and a palette of up to
// 256 colours chosen by libimagequant, dithered where that smooths a gradient,
// in a file readable by every user (mode 0644, whatever the umask). A failure says why, with
// the system's reason when the file cannot be made.
Result<> writeGif(const QImage &image, const QString &path);
