/*
 * Paints a tank, bridges, the Great Wall, windmills, aircraft carriers, balloons, buns, jets,
 * rowboats and windows. Each public function turns its variant into a colour, a pose or extra
 * details by remainder, then paints from back to front. Helpers near the top supply a smoothed
 * ridge line for the wall and the water under the bridges; others draw parts that are repeated at
 * different places and sizes. Clips are set between save and restore, so they end before the next
 * part is painted.
 */
#include "DrawKit.h"

#include <QList>
#include <array>

using namespace kit;

namespace {

// Samples a smooth curve through `points` (Catmull-Rom), `steps` samples per span.
QList<QPointF> smooth(const QList<QPointF> &points, int steps)
{
    // The result passes through every given point. The list must hold at least one point, because
    // the last one is read at the end.
    QList<QPointF> out;
    for (qsizetype i = 0; i + 1 < points.size(); ++i) {
        // A span needs a neighbour on either side. At the ends of the list the index is clamped,
        // so the end point stands in for its missing neighbour.
        const QPointF p0 = points[std::max<qsizetype>(0, i - 1)], p1 = points[i], p2 = points[i + 1],
                      p3 = points[std::min(points.size() - 1, i + 2)];
        // k stops short of t = 1, since the next span starts with that same point. The final point
        // is therefore added after the loop: 7 points at 12 steps give 6 * 12 + 1 = 73 samples.
        for (int k = 0; k < steps; ++k) {
            const double t = double(k) / steps, t2 = t * t, t3 = t2 * t;
            out.append(0.5 * ((2 * p1) + (-p0 + p2) * t + (2 * p0 - 5 * p1 + 4 * p2 - p3) * t2
                              + (-p0 + 3 * p1 - 3 * p2 + p3) * t3));
        }
    }
    out.append(points.last());
    return out;
}

// Returns the height of the curve at x by interpolating between the two samples around it. The x
// values must not decrease along the curve, because the first sample at or beyond x is taken as
// the right-hand one.
double ridgeAt(const QList<QPointF> &curve, double x)
{
    for (qsizetype i = 1; i < curve.size(); ++i) {
        if (curve[i].x() >= x) {
            const QPointF a = curve[i - 1], b = curve[i];
            // Two samples at the same x would divide by zero, so the left one's height is used.
            const double t = b.x() == a.x() ? 0 : (x - a.x()) / (b.x() - a.x());
            return a.y() + (b.y() - a.y()) * t;
        }
    }
    // Anything to the right of the curve gets the height of its last point.
    return curve.last().y();
}

void water(QPainter &p, double top)
{
    // The rectangle runs 2 units past the box on the left, right and bottom, so no gap shows at
    // the rim.
    const QRectF r(-2, top, 104, 100 - top + 2);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, rgb(0xff86cdeb));
    g.setColorAt(1, rgb(0xff4fa6d8));
    p.fillRect(r, g);
    for (int i = 0; i < 3; ++i)
        line(p, {8.0 + i * 30, top + 5 + (i % 2) * 6}, {20.0 + i * 30, top + 5 + (i % 2) * 6},
             QColor(255, 255, 255, 150), 1);
}

// ---- tank --------------------------------------------------------------------------------

} // namespace

void drawTank(QPainter &p, int variant)
{
    const std::array<QColor, 5> paints{rgb(0xff6e8b3d), rgb(0xff708a45), rgb(0xffc9a86a), rgb(0xff57b347),
                                       rgb(0xff7d8a96)};
    // Colours and extras both follow variant % 5: 1 also gets the camouflage and 3 the star.
    const QColor paint = paints[variant % 5];
    body(p, roundRect(8, 62, 84, 22, 11), rgb(0xff4a4d48), 1);
    flat(p, roundRect(11, 65, 78, 3, 1.5), rgb(0xff62665f));
    for (int i = 0; i < 6; ++i) {
        // Six wheels stand 13 units apart, with centres from x 18 to 83, inside the track that
        // spans 8 to 92.
        const QPointF c(18 + i * 13, 74);
        body(p, ellipse(c.x() - 6.2, c.y() - 6.2, 12.4, 12.4), rgb(0xff9a9f97), 0.8);
        flat(p, ellipse(c.x() - 2.4, c.y() - 2.4, 4.8, 4.8), rgb(0xff5b5f59));
    }
    line(p, {34, 32}, {27, 8}, rgb(0xff444444), 1);
    const QPainterPath hull = polygon({{8, 63}, {18, 50}, {86, 50}, {95, 63}});
    QPainterPath turret;
    turret.moveTo(30, 50);
    turret.lineTo(32, 40);
    turret.cubicTo(34, 32, 44, 30, 52, 30);
    turret.lineTo(62, 30);
    turret.cubicTo(70, 30, 72, 36, 72, 42);
    turret.lineTo(72, 50);
    turret.closeSubpath();
    // The gun barrel starts at x 70 while the turret reaches 72, so the turret, painted later,
    // covers its root.
    body(p, roundRect(70, 37, 28, 5, 2), paint.darker(112), 0.8);
    body(p, roundRect(96, 35.5, 6, 8, 1.5), paint.darker(125), 0.8);
    body(p, hull, paint, 1);
    body(p, turret, paint.lighter(106), 1);
    if (variant % 5 == 1) {
        // Camouflage patches, kept inside the armour.
        QPainterPath armour = hull.united(turret);
        p.save();
        p.setClipPath(armour);
        const std::array<QRectF, 6> blots{QRectF(20, 50, 16, 8), QRectF(48, 54, 18, 7), QRectF(74, 50, 14, 9),
                                          QRectF(38, 32, 14, 9), QRectF(58, 38, 12, 8), QRectF(30, 44, 10, 6)};
        for (size_t i = 0; i < blots.size(); ++i)
            flat(p, ellipse(blots[i].x(), blots[i].y(), blots[i].width(), blots[i].height()),
                 i % 2 ? rgb(0xff3f5a2a) : rgb(0xffb59d62));
        p.restore();
    }
    body(p, ellipse(42, 26, 14, 6), paint.darker(115), 0.8);
    line(p, {10, 63}, {94, 63}, paint.darker(150), 1.2);
    gloss(p, QRectF(38, 33, 16, 4), 70);
    if (variant % 5 == 3) {
        // The toy one gets a bright star.
        QPainterPath star;
        for (int i = 0; i < 10; ++i) {
            // Ten points 36 degrees apart alternate between radius 6 and 2.6, which gives a
            // five-pointed star. The start at -90 puts the first tip straight up, at (52, 35).
            const QPointF pt = polar({52, 41}, i % 2 ? 2.6 : 6, -90 + i * 36);
            i ? star.lineTo(pt) : star.moveTo(pt);
        }
        star.closeSubpath();
        flat(p, star, rgb(0xffffd23f));
    }
}

