// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/Result.h"

#include <QImage>
#include <QList>
#include <QString>

struct Designs;
struct Fonts;

struct Picture
{
    QString file;
    QImage image;
    // The whole drawing, for the game to draw again at the screen's resolution.
    QByteArray svg;
};

// Every picture of the game's screens: the drawings of artDir (data/art) with the words of
// each screen's design laid out on them. Empty, with the reason in error, when a drawing is
// missing or does not render, or the designs' words do not fit their places.
Result<QList<Picture>> drawScreens(const Fonts &fonts, const QString &artDir, const Designs &designs);
