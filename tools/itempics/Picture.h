// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "IconSets.h"
#include "Shot.h"

#include <QImage>

// Turns a shot's source into a trimmed picture with transparent surroundings.
class PictureMaker
{
public:
    // drawings: the folder of our own drawings, "name-N.svg" for "draw:name.N".
    PictureMaker(IconSets &sets, const QString &drawings) : m_sets(sets), m_drawings(drawings) { }
    Result<QImage> make(const Shot &shot, int size);

private:
    IconSets &m_sets;
    QString m_drawings;
};

// Fills a one-colour silhouette with colour bands ("#c1|.45|#c2", top to bottom)
// and its enclosed holes with a pale tint, so it reads as a coloured sticker.
QImage colourSilhouette(const QImage &shape, const QString &paint);
QImage shiftHue(const QImage &image, int degrees);