// ---- stone arch bridge -------------------------------------------------------------------

namespace {

// Lays a brick pattern over a fixed area, x -2 to 102 and y 20 to 86, and lets the clip cut it to
// shape. Stonework outside that area would get no joints.
void stoneCourses(QPainter &p, const QPainterPath &clip, const QColor &stone)
{
    p.save();
    p.setClipPath(clip);
    const QColor joint = stone.darker(122);
    for (int row = 0; row < 12; ++row) {
        const double y = 20 + row * 5.5;
        line(p, {-2, y}, {102, y}, joint, 0.5);
        // Odd rows start 5 units further right, half a block, so the upright joints are staggered
        // from row to row.
        for (double x = (row % 2) * 5 - 2; x < 102; x += 10)
            line(p, {x, y}, {x, y + 5.5}, joint, 0.5);
    }
    p.restore();
}

void archRing(QPainter &p, QPointF c, double r, double thick, const QColor &stone)
{
    QPainterPath ring;
    ring.addEllipse(c, r + thick, r + thick);
    // Under the odd-even rule the inner circle cuts a hole in the outer one, leaving a ring. The
    // rectangle below then keeps its upper half.
    ring.addEllipse(c, r, r);
    QPainterPath upper;
    upper.addRect(QRectF(c.x() - r - thick - 1, c.y() - r - thick - 1, 2 * (r + thick) + 2, r + thick + 1));
    body(p, ring.intersected(upper), stone.lighter(110), 0.6);
    // With y pointing down, 180 to 360 degrees is the upper half. Steps of 12 give 16 joints,
    // including one at each foot.
    for (int a = 180; a <= 360; a += 12)
        line(p, polar(c, r, a), polar(c, r + thick, a), stone.darker(130), 0.5);
}

} // namespace

void drawBridge(QPainter &p, int variant)
{
    // One bridge design. An arch is a circle given by centre and radius; its lower half ends up
    // below the deck, so only the upper half shapes the stone.
    struct Shape
    {
        QRgb stone;
        double ends, crown; // deck height at the banks and at the middle
        QList<std::pair<QPointF, double>> arches;
    };
    const std::array<Shape, 5> shapes{
        Shape{0xffbdb7ab, 54, 37, {{{50, 80}, 27}}},
        Shape{0xffd6b98f, 54, 37, {{{50, 80}, 27}}},
        Shape{0xffc9c6be, 52, 46, {{{78, 80}, 12}, {{50, 80}, 17}, {{22, 80}, 12}}},
        Shape{0xffb3b8b0, 56, 39, {{{50, 80}, 25}}},
        Shape{0xffd9b49a, 56, 49, {{{10, 80}, 7}, {{29, 80}, 9}, {{50, 80}, 12}, {{71, 80}, 9}, {{90, 80}, 7}}},
    };
    const Shape &shape = shapes[variant % 5];
    const QColor stone = rgb(shape.stone);
    // The water comes first because it has to show through the arches cut out of the deck.
    water(p, 78);
    // Grassy banks under both ends.
    body(p, ellipse(-12, 70, 30, 20), rgb(0xff7cbf55), 0);
    body(p, ellipse(82, 70, 30, 20), rgb(0xff7cbf55), 0);
    if (variant % 5 == 3) {
        // Lily pads on the water.
        flat(p, ellipse(10, 87.5, 12, 5), rgb(0xff6fbf5a));
        flat(p, ellipse(78, 89.5, 12, 5), rgb(0xff6fbf5a));
        flat(p, ellipse(65, 84, 10, 4), rgb(0xff82c96a));
    }

    QPainterPath top;
    top.moveTo(-2, shape.ends);
    // A quadratic curve passes midway between its control point and the line joining its ends, so
    // the control point is set twice as far off to reach `crown`. For ends 54 and crown 37 it lies
    // at y 20, and the middle comes to (54 + 2 * 20 + 54) / 4 = 37.
    top.quadTo(50, 2 * shape.crown - shape.ends, 102, shape.ends);
    QPainterPath deck = top;
    // The deck goes down to y 80, the level of the arch centres, so the openings become half
    // circles.
    deck.lineTo(102, 80);
    deck.lineTo(-2, 80);
    deck.closeSubpath();
    QPainterPath openings;
    for (const auto &[c, r] : shape.arches)
        openings.addEllipse(c, r, r);
    const QPainterPath bridge = deck.subtracted(openings);
    body(p, bridge, stone, 1);
    stoneCourses(p, bridge, stone);
    for (const auto &[c, r] : shape.arches) {
        archRing(p, c, r, r * 0.2, stone);
        // The arch's reflection closes it into a ring on the water.
        p.setPen(QPen(QColor(255, 255, 255, 110), r * 0.16));
        p.setBrush(Qt::NoBrush);
        // drawArc counts in sixteenths of a degree, anticlockwise from the right, so 200 to 340
        // degrees is the lower part. The radius of 1.1 r runs along the middle of the stone ring,
        // which spans r to 1.2 r.
        p.drawArc(QRectF(c.x() - r * 1.1, c.y() - r * 1.1, r * 2.2, r * 2.2), 200 * 16, 140 * 16);
    }
    // Parapet along the top with little posts.
    curve(p, top, stone.darker(125), 7.5);
    // Stroked over a wider dark line, this leaves an edge of 0.75 above and below the parapet.
    curve(p, top, stone.lighter(112), 6);
    // Eleven posts, including one at each end, stand at equal fractions along the curve and so
    // follow its slope.
    for (int i = 0; i <= 10; ++i) {
        const QPointF at = top.pointAtPercent(i / 10.0);
        body(p, roundRect(at.x() - 1.6, at.y() - 7, 3.2, 6, 1), stone.lighter(104), 0.5);
    }
    if (variant % 5 == 3) {
        // Willow twigs hanging in from the top corner.
        for (int i = 0; i < 5; ++i) {
            // A twig starts above the box at y -6, and each next one hangs 4 units lower than the
            // last.
            QPainterPath twig;
            twig.moveTo(-4 + i * 6, -6);
            twig.quadTo(2 + i * 7, 10, -2 + i * 6.5, 30 + i * 4);
            curve(p, twig, rgb(0xff6f9a3a), 0.8);
            for (int k = 1; k < 6; ++k) {
                // Dividing by 6.0 gives the fractions 1/6 to 5/6, so both ends of the twig stay
                // bare. The leaves alternate between 140 and 100 degrees, both pointing downwards.
                const QPointF at = twig.pointAtPercent(k / 6.0);
                leaf(p, at, 5, 100 + (k % 2) * 40, rgb(0xff8cc152), 0.3);
            }
        }
    }
}

