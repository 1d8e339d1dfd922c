// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "WordLabel.h"

#include "BrushFace.h"

namespace {
// 72 points at the design's 96 dots per inch.
constexpr int WordPixels = 96;
}

WordLabel::WordLabel(QWidget *stage) : QLabel(stage)
{
    QFont brush;
    brush.setFamilies(brushface::families());
    brush.setPixelSize(WordPixels);
    setFont(brush);
    QPalette red = palette();
    red.setColor(QPalette::WindowText, QColor(255, 0, 0));
    setPalette(red);
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setAttribute(Qt::WA_TranslucentBackground);
    // Moves over the word change no highlight.
    setAttribute(Qt::WA_NoMousePropagation);
}
