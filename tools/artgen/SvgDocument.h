// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/Result.h"

#include <QBrush>
#include <QColor>
#include <QImage>
#include <QMap>
#include <QPainterPath>
#include <QPoint>
#include <QRect>
#include <QString>

// A soft shadow: the shape in one colour, blurred and moved. blur is the radius of the three
// box passes that make the blur.
struct Shadow
{
    QColor colour = Qt::transparent;
    QPoint offset;
    int blur = 0;
};

struct TextLook
{
    QBrush fill = QBrush(Qt::white);   // a colour or a gradient
    QColor outline = Qt::transparent;
    qreal outlineWidth = 0;
    Shadow shadow = {};
    Shadow halo = {};   // a second, wider shadow that lifts light things off a light ground
    // When set, the shadows fade out towards the edges of this rectangle: a word and its
    // highlight picture then both have no shadow left where the picture's edge lies, and no
    // seam shows when one replaces the other.
    QRect shadowBounds = {};
};

// One picture of the artwork: SVG files of data/art set in place, and words as outlines on
// top, drawn by librsvg when complete.
class SvgDocument
{
public:
    explicit SvgDocument(QSize size);

    // The drawing of an SVG file as an element that fills area (its view box stretched onto
    // it), or empty when svg is no drawing. Its ids get prefix, so that drawings placed
    // together keep apart.
    static QString placed(const QByteArray &svg, const QRectF &area, const QString &prefix);
    void addText(const QPainterPath &path, const TextLook &look);
    // Any element, drawn with shadow (and halo) under it.
    void addElement(const QString &element, const Shadow &shadow = {}, const Shadow &halo = {});

    // A paint for fill or stroke: a colour, a linear or a radial gradient.
    QString paint(const QBrush &brush);
    QString text() const;
    Result<QImage> render() const;

    static QString number(qreal value);
    static QString pathData(const QPainterPath &path);

private:
    QString define(const QString &kind, const QString &definition);
    QString shadowFilter(const Shadow &shadow, const Shadow &halo, bool withSource);
    QString fadeMask(const QRect &bounds);

    QSize m_size;
    QString m_defs;
    QString m_body;
    QMap<QString, QString> m_defined; // definition -> id
};