// ---- Great Wall --------------------------------------------------------------------------

namespace {

// `foot` is the middle of the tower's base. Everything else is a share of w, so far towers shrink
// evenly, outlines included.
void watchtower(QPainter &p, QPointF foot, double w, const QColor &stone)
{
    const double h = w * 1.15;
    const QRectF box(foot.x() - w / 2, foot.y() - h, w, h);
    body(p, roundRect(box.x(), box.y(), box.width(), box.height(), w * 0.04), stone.lighter(106), w * 0.05);
    // Battlements on the roof.
    for (int i = 0; i < 4; ++i)
        body(p, roundRect(box.x() + i * w * 0.28, box.y() - w * 0.16, w * 0.17, w * 0.18, w * 0.02),
             stone.lighter(106), w * 0.04);
    for (const double x : {0.22, 0.62}) {
        QPainterPath arch;
        arch.moveTo(box.x() + w * x, box.y() + h * 0.62);
        arch.lineTo(box.x() + w * x, box.y() + h * 0.42);
        // Starting at 180 and sweeping by -180 runs from the left end over the top to the right
        // end. The door and the arched window use the same sweep; a positive one would sag
        // downwards.
        arch.arcTo(QRectF(box.x() + w * x, box.y() + h * 0.32, w * 0.16, w * 0.16), 180, -180);
        arch.lineTo(box.x() + w * (x + 0.16), box.y() + h * 0.62);
        arch.closeSubpath();
        flat(p, arch, rgb(0xff4a3b2c));
    }
}

} // namespace

void drawGreatWall(QPainter &p, int variant)
{
    const int v = variant % 4;
    const QColor hillTop = v == 1 ? rgb(0xffe0a04a) : v == 3 ? rgb(0xfff4f7fb) : rgb(0xff8ccc63);
    const QColor hillFoot = v == 1 ? rgb(0xffc4652f) : v == 3 ? rgb(0xffcfdce8) : rgb(0xff5aa544);
    const QColor stone = rgb(0xffd5bf94);

    // One ridge line carries the hills, the wall, its battlements and its towers, so moving a
    // point here moves them together. It runs from x -4 to 104, past both edges of the box.
    const QList<QPointF> ridge = smooth({{-4, 70}, {16, 58}, {32, 62}, {48, 50}, {64, 36}, {80, 44}, {104, 30}}, 12);
    QPainterPath hills;
    hills.moveTo(-4, 102);
    // The hills start 3 units below the ridge and the wall's foot lies at 4, so the wall overlaps
    // the ground by 1 and leaves no gap.
    for (const QPointF &pt : ridge)
        hills.lineTo(pt + QPointF(0, 3));
    hills.lineTo(104, 102);
    hills.closeSubpath();
    QLinearGradient g(0, 30, 0, 100);
    g.setColorAt(0, hillTop);
    g.setColorAt(1, hillFoot);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPath(hills);

    // The wall is thick at the front (left) and thins as it runs away up the ridge.
    auto thickness = [](double x) { return 15 - x * 0.09; };
    QPainterPath wall;
    wall.moveTo(ridge.first() + QPointF(0, 4));
    // Goes out along the foot of the wall and comes back along its top, which yields one closed
    // shape. The height is 15 at x 0 and 6 at x 100.
    for (const QPointF &pt : ridge)
        wall.lineTo(pt + QPointF(0, 4));
    for (qsizetype i = ridge.size() - 1; i >= 0; --i)
        wall.lineTo(ridge[i] - QPointF(0, thickness(ridge[i].x())));
    wall.closeSubpath();
    body(p, wall, stone, 0.9);
    p.save();
    p.setClipPath(wall);
    // Keeps the samples whose x falls in the first 0.6 of a four-unit step: 16.0 gives 160 % 40 =
    // 0 and gets a seam, 18.0 gives 20 and does not. Negative x values pass as well, since their
    // remainder is zero or less.
    for (const QPointF &pt : ridge)
        if (int(pt.x() * 10) % 40 < 6)
            line(p, pt + QPointF(0, 4), pt - QPointF(0, thickness(pt.x())), stone.darker(118), 0.4);
    p.restore();
    // The walkway is a light line at three quarters of the wall's height.
    QPainterPath walk;
    for (const QPointF &pt : ridge)
        walk.isEmpty() ? walk.moveTo(pt - QPointF(0, thickness(pt.x()) * 0.75))
                       : walk.lineTo(pt - QPointF(0, thickness(pt.x()) * 0.75));
    curve(p, walk, stone.lighter(116), 1.6);
    // Battlements along the outer edge.
    for (double x = -2; x < 104; x += 4.2) {
        // Battlements are spaced evenly in x, not per sample, so their height on the ridge has to
        // be interpolated.
        const double t = thickness(x), top = ridgeAt(ridge, x) - t;
        // Sizes follow the wall's height, so they shrink with distance. The block is slightly
        // taller than it rises above the wall, which sets its foot into the stone.
        body(p, roundRect(x, top - t * 0.32, t * 0.24, t * 0.34, 0.3), stone, 0.4);
    }
    // The bases sit 3 units below the ridge, and the widths shrink along the wall: about 19, 15
    // and 10.
    for (const double x : {32.0, 64.0, 96.0})
        watchtower(p, {x, ridgeAt(ridge, x) + 3}, thickness(x) * 1.6, stone);
    if (v == 2) {
        // A pine in the foreground for depth.
        flat(p, polygon({{12, 62}, {2, 88}, {22, 88}}), rgb(0xff3f7f3a));
        flat(p, polygon({{12, 54}, {4, 74}, {20, 74}}), rgb(0xff4a9142));
        flat(p, roundRect(10.5, 86, 3, 8, 1), rgb(0xff6d4c30));
    }
}

// ---- windmill ----------------------------------------------------------------------------

