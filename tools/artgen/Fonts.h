// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/Result.h"

#include <QFont>
#include <QPainterPath>
#include <QRawFont>
#include <QString>

// One typeface, from a font file or an installed font, whose letters become outlines.
class Face
{
public:
    bool loadFile(const QString &path);
    bool loadSystemFont(const QString &family, QFont::Weight weight);
    // Characters this face lacks are taken from the fallback face.
    void setFallback(const Face *face) { m_fallback = face; }

    // Characters asked for so far but found neither here nor in the fallback.
    QString missing() const { return m_missing; }
    // Outline of one line of text at pixel size px, pen starting at (0, 0) on
    // the baseline; tracking is extra room between letters, in ems.
    QPainterPath path(const QString &text, qreal px, qreal tracking = 0) const;

private:
    const QRawFont *fontFor(char32_t c) const;

    QRawFont m_font;
    const Face *m_fallback = nullptr;
    mutable QString m_missing;
};

// Largest pixel size (up to maxPx) at which text's ink fits into box.
qreal fitPx(const Face &face, const QString &text, QSizeF box, qreal maxPx, qreal tracking = 0);

struct Fonts
{
    Face brush;    // Ma Shan Zheng: command words, vocabulary, banners
    Face round;    // ZCOOL KuaiLe: the program name and other playful bits
    Face kai;      // LXGW WenKai
    Face kaiBold;  // LXGW WenKai Bold: the help titles
    QString kaiFamily;

    // The brush and round faces are the TrueType files the build merged from their web-font
    // subsets; the Kai face is installed.
    Result<> load(const QString &brushFile, const QString &roundFile);
    // Characters any face could not paint, so the run can fail instead of
    // quietly leaving gaps in the pictures.
    QString missing() const;
    QFont bodyFont(int pixelSize, bool bold = false) const;
};
