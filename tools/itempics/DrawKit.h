/*
 * Builds simple vector shapes and paints them through a QPainter with a common look. The shape
 * helpers return a QPainterPath, which callers pass to the painting helpers or combine first. The
 * painting helpers set the painter's pen, and some its brush, and leave them changed, so code that
 * paints directly must set both itself. Paint order is the only depth: later shapes cover earlier
 * ones.
 */
#pragma once

// Shared shapes and paints for the hand-drawn pictures. Every drawing works in a
// 100-unit box with y pointing down.

#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <initializer_list>

namespace kit {

constexpr double Pi = 3.14159265358979;

inline QColor rgb(QRgb value)
{
    return QColor::fromRgb(value);
}

// Angles grow clockwise on screen because y points down. With centre (52, 41), radius 6 and -90
// degrees the result is (52, 35), straight above.
inline QPointF polar(QPointF centre, double radius, double degrees)
{
    const double a = degrees * Pi / 180;
    return centre + QPointF(std::cos(a) * radius, std::sin(a) * radius);
}

inline QPainterPath ellipse(double x, double y, double w, double h)
{
    QPainterPath path;
    path.addEllipse(QRectF(x, y, w, h));
    return path;
}

inline QPainterPath roundRect(double x, double y, double w, double h, double radius)
{
    QPainterPath path;
    path.addRoundedRect(QRectF(x, y, w, h), radius, radius);
    return path;
}

inline QPainterPath polygon(std::initializer_list<QPointF> points)
{
    QPainterPath path;
    path.addPolygon(QPolygonF(QList<QPointF>(points)));
    // addPolygon leaves the outline open, so without this the pen in body would skip the side from
    // the last point to the first.
    path.closeSubpath();
    return path;
}

// The house style: a soft top-left light, a darker edge of the same colour.
inline void body(QPainter &p, const QPainterPath &path, const QColor &base, double outline = 1.0)
{
    const QRectF b = path.boundingRect();
    QLinearGradient g(b.topLeft(), b.bottomRight());
    g.setColorAt(0, base.lighter(116));
    g.setColorAt(0.5, base);
    g.setColorAt(1, base.darker(116));
    // Zero has to mean no pen at all, since Qt draws a pen of width 0 as a one-pixel line.
    if (outline > 0)
        p.setPen(QPen(base.darker(160), outline, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    else
        p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPath(path);
}

inline void flat(QPainter &p, const QPainterPath &path, const QColor &colour)
{
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(path);
}

inline void gloss(QPainter &p, const QRectF &r, int alpha = 120)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, alpha));
    p.drawEllipse(r);
}

inline void line(QPainter &p, QPointF a, QPointF b, const QColor &colour, double width)
{
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(a, b);
}

inline void curve(QPainter &p, const QPainterPath &path, const QColor &colour, double width)
{
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // drawPath fills even an open path when a brush is set, so a brush left by body would flood
    // the bend.
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

// A pointed leaf from `base`, `length` long, turned `degrees` from pointing right.
inline void leaf(QPainter &p, QPointF base, double length, double degrees, const QColor &colour, double width = 0.32)
{
    p.save();
    // Moving before turning makes the leaf pivot on its base.
    p.translate(base);
    p.rotate(degrees);
    QPainterPath shape;
    shape.moveTo(0, 0);
    // The edge stays inside its control points: length 26 and width 0.32 give about 5.6 units on
    // either side of the midrib.
    shape.cubicTo(length * 0.25, -length * width, length * 0.7, -length * width * 0.8, length, 0);
    shape.cubicTo(length * 0.7, length * width * 0.8, length * 0.25, length * width, 0, 0);
    body(p, shape, colour, 0.8);
    line(p, {length * 0.05, 0}, {length * 0.8, 0}, colour.darker(135), 0.8);
    p.restore();
}

// Two joined curves make the curl. Size 10 from (49, 8) passes (55, 16) and ends at (56, 12.5).
inline void tendril(QPainter &p, QPointF start, double size, const QColor &colour)
{
    QPainterPath path;
    path.moveTo(start);
    path.cubicTo(start + QPointF(size, -size * 0.2), start + QPointF(size * 1.2, size * 0.9),
                 start + QPointF(size * 0.6, size * 0.8));
    path.cubicTo(start + QPointF(size * 0.2, size * 0.7), start + QPointF(size * 0.4, size * 0.3),
                 start + QPointF(size * 0.7, size * 0.45));
    curve(p, path, colour, 1.2);
}

} // namespace kit

// The drawings themselves; `variant` picks colours and poses.
void drawGourd(QPainter &p, int variant);
void drawPumpkin(QPainter &p, int variant);
void drawChrysanthemum(QPainter &p, int variant);
void drawWheat(QPainter &p, int variant);
void drawRice(QPainter &p, int variant);
void drawCabbage(QPainter &p, int variant);
void drawOstrich(QPainter &p, int variant);
void drawTank(QPainter &p, int variant);
void drawBridge(QPainter &p, int variant);
void drawGreatWall(QPainter &p, int variant);
void drawWindmill(QPainter &p, int variant);
void drawCarrier(QPainter &p, int variant);
void drawBalloon(QPainter &p, int variant);
void drawBun(QPainter &p, int variant);
void drawJet(QPainter &p, int variant);
void drawRowboat(QPainter &p, int variant);
void drawWindow(QPainter &p, int variant);