void drawWindmill(QPainter &p, int variant)
{
    const int v = variant % 5;
    const std::array<QColor, 5> towers{rgb(0xffb9573f), rgb(0xfff2ece0), rgb(0xff9c6b43), rgb(0xffa3acb6),
                                       rgb(0xffc75b3f)};
    // Starting angle of the sails in degrees, chosen by the same index as the tower colour. Zero
    // gives an upright cross and 45 a diagonal one.
    const std::array<double, 5> turns{45, 15, 0, 30, 60};
    const QColor tower = towers[v];

    body(p, ellipse(14, 88, 72, 14), rgb(0xff79bd52), 0);
    body(p, polygon({{38, 42}, {62, 42}, {70, 95}, {30, 95}}), tower, 1);
    body(p, roundRect(31, 60, 38, 4, 1), rgb(0xff6e4b33), 0.7);
    QPainterPath door;
    door.moveTo(44, 95);
    door.lineTo(44, 84);
    door.arcTo(QRectF(44, 79, 12, 10), 180, -180);
    door.lineTo(56, 95);
    door.closeSubpath();
    body(p, door, rgb(0xff6b4a32), 0.7);
    for (const QPointF &w : {QPointF(46, 48), QPointF(46, 68)})
        body(p, roundRect(w.x(), w.y(), 8, 7, 1), rgb(0xff9fd6f2), 0.8);
    // The cap reaches down to y 44, below the tower's top edge at 42, so it covers that edge.
    body(p, polygon({{33, 44}, {50, 24}, {67, 44}}), rgb(0xff5a4636), 1);

    const QPointF hub(50, 36);
    for (int k = 0; k < 4; ++k) {
        p.save();
        p.translate(hub);
        // Each arm is drawn pointing right from the hub and turned a further 90 degrees. At 44
        // units it can reach above the box, to y -8 when it points straight up.
        p.rotate(turns[v] + k * 90);
        // A lattice sail on one side of each arm.
        const QPainterPath sail = polygon({{8, 0}, {42, 0}, {42, 9}, {8, 7}});
        body(p, sail, rgb(0xfffbf3df), 0.7);
        for (int i = 1; i < 6; ++i)
            line(p, {8.0 + i * 6.8, 0}, {8.0 + i * 6.8, 8.5}, rgb(0xffb89e7a), 0.5);
        line(p, {8, 4}, {42, 4.5}, rgb(0xffb89e7a), 0.5);
        line(p, {0, 0}, {44, 0}, rgb(0xff7a5a3c), 2);
        p.restore();
    }
    // The hub goes on after the arms and hides where they cross.
    body(p, ellipse(hub.x() - 3.5, hub.y() - 3.5, 7, 7), rgb(0xff6e4b33), 0.7);
    if (v == 4) {
        // A row of tulips at the foot.
        for (int i = 0; i < 9; ++i) {
            const double x = 8 + i * 10.5;
            line(p, {x, 100}, {x, 92}, rgb(0xff4e9a3a), 1.2);
            flat(p, roundRect(x - 2.6, 87, 5.2, 6, 2.2), i % 2 ? rgb(0xffe8453c) : rgb(0xfff7c531));
        }
    }
}

// ---- aircraft carrier --------------------------------------------------------------------

namespace {

// The shape is laid out ten units long around the origin, so scaling by size / 10 makes `size` its
// length on the deck. A size of 14 stretches it by 1.4.
void deckJet(QPainter &p, QPointF at, double size, const QColor &colour)
{
    p.save();
    p.translate(at);
    p.scale(size / 10, size / 10);
    flat(p, polygon({{-5, 0}, {5, -0.6}, {5, 0.6}}), colour);
    flat(p, polygon({{-1, 0}, {2, -4}, {3, -4}, {2, 0}}), colour);
    flat(p, polygon({{-1, 0}, {2, 4}, {3, 4}, {2, 0}}), colour);
    flat(p, polygon({{-5, 0}, {-4, -2}, {-3, -2}, {-3, 0}}), colour);
    flat(p, polygon({{-5, 0}, {-4, 2}, {-3, 2}, {-3, 0}}), colour);
    p.restore();
}

} // namespace

void drawCarrier(QPainter &p, int variant)
{
    const int v = variant % 3;
    const QColor grey = v == 1 ? rgb(0xff7f91a4) : rgb(0xff8e99a5);
    // A cartoon carrier: taller than a real one so it still reads on a small card.
    p.translate(0, 50);
    // Together with the shifts around it, this stretches heights about y 50: the hull's bottom at
    // 68 lands at 75.2 and the mast top at 16 lands at 2.4. The change stays on the painter after
    // the function returns; drawPicture ends its painter right after the call.
    p.scale(1, 1.4);
    p.translate(0, -50);
    if (v == 2) {
        // Seen from above and ahead: the long flat deck with its markings.
        const QPainterPath hull = polygon({{2, 58}, {94, 50}, {90, 66}, {14, 72}});
        const QPainterPath deck = polygon({{8, 46}, {98, 40}, {94, 50}, {2, 58}});
        // The hull comes first and the deck then covers its upper edge.
        body(p, hull, grey.darker(110), 1);
        flat(p, polygon({{12, 69}, {91, 62}, {90, 66}, {14, 72}}), rgb(0xffb84a3e));
        body(p, deck, rgb(0xff6c747d), 1);
        line(p, {10, 52}, {94, 45}, QColor(255, 255, 255, 200), 0.7);
        line(p, {30, 54}, {70, 42}, rgb(0xfff2d23c), 0.7);
        // Each jet moves 12 units right and 1.1 up, following the slant of the deck.
        for (int i = 0; i < 5; ++i)
            deckJet(p, {22.0 + i * 12, 50.5 - i * 1.1}, 8, rgb(0xffc2c9d0));
        body(p, roundRect(78, 28, 9, 14, 1), grey.lighter(115), 0.8);
        flat(p, roundRect(79, 31, 7, 2.4, 0.5), rgb(0xff3d4650));
        line(p, {82.5, 28}, {82.5, 18}, rgb(0xff555e68), 0.9);
        line(p, {79, 21}, {86, 21}, rgb(0xff555e68), 0.9);
        return;
    }
    // Side view, bow to the left.
    const QPainterPath hull = polygon({{2, 49}, {98, 49}, {94, 68}, {18, 68}});
    body(p, hull, grey, 1);
    flat(p, polygon({{14, 63}, {95, 63}, {94, 68}, {18, 68}}), rgb(0xffb84a3e));
    // The flight deck overlaps the hull's top edge at y 49 and sticks out past it at both ends.
    body(p, roundRect(0, 45, 100, 4.5, 1), rgb(0xff5e6873), 0.8);
    flat(p, roundRect(36, 53, 22, 5, 1), rgb(0xff4f5963));
    body(p, roundRect(68, 28, 13, 17, 1.5), grey.lighter(118), 0.9);
    flat(p, roundRect(69.5, 31, 10, 3, 0.6), rgb(0xff3d4650));
    line(p, {74.5, 28}, {74.5, 16}, rgb(0xff555e68), 1);
    line(p, {70.5, 19}, {78.5, 19}, rgb(0xff555e68), 1);
    // Four parked aircraft stand 13 units apart from x 14 to 53, clear of the island that begins
    // at 68.
    for (int i = 0; i < 4; ++i) {
        p.save();
        p.translate(14 + i * 13, 42.5);
        flat(p, polygon({{-5, 0}, {5, 0}, {3, -2.2}, {-3, -2.2}}), rgb(0xff6c7680));
        flat(p, polygon({{-5, 0}, {-4.5, -4}, {-3, -4}, {-2.5, 0}}), rgb(0xff6c7680));
        p.restore();
    }
    if (v == 1)
        deckJet(p, {24, 26}, 14, rgb(0xff9aa6b2));
}

