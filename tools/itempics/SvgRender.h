#pragma once

#include <QByteArray>
#include <QImage>

// Renders an emoji SVG so the longer side is `size` pixels.
// Qt's own reader skips clip paths and drops the paint of <use> copies, which the
// Noto sets rely on; both are resolved here before Qt sees the document.
QImage renderSvg(const QByteArray &document, int size);
