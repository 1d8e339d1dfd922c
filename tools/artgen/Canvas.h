#pragma once

#include <QBrush>
#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QPoint>
#include <QRandomGenerator>

#include <functional>

class Face;

struct Shadow
{
    QColor colour = Qt::transparent;
    QPoint offset;
    int blur = 0;
};

struct LayerStyle
{
    Shadow shadow = {};
    Shadow halo = {};   // a second, wider shadow that lifts light things off a light ground
    // When set, the shadows fade out towards the edges of this rectangle: a
    // word and its highlight picture then both have no shadow left where the
    // picture's edge lies, and no seam shows when one replaces the other.
    QRect shadowBounds = {};
    int blur = 0;       // blurs the element itself, for things out of focus
    qreal opacity = 1;
};

struct TextLook
{
    QBrush fill = QBrush(Qt::white);
    QColor outline = Qt::transparent;
    qreal outlineWidth = 0;
    Shadow shadow = {};
    Shadow halo = {};
    QRect shadowBounds = {};
};

QImage newLayer(QSize size);

// Gaussian-like blur made of three box passes each way. Outside the image
// counts as transparent unless extendEdges repeats the border pixels.
void blurImage(QImage &image, int radius, bool extendEdges = false);

// Draws one element on its own transparent layer first, so that it can cast
// a soft shadow, be blurred or faded as a whole before it lands on target.
void paintLayer(QImage &target, const std::function<void(QPainter &)> &draw, const LayerStyle &style = {});

void paintText(QImage &target, const QPainterPath &path, const TextLook &look);

// Moves path so that its ink box is centred on centre. The move is snapped to
// whole pixels: a word shared by several pictures then rasterises identically
// in all of them whenever their rectangles sit on whole pixels too.
QPainterPath centredOn(const QPainterPath &path, QPointF centre);
QPainterPath inkAt(const QPainterPath &path, QPointF topLeft);

// Largest pixel size (up to maxPx) at which text's ink fits into box.
qreal fitPx(const Face &face, const QString &text, QSizeF box, qreal maxPx, qreal tracking = 0);

QBrush verticalGradient(const QRectF &rect, const QColor &top, const QColor &bottom);

// Random helpers over a seeded generator, so every run paints the same picture.
qreal uniform(QRandomGenerator &rng, qreal low, qreal high);