// ---- hot-air balloon ---------------------------------------------------------------------

namespace {

// Gives the envelope's half-width at height y, measured in the balloon's own layout from its top
// at 4 to its mouth at 70. The outline and the coloured strips both use it, so they fit each other
// exactly.
double balloonHalfWidth(double y)
{
    // A sphere on top narrowing smoothly to the mouth.
    if (y <= 50)
        return std::sqrt(std::max(0.0, 30.0 * 30.0 - (y - 34) * (y - 34)));
    // This is the circle's half-width at y 50, about 25.4, so the lower part starts where the
    // sphere stops and no step shows.
    const double top = std::sqrt(30.0 * 30.0 - 16.0 * 16.0);
    const double t = (y - 50) / 20.0;
    // The blend is flat at both ends, which avoids a kink. At y 60, t is 0.5 and the half-width is
    // midway between 25.4 and 8, about 16.7; at y 70 it is 8.
    return top + (8 - top) * (t * t * (3 - 2 * t));
}

void balloon(QPainter &p, QPointF at, double scale, const QList<QColor> &palette)
{
    p.save();
    p.translate(at);
    p.scale(scale, scale);
    // The layout has its top centre at (50, 4). Shifting that to the origin makes `at` the top of
    // the balloon at any scale.
    p.translate(-50, -4);
    QPainterPath envelope;
    for (int i = 0; i <= 66; ++i) {
        const double y = 4 + i;
        const QPointF pt(50 + balloonHalfWidth(y), y);
        i ? envelope.lineTo(pt) : envelope.moveTo(pt);
    }
    // The first loop went down the right side; this one comes back up the left.
    for (int i = 66; i >= 0; --i)
        envelope.lineTo(50 - balloonHalfWidth(4 + i), 4 + i);
    envelope.closeSubpath();

    // Ropes and basket hang below the mouth.
    line(p, {43, 70}, {45, 83}, rgb(0xff7a5a3c), 0.7);
    line(p, {57, 70}, {55, 83}, rgb(0xff7a5a3c), 0.7);
    body(p, roundRect(43.5, 82, 13, 11, 2), rgb(0xffb07a45), 0.9);
    line(p, {44, 86}, {56, 86}, rgb(0xff8c5c30), 0.5);
    line(p, {44, 89.5}, {56, 89.5}, rgb(0xff8c5c30), 0.5);
    body(p, roundRect(42.5, 81, 15, 3, 1), rgb(0xff8c5c30), 0.6);

    const int gores = 8;
    for (int j = 0; j < gores; ++j) {
        // Equal angles round the balloon are projected with a sine, so strips look narrow at the
        // sides and wide in the middle. With 8 strips the first spans -1 to -0.92 of the
        // half-width and the fifth 0 to 0.38.
        const double k0 = std::sin(-Pi / 2 + Pi * j / gores), k1 = std::sin(-Pi / 2 + Pi * (j + 1) / gores);
        QPainterPath gore;
        for (int i = 0; i <= 66; ++i)
            i ? gore.lineTo(50 + k0 * balloonHalfWidth(4 + i), 4 + i) : gore.moveTo(50 + k0 * balloonHalfWidth(4), 4);
        for (int i = 66; i >= 0; --i)
            gore.lineTo(50 + k1 * balloonHalfWidth(4 + i), 4 + i);
        gore.closeSubpath();
        // The palette repeats when it is shorter than the strips: with six colours, strips 6 and 7
        // use the first two again. It must not be empty.
        flat(p, gore, palette[j % palette.size()]);
    }
    p.save();
    // The light is painted as a plain rectangle, so the clip keeps it on the envelope.
    p.setClipPath(envelope);
    QRadialGradient light(QPointF(38, 20), 44);
    light.setColorAt(0, QColor(255, 255, 255, 110));
    light.setColorAt(0.5, QColor(255, 255, 255, 0));
    light.setColorAt(1, QColor(0, 0, 0, 60));
    p.fillRect(QRectF(0, 0, 100, 80), light);
    p.restore();
    curve(p, envelope, palette.first().darker(150), 0.9);
    // The band at the mouth covers y 68 to 72 and hides the upper ends of the ropes at y 70.
    body(p, roundRect(41, 68, 18, 4, 1.5), palette.last().darker(130), 0.6);
    p.restore();
}

} // namespace

void drawBalloon(QPainter &p, int variant)
{
    const std::array<QList<QColor>, 5> palettes{
        QList<QColor>{rgb(0xffe84c3d), rgb(0xfff39c34), rgb(0xfff7d038), rgb(0xff5cbf4a), rgb(0xff3d9ae0),
                      rgb(0xff9b59c6)},
        QList<QColor>{rgb(0xffe2403a), rgb(0xfffaf6ee)},
        QList<QColor>{rgb(0xff2f86d6), rgb(0xfff7cf3a)},
        QList<QColor>{rgb(0xffef6fa6), rgb(0xffb58ae0)},
        QList<QColor>{rgb(0xff45b35c), rgb(0xfff28a2e)},
    };
    // The first five variants show one balloon with its own palette; the sixth shows three, with
    // the largest painted last and so in front.
    const int v = variant % 6;
    if (v < 5) {
        balloon(p, {50, 4}, 1, palettes[v]);
        return;
    }
    balloon(p, {26, 30}, 0.5, palettes[2]);
    balloon(p, {78, 14}, 0.45, palettes[3]);
    balloon(p, {52, 28}, 0.72, palettes[0]);
}

// ---- steamed bun -------------------------------------------------------------------------

