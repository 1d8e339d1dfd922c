// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QIcon>
#include <QRectF>

class QPainter;

// The game's mascot: a smiling yellow face wearing a grey headset with a small microphone at
// its lower right. Its drawing is data (data/art/mascot.svg, compiled in): the icon is drawn
// from it, and the listening sign gives it its moods.
namespace mascot {

struct Look
{
    enum class Eyes { Open, Closed };
    enum class Mouth { Smile, Talking, Grin, Wondering };
    Eyes eyes = Eyes::Open;
    Mouth mouth = Mouth::Smile;
    qreal mouthOpen = 0; // 0 to 1, for Talking
};

// Draws the face into the largest square at the top left of box.
void drawHeadsetFace(QPainter &p, const QRectF &box, const Look &look = {});

// The window icon: the desktop icon's pictures at every size the build made.
QIcon windowIcon();

} // namespace mascot
