// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/Result.h"

#include <QByteArray>
#include <QImage>
#include <QString>

// Renders an SVG document so the longer side of its view box is `size` pixels.
// librsvg draws it: the emoji sets and the artwork rely on clip paths, painted <use> copies,
// masks and blur filters, which Qt's own SVG reader skips or gets wrong.
Result<QImage> renderSvg(const QByteArray &document, int size);