namespace {

void bun(QPainter &p, double cx, double bottom, double w)
{
    // The height is 0.76 of the width, so a bun 84 wide is about 64 high. The remaining measures
    // are shares of these two.
    const double h = w * 0.76;
    QPainterPath shape;
    shape.moveTo(cx - w * 0.5, bottom - h * 0.2);
    shape.cubicTo(cx - w * 0.52, bottom - h * 0.72, cx - w * 0.18, bottom - h * 0.98, cx, bottom - h);
    shape.cubicTo(cx + w * 0.18, bottom - h * 0.98, cx + w * 0.52, bottom - h * 0.72, cx + w * 0.5, bottom - h * 0.2);
    shape.cubicTo(cx + w * 0.49, bottom - h * 0.02, cx - w * 0.49, bottom - h * 0.02, cx - w * 0.5, bottom - h * 0.2);
    // The bright centre lies up and to the left, so the lower right edge turns brown.
    QRadialGradient g(QPointF(cx - w * 0.15, bottom - h * 0.7), w * 0.75);
    g.setColorAt(0, rgb(0xfffffdf8));
    g.setColorAt(0.55, rgb(0xfff7ead2));
    g.setColorAt(1, rgb(0xffdcbd8a));
    p.setPen(QPen(rgb(0xffbf9a66), w * 0.018));
    p.setBrush(g);
    p.drawPath(shape);
    // Pleats twist down from the knot on top.
    const QPointF knot(cx, bottom - h * 0.95);
    for (int i = 0; i < 9; ++i) {
        // The nine pleats run from 200 to 340 degrees, left to right below the knot, since the
        // sine is negated for y pointing down.
        const double a = 200 + i * 17.5;
        const QPointF end = knot + QPointF(std::cos(a * Pi / 180) * w * 0.3, -std::sin(a * Pi / 180) * h * 0.42);
        // The bend uses an angle 25 degrees smaller than the end, which gives the twist. For the
        // middle pleat the end lies straight below the knot while the bend is pulled to the left.
        const QPointF bend = knot + QPointF(std::cos((a - 25) * Pi / 180) * w * 0.2,
                                            -std::sin((a - 25) * Pi / 180) * h * 0.2);
        QPainterPath pleat;
        pleat.moveTo(knot);
        pleat.quadTo(bend, end);
        curve(p, pleat, rgb(0xffc9a574), w * 0.02);
    }
    // The knob covers the point where the pleats meet.
    body(p, ellipse(cx - w * 0.06, bottom - h * 1.02, w * 0.12, h * 0.1), rgb(0xfff6e8d0), w * 0.01);
    gloss(p, QRectF(cx - w * 0.36, bottom - h * 0.62, w * 0.12, h * 0.22), 140);
}

void steam(QPainter &p, double cx, double top)
{
    // Three wisps stand 12 units apart and rise 17 units from `top`, with a thin bluish line over
    // the white to keep them visible on a light ground.
    for (int i = -1; i <= 1; ++i) {
        QPainterPath wisp;
        const double x = cx + i * 12;
        wisp.moveTo(x, top);
        wisp.cubicTo(x - 5, top - 6, x + 5, top - 10, x, top - 17);
        curve(p, wisp, QColor(255, 255, 255, 210), 2.6);
        curve(p, wisp, QColor(200, 215, 230, 120), 0.8);
    }
}

void plate(QPainter &p, double cy)
{
    body(p, ellipse(6, cy - 8, 88, 18), rgb(0xfff4f7fa), 0.9);
    p.setPen(QPen(rgb(0xff6fa3d8), 1.2));
    // body leaves its gradient brush set, which would fill the blue ring.
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(10, cy - 6.5, 80, 15));
}

} // namespace

void drawBun(QPainter &p, int variant)
{
    switch (variant % 5) {
    case 0:
        bun(p, 50, 90, 84);
        break;
    case 1: {
        // Three buns in a bamboo steamer.
        const QColor bamboo = rgb(0xffd8b26e);
        body(p, ellipse(6, 52, 88, 20), bamboo.darker(125), 1);
        flat(p, ellipse(10, 55, 80, 15), rgb(0xffb98e4e));
        bun(p, 30, 70, 36);
        bun(p, 70, 70, 36);
        bun(p, 50, 76, 40);
        // The front wall goes on after the buns so that they seem to sit inside. Its upper edge
        // dips from y 62 at the sides to 72.5 in the middle, above the bottom of the front bun at
        // 76.
        QPainterPath band;
        band.moveTo(6, 62);
        band.cubicTo(6, 76, 94, 76, 94, 62);
        band.lineTo(94, 86);
        band.cubicTo(94, 100, 6, 100, 6, 86);
        band.closeSubpath();
        body(p, band, bamboo, 1);
        // Seven slats; the further one is from the middle, the shorter it gets, to follow the
        // curved edges.
        for (int i = 1; i < 8; ++i)
            line(p, {6.0 + i * 11, 72 + std::abs(4 - i) * 0.3}, {6.0 + i * 11, 96 - std::abs(4 - i) * 0.6},
                 bamboo.darker(118), 0.7);
        break;
    }
    case 2:
        plate(p, 88);
        bun(p, 50, 88, 70);
        steam(p, 50, 30);
        break;
    case 3: {
        // One whole, one broken open to show the meat inside.
        bun(p, 34, 80, 56);
        // The broken half has its own measures, and its filling and crumbs are placed from its
        // bottom centre.
        const double cx = 70, bottom = 92, w = 46, h = w * 0.7;
        QPainterPath half;
        half.moveTo(cx - w / 2, bottom - h * 0.15);
        half.cubicTo(cx - w / 2, bottom - h * 1.05, cx + w / 2, bottom - h * 1.05, cx + w / 2, bottom - h * 0.15);
        half.cubicTo(cx + w / 2, bottom, cx - w / 2, bottom, cx - w / 2, bottom - h * 0.15);
        body(p, half, rgb(0xfffbf3e4), 0.9);
        body(p, ellipse(cx - w * 0.3, bottom - h * 0.72, w * 0.6, h * 0.5), rgb(0xffa0603a), 0.8);
        for (const QPointF &d : {QPointF(-6, -18), QPointF(3, -22), QPointF(6, -14), QPointF(-2, -12)})
            flat(p, ellipse(cx + d.x(), bottom + d.y(), 3, 2.4), rgb(0xff7a4025));
        flat(p, ellipse(cx - 8, bottom - 24, 4, 2), rgb(0xff7fb85a));
        break;
    }
    default:
        plate(p, 90);
        bun(p, 32, 90, 40);
        bun(p, 68, 90, 40);
        // The third bun is painted last and its bottom at y 72 lies below the tops of the other
        // two, near 60, so it seems to rest on them.
        bun(p, 50, 72, 42);
        break;
    }
}

// ---- fighter jet -------------------------------------------------------------------------

void drawJet(QPainter &p, int variant)
{
    const std::array<QColor, 4> paints{rgb(0xff98a5b3), rgb(0xff5f86b0), rgb(0xff7d8c6a), rgb(0xff445a7a)};
    // Colour repeats every 4 variants and the view from above comes every 5, so variants 4, 9, 14
    // and 19 show it in each of the four colours.
    const QColor paint = paints[variant % 4];
    const QColor glassTop = rgb(0xff9fdcf7), glassFoot = rgb(0xff2f7fc0);
    if (variant % 5 == 4) {
        // From above: a delta wing with twin fins.
        body(p, polygon({{50, 30}, {94, 72}, {90, 78}, {50, 70}, {10, 78}, {6, 72}}), paint.darker(108), 1);
        body(p, polygon({{50, 80}, {72, 96}, {50, 92}, {28, 96}}), paint.darker(108), 1);
        // The fuselage covers the inner parts of the wings and tail, so those can be single shapes
        // running right across.
        QPainterPath fuselage;
        fuselage.moveTo(50, 2);
        fuselage.cubicTo(56, 14, 57, 30, 57, 50);
        fuselage.lineTo(56, 94);
        fuselage.lineTo(44, 94);
        fuselage.lineTo(43, 50);
        fuselage.cubicTo(43, 30, 44, 14, 50, 2);
        body(p, fuselage, paint, 1);
        QLinearGradient g(46, 14, 54, 32);
        g.setColorAt(0, glassTop);
        g.setColorAt(1, glassFoot);
        p.setPen(QPen(paint.darker(160), 0.8));
        p.setBrush(g);
        p.drawEllipse(QRectF(46.5, 14, 7, 18));
        line(p, {45, 78}, {43, 92}, paint.darker(140), 1.6);
        line(p, {55, 78}, {57, 92}, paint.darker(140), 1.6);
        return;
    }
    // Side view, nose to the right.
    if (variant % 2 == 1) {
        QLinearGradient flame(-14, 50, 4, 50);
        flame.setColorAt(0, QColor(255, 200, 60, 0));
        flame.setColorAt(0.5, rgb(0xffffb03a));
        flame.setColorAt(1, rgb(0xffff6a2a));
        p.setPen(Qt::NoPen);
        p.setBrush(flame);
        p.drawEllipse(QRectF(-14, 46.5, 20, 7));
    }
    // This tail surface goes under the fuselage; the fin and the wing follow it and lie on top.
    body(p, polygon({{8, 52}, {24, 52}, {14, 61}, {7, 61}}), paint.darker(112), 0.9);
    QPainterPath fuselage;
    // Starts at the nose and runs back along the top, round the tail and forward again. The
    // numbers mirror about y 50: 43.5 above matches 56.5 below.
    fuselage.moveTo(99, 50);
    fuselage.cubicTo(90, 45.5, 80, 43.5, 70, 43.5);
    fuselage.lineTo(20, 43.5);
    fuselage.lineTo(5, 46);
    fuselage.lineTo(5, 54);
    fuselage.lineTo(20, 56.5);
    fuselage.lineTo(70, 56.5);
    fuselage.cubicTo(80, 56.5, 90, 54.5, 99, 50);
    body(p, fuselage, paint, 1);
    body(p, polygon({{8, 45}, {28, 45}, {19, 23}, {11, 23}}), paint, 1);
    body(p, polygon({{34, 53}, {64, 53}, {42, 68}, {30, 68}}), paint.darker(115), 1);
    flat(p, roundRect(56, 48, 9, 6, 1.5), paint.darker(160));
    flat(p, roundRect(2, 46.5, 5, 7, 1), rgb(0xff4a4f55));
    QPainterPath canopy;
    canopy.moveTo(63, 44);
    canopy.cubicTo(66, 35.5, 79, 35.5, 84, 44.5);
    // Closing draws the straight lower edge, so the outline goes all the way round the glass.
    canopy.closeSubpath();
    QLinearGradient g(70, 36, 70, 45);
    g.setColorAt(0, glassTop);
    g.setColorAt(1, glassFoot);
    p.setPen(QPen(paint.darker(160), 0.8));
    p.setBrush(g);
    p.drawPath(canopy);
    gloss(p, QRectF(68, 38, 6, 2.4), 150);
    line(p, {24, 49}, {60, 49}, paint.lighter(118), 1);
    flat(p, polygon({{91, 47.5}, {99, 50}, {91, 52.5}}), paint.darker(130));
}

// ---- small wooden boat -------------------------------------------------------------------

void drawRowboat(QPainter &p, int variant)
{
    const int v = variant % 4;
    const QColor wood = v == 3 ? rgb(0xff5a9e62) : rgb(0xffc48543);
    // The upper edge is the same curve that later carries the plank lines and the gunwale, so a
    // change to its sag has to be made in each of them.
    QPainterPath hull;
    hull.moveTo(2, 40);
    hull.quadTo(50, 52, 98, 42);
    hull.cubicTo(96, 54, 88, 66, 76, 68);
    hull.lineTo(26, 68);
    hull.cubicTo(14, 66, 6, 54, 2, 40);
    hull.closeSubpath();

    // Mast and sail are painted before the hull, which then covers the foot of the mast.
    if (v == 2) {
        // A little mast and sail.
        line(p, {52, 47}, {52, 4}, rgb(0xff7a4a22), 2);
        QPainterPath sail;
        sail.moveTo(54, 6);
        sail.quadTo(74, 24, 82, 42);
        sail.lineTo(54, 42);
        sail.closeSubpath();
        body(p, sail, rgb(0xfffbf1dc), 0.9);
        flat(p, polygon({{52, 4}, {62, 7}, {52, 10}}), rgb(0xffe2453a));
    }
    // The far gunwale shows above the near one.
    body(p, roundRect(40, 42, 20, 4, 1), wood.darker(135), 0.6);
    body(p, hull, wood, 1);
    p.save();
    // The plank lines and the painted band run from x 0 to 100, past both ends of the boat, and
    // are cut to the hull here.
    p.setClipPath(hull);
    for (const double dy : {8.0, 16.0})
        curve(p, [&] {
            // The path is built in a lambda that is called on the spot. `dy` shifts the curve of
            // the upper edge down by 8 and then 16.
            QPainterPath plank;
            plank.moveTo(0, 40 + dy);
            plank.quadTo(50, 52 + dy, 100, 42 + dy);
            return plank;
        }(), wood.darker(125), 0.8);
    if (v == 1 || v == 3) {
        // A painted band along the side.
        QPainterPath band;
        band.moveTo(0, 44);
        band.quadTo(50, 56, 100, 46);
        curve(p, band, v == 1 ? rgb(0xff2f7fc1) : rgb(0xfff4efe2), 4);
    }
    p.restore();
    // Drawn after the clip is lifted, as the hull's edge would otherwise cut away half of the
    // stroke.
    QPainterPath gunwale;
    gunwale.moveTo(2, 40);
    gunwale.quadTo(50, 52, 98, 42);
    curve(p, gunwale, wood.darker(150), 2.4);
    if (v != 2) {
        // Oars resting across the boat.
        line(p, {26, 30}, {60, 74}, rgb(0xffd7a86a), 2);
        p.save();
        p.translate(60, 74);
        // The shaft runs 34 across and 44 down, an angle of about 52 degrees, so this lines the
        // blade up with it. Moving either end of the oar means working out the angle again.
        p.rotate(52);
        body(p, ellipse(-2, -3.5, 14, 7), rgb(0xffd7a86a), 0.8);
        p.restore();
    }
}

// ---- window ------------------------------------------------------------------------------

namespace {

// Fills a pane with a diagonal gradient, warm at night and blue by day. It sets no outline; the
// callers provide the frame and bars.
void glass(QPainter &p, const QPainterPath &pane, bool night)
{
    const QRectF b = pane.boundingRect();
    QLinearGradient g(b.topLeft(), b.bottomRight());
    g.setColorAt(0, night ? rgb(0xffffe9a8) : rgb(0xffbfe7fb));
    g.setColorAt(1, night ? rgb(0xfff6b94a) : rgb(0xff6fbde9));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPath(pane);
    // The streak of reflected light is for daytime panes. Its line is 3 wide, and the clip keeps
    // it within the pane.
    if (!night) {
        p.save();
        p.setClipPath(pane);
        line(p, b.topLeft() + QPointF(b.width() * 0.2, b.height() * 0.7),
             b.topLeft() + QPointF(b.width() * 0.7, b.height() * 0.2), QColor(255, 255, 255, 150), 3);
        p.restore();
    }
}

// Draws one curtain from the outer edge inwards; `side` is 1 for the left and -1 for the right.
// Multiplying by it mirrors every offset, so edge 8 spans x 8 to 26 along the top and edge 92
// spans 92 to 74.
void curtain(QPainter &p, double edge, double side, const QColor &colour)
{
    QPainterPath c;
    c.moveTo(edge, 8);
    c.lineTo(edge + side * 18, 8);
    // The cloth narrows from 18 units at the top to 7 at y 58, where the tie is drawn, and widens
    // again below.
    c.cubicTo(edge + side * 14, 30, edge + side * 6, 50, edge + side * 7, 58);
    c.cubicTo(edge + side * 10, 72, edge + side * 6, 86, edge + side * 10, 94);
    c.lineTo(edge - side * 2, 94);
    c.closeSubpath();
    body(p, c, colour, 0.9);
    // The two fold lines start 4 and 8 units in and end 3 and 5 units in, gathering as the cloth
    // does.
    for (int i = 1; i < 3; ++i)
        line(p, {edge + side * i * 4.0, 10}, {edge + side * (i * 2.0 + 1), 90}, colour.darker(118), 0.6);
    body(p, roundRect(edge + side * 5 - 3, 56, 6, 4, 1.5), rgb(0xfff2c14e), 0.6);
}

} // namespace

void drawWindow(QPainter &p, int variant)
{
    switch (variant % 4) {
    case 0: {
        // A wooden window with curtains tied back.
        const QColor frame = rgb(0xff9a6a3e);
        body(p, roundRect(14, 10, 72, 80, 2), frame, 1);
        glass(p, roundRect(20, 16, 60, 68, 1), false);
        // The bars go over the glass and are 3 wide from 48.5, which centres them on 50.
        flat(p, roundRect(48.5, 16, 3, 68, 0), frame);
        flat(p, roundRect(20, 48.5, 60, 3, 0), frame);
        body(p, roundRect(9, 88, 82, 6, 1.5), frame.lighter(115), 0.9);
        line(p, {6, 7}, {94, 7}, rgb(0xff7a4e2c), 2);
        curtain(p, 8, 1, rgb(0xfff08aa6));
        curtain(p, 92, -1, rgb(0xfff08aa6));
        break;
    }
    case 1: {
        // Arched, white-framed, with a flower box.
        QPainterPath outer;
        outer.moveTo(20, 86);
        outer.lineTo(20, 36);
        // The arc starts where the left side stops, at (20, 36), and comes down at (80, 36). The
        // pane repeats it with radius 24 in place of 30, leaving a frame 6 units wide.
        outer.arcTo(QRectF(20, 6, 60, 60), 180, -180);
        outer.lineTo(80, 86);
        outer.closeSubpath();
        body(p, outer, rgb(0xfff7f5f0), 1);
        QPainterPath pane;
        pane.moveTo(26, 82);
        pane.lineTo(26, 36);
        pane.arcTo(QRectF(26, 12, 48, 48), 180, -180);
        pane.lineTo(74, 82);
        pane.closeSubpath();
        glass(p, pane, false);
        const QColor bar = rgb(0xfff2efe8);
        line(p, {50, 12}, {50, 82}, bar, 2.6);
        line(p, {26, 50}, {74, 50}, bar, 2.6);
        line(p, {50, 36}, {30, 22}, bar, 2);
        line(p, {50, 36}, {70, 22}, bar, 2);
        // The flowers are painted before the box, which starts at y 86 and covers their lower
        // edges.
        for (int i = 0; i < 7; ++i) {
            flat(p, ellipse(17 + i * 9.5, 80 + (i % 2) * 2, 7, 7), i % 2 ? rgb(0xfff06292) : rgb(0xffe53935));
            flat(p, ellipse(21 + i * 9.5, 84, 4, 4), rgb(0xff5ea43a));
        }
        body(p, roundRect(14, 86, 72, 11, 2), rgb(0xffc8643a), 1);
        break;
    }
    case 2: {
        // Open green shutters either side.
        const QColor shutter = rgb(0xff4c9a5b);
        // The shutters are 20 wide, so they end at x 26 and start at 74, exactly against the frame
        // between them.
        for (const double x : {6.0, 74.0}) {
            body(p, roundRect(x, 12, 20, 76, 1.5), shutter, 1);
            for (int i = 1; i < 12; ++i)
                line(p, {x + 3, 12.0 + i * 6.2}, {x + 17, 12.0 + i * 6.2}, shutter.darker(125), 0.8);
        }
        body(p, roundRect(26, 12, 48, 76, 1.5), rgb(0xfff5f2ea), 1);
        glass(p, roundRect(30, 16, 40, 68, 0.5), false);
        line(p, {50, 16}, {50, 84}, rgb(0xfff5f2ea), 2.6);
        line(p, {30, 50}, {70, 50}, rgb(0xfff5f2ea), 2.6);
        body(p, roundRect(22, 86, 56, 6, 1.5), rgb(0xffe0d8c8), 0.9);
        break;
    }
    default: {
        // Warm light in a window at night.
        const QColor frame = rgb(0xff7a5232);
        body(p, roundRect(16, 10, 68, 80, 2), frame, 1);
        // The night flag swaps in the warm colours and leaves out the streak of light.
        glass(p, roundRect(22, 16, 56, 68, 1), true);
        flat(p, roundRect(48.5, 16, 3, 68, 0), frame);
        flat(p, roundRect(22, 48.5, 56, 3, 0), frame);
        body(p, roundRect(11, 88, 78, 6, 1.5), frame.lighter(118), 0.9);
        break;
    }
    }
}
