/*
 * Paints gourds, pumpkins, chrysanthemums, wheat, rice, cabbages and an ostrich from gradients and
 * Bezier curves. Each public function reduces its variant with a remainder, so numbers past the
 * last pose start over, and then places one or more plants through the local helpers. The helpers
 * take a position and a size and work out their details in proportion. Things further back are
 * painted first, and stems or stalks often go under the part that has to hide their ends.
 */
#include "DrawKit.h"

#include <array>

using namespace kit;

namespace {

// ---- gourd -------------------------------------------------------------------------------

QPainterPath gourdShape(double cx, double top, double h)
{
    // The outline is laid out 86 units high and scaled from there. A height of 84 gives a factor
    // of about 0.98, so the lower bulb, 58 units wide in the layout, comes out near 57.
    const double s = h / 86;
    auto at = [&](double x, double y) { return QPointF(cx + x * s, top + y * s); };
    QPainterPath path;
    path.moveTo(at(0, 0));
    // These four curves run down the right side: half-width 16 at the upper bulb, 8 at the waist
    // (y 36) and 29 at the lower bulb (y 62). The next four climb the left side with the same
    // numbers negated, so a change on one side needs its mirror on the other.
    path.cubicTo(at(10, 0), at(17, 10), at(16, 20));
    path.cubicTo(at(15, 28), at(8, 31), at(8, 36));
    path.cubicTo(at(8, 41), at(29, 45), at(29, 62));
    path.cubicTo(at(29, 78), at(15, 86), at(0, 86));
    path.cubicTo(at(-15, 86), at(-29, 78), at(-29, 62));
    path.cubicTo(at(-29, 45), at(-8, 41), at(-8, 36));
    path.cubicTo(at(-8, 31), at(-15, 28), at(-16, 20));
    path.cubicTo(at(-17, 10), at(-10, 0), at(0, 0));
    return path;
}

// Paints a whole gourd with its top centre at (cx, top). Every offset is multiplied by the same
// factor as in gourdShape, which keeps the shading, highlights and cord in place at any height.
void gourd(QPainter &p, double cx, double top, double h, const QColor &colour, bool cord)
{
    const double s = h / 86;
    // Stem first so the body covers its foot.
    QPainterPath stem;
    stem.moveTo(cx - 1.5 * s, top + 2 * s);
    stem.cubicTo(cx - 2 * s, top - 5 * s, cx + 1 * s, top - 9 * s, cx + 4 * s, top - 10 * s);
    curve(p, stem, rgb(0xff7a5230), 3.2 * s);
    const QPainterPath shape = gourdShape(cx, top, h);
    body(p, shape, colour, 1.2);
    // Shade the right side and light the left of both bulbs.
    p.save();
    // The shading ovals run past the outline, the lower one to 38 units against a half-width of
    // 29, so they are clipped to the gourd.
    p.setClipPath(shape);
    flat(p, ellipse(cx + 8 * s, top + 40 * s, 30 * s, 50 * s), QColor(0, 0, 0, 26));
    flat(p, ellipse(cx + 5 * s, top + 4 * s, 14 * s, 28 * s), QColor(0, 0, 0, 22));
    p.restore();
    gloss(p, QRectF(cx - 21 * s, top + 48 * s, 9 * s, 18 * s), 110);
    gloss(p, QRectF(cx - 11 * s, top + 8 * s, 6 * s, 11 * s), 110);
    if (cord) {
        // A red cord round the waist with a little tassel, as lucky gourds wear.
        const QColor red = rgb(0xffd8322e);
        // At 36 to 37 units down the cord crosses the waist, where the half-width is 8; reaching 9
        // to each side lets it wrap just past the edge.
        line(p, {cx - 9 * s, top + 36 * s}, {cx + 9 * s, top + 37 * s}, red, 3 * s);
        QPainterPath hang;
        hang.moveTo(cx + 7 * s, top + 37 * s);
        hang.cubicTo(cx + 16 * s, top + 40 * s, cx + 14 * s, top + 48 * s, cx + 20 * s, top + 52 * s);
        curve(p, hang, red, 2 * s);
        flat(p, polygon({{cx + 17 * s, top + 51 * s}, {cx + 23 * s, top + 51 * s}, {cx + 25 * s, top + 66 * s},
                         {cx + 15 * s, top + 66 * s}}),
             red);
        // The bead goes last because it covers the joint between the hanging string, which ends at
        // (20, 52), and the top of the tassel.
        flat(p, ellipse(cx + 17.5 * s, top + 48.5 * s, 5 * s, 5 * s), rgb(0xfff2b632));
    }
}

} // namespace

// Five poses, so variant 5 looks like variant 0. Leaves, tendrils and the vine are painted before
// the gourds, which therefore cover them where they meet.
void drawGourd(QPainter &p, int variant)
{
    const QColor green = rgb(0xff8cc152), leafGreen = rgb(0xff5ea43a);
    switch (variant % 5) {
    case 0:
        leaf(p, {52, 10}, 26, -20, leafGreen);
        tendril(p, {49, 8}, 10, leafGreen);
        gourd(p, 50, 14, 84, green, false);
        break;
    case 1:
        gourd(p, 48, 12, 86, rgb(0xffe2b35c), true);
        break;
    case 2: {
        // Two gourds hanging from a vine.
        QPainterPath vine;
        vine.moveTo(0, 10);
        vine.cubicTo(30, 2, 70, 16, 100, 6);
        curve(p, vine, rgb(0xff6d8f3a), 3);
        leaf(p, {18, 7}, 22, 60, leafGreen);
        leaf(p, {62, 10}, 24, 110, rgb(0xff6cb245));
        leaf(p, {86, 8}, 20, 40, leafGreen);
        tendril(p, {44, 9}, 8, leafGreen);
        gourd(p, 32, 18, 62, green, false);
        gourd(p, 72, 20, 72, rgb(0xffa6cc5a), false);
        break;
    }
    case 3:
        leaf(p, {50, 12}, 30, -150, leafGreen);
        leaf(p, {52, 12}, 24, -40, rgb(0xff6cb245));
        gourd(p, 50, 16, 82, rgb(0xffc5d86a), false);
        break;
    default:
        gourd(p, 50, 12, 86, rgb(0xfff0c24a), true);
        break;
    }
}

namespace {

// ---- pumpkin -----------------------------------------------------------------------------

void pumpkin(QPainter &p, double cx, double cy, double w, const QColor &colour, bool stripes)
{
    // The height follows from the width: 84 wide gives about 60 high, so with cy at 62 the pumpkin
    // spans roughly y 32 to 92.
    const double h = w * 0.72;
    const QColor stemColour = rgb(0xff6f7d32);
    QPainterPath stem;
    // The stem starts at 0.38 of the height above the centre, inside the lobes that reach 0.5, and
    // being painted first it has its foot hidden by them.
    stem.moveTo(cx - w * 0.04, cy - h * 0.38);
    stem.cubicTo(cx - w * 0.05, cy - h * 0.62, cx + w * 0.02, cy - h * 0.7, cx + w * 0.1, cy - h * 0.72);
    curve(p, stem, stemColour, w * 0.075);
    // Lobes from the outside in, so the middle one sits in front.
    const std::array<std::pair<double, double>, 5> lobes{
        std::pair{-0.28, 0.46}, std::pair{0.28, 0.46}, std::pair{-0.14, 0.5}, std::pair{0.14, 0.5},
        std::pair{0.0, 0.5}};
    for (const auto &[offset, width] : lobes) {
        // A lobe is centred at its offset and its width is a share of w. The outermost pair
        // reaches 0.28 + 0.23 = 0.51 of w from the centre, so the pumpkin is slightly wider than
        // w.
        const QRectF r(cx + w * offset - w * width / 2, cy - h / 2, w * width, h);
        // The light runs across the lobe and peaks left of its middle, and the dark right edge
        // separates it from its neighbour.
        QLinearGradient g(r.topLeft(), r.topRight());
        g.setColorAt(0, colour.darker(112));
        g.setColorAt(0.4, colour.lighter(108));
        g.setColorAt(1, colour.darker(125));
        p.setPen(QPen(colour.darker(150), w * 0.012));
        p.setBrush(g);
        p.drawEllipse(r);
        // The stripe belongs to its lobe and is drawn inside the loop so that later lobes can
        // cover it. Its bend follows the offset: the middle lobe gets a straight line, the outer
        // ones bow outwards.
        if (stripes) {
            QPainterPath stripe;
            stripe.moveTo(r.center().x(), r.top() + h * 0.08);
            stripe.quadTo(r.center().x() + offset * w * 0.3, r.center().y(), r.center().x(), r.bottom() - h * 0.08);
            curve(p, stripe, colour.lighter(165), w * 0.025);
        }
    }
    gloss(p, QRectF(cx - w * 0.2, cy - h * 0.32, w * 0.08, h * 0.22), 90);
    // This dark hollow must follow the lobes, or the middle one would paint over it.
    flat(p, ellipse(cx - w * 0.06, cy - h * 0.47, w * 0.12, h * 0.08), colour.darker(140));
}

} // namespace

void drawPumpkin(QPainter &p, int variant)
{
    const QColor orange = rgb(0xfff28c28), green = rgb(0xff4f8a3c), leafGreen = rgb(0xff5ea43a);
    switch (variant % 5) {
    case 0:
        leaf(p, {54, 30}, 28, -25, leafGreen, 0.45);
        tendril(p, {58, 34}, 9, leafGreen);
        pumpkin(p, 50, 62, 84, orange, false);
        break;
    case 1:
        leaf(p, {52, 34}, 24, -150, leafGreen, 0.45);
        pumpkin(p, 50, 62, 82, green, true);
        break;
    case 2:
        pumpkin(p, 50, 62, 86, rgb(0xfff7b733), false);
        break;
    case 3:
        // A big one and a small one side by side.
        pumpkin(p, 38, 60, 66, orange, false);
        // The small pumpkin overlaps the big one between about x 58 and 72. It is painted second
        // and stands lower, which puts it in front.
        pumpkin(p, 78, 74, 40, green, true);
        break;
    default:
        leaf(p, {46, 30}, 30, -160, leafGreen, 0.45);
        leaf(p, {56, 30}, 26, -30, rgb(0xff6cb245), 0.45);
        pumpkin(p, 50, 62, 80, rgb(0xffe8762b), false);
        break;
    }
}

namespace {

// ---- chrysanthemum -------------------------------------------------------------------------

void petalRing(QPainter &p, QPointF c, int count, double length, double width, double turn,
               const QColor &colour)
{
    // Petals are spread evenly over the full circle, starting at `turn` degrees. The 360.0 keeps
    // the division in floating point, so 28 petals step by about 12.86 degrees instead of a
    // rounded 12.
    for (int i = 0; i < count; ++i) {
        p.save();
        p.translate(c);
        p.rotate(turn + 360.0 * i / count);
        QPainterPath petal;
        petal.moveTo(0, 0);
        // The petal is drawn pointing right from the origin and the painter's rotation aims it.
        // The curve reaches only about 0.71 of `width` to each side, since the control points lie
        // outside it.
        petal.cubicTo(length * 0.3, -width, length * 0.9, -width * 0.9, length, 0);
        petal.cubicTo(length * 0.9, width * 0.9, length * 0.3, width, 0, 0);
        // The gradient lives in the petal's own turned coordinates, so the base is dark and the
        // tip light whatever way the petal points.
        QLinearGradient g(0, 0, length, 0);
        g.setColorAt(0, colour.darker(118));
        g.setColorAt(1, colour.lighter(110));
        p.setPen(QPen(colour.darker(145), 0.5));
        p.setBrush(g);
        p.drawPath(petal);
        p.restore();
    }
}

// Builds a flower head from four rings, longest first, so the shorter ones lie on top. With r 46
// the petals measure about 46, 36, 26 and 16. The differing start angles keep the rings from
// lining up.
void mum(QPainter &p, QPointF c, double r, const QColor &colour)
{
    petalRing(p, c, 28, r, r * 0.12, 0, colour.darker(106));
    petalRing(p, c, 22, r * 0.78, r * 0.13, 8, colour);
    petalRing(p, c, 16, r * 0.56, r * 0.14, 3, colour.lighter(108));
    petalRing(p, c, 10, r * 0.34, r * 0.14, 12, colour.lighter(114));
    // Covers the point where the petals meet.
    flat(p, ellipse(c.x() - r * 0.12, c.y() - r * 0.12, r * 0.24, r * 0.24), colour.darker(125));
}

void mumLeaf(QPainter &p, QPointF base, double size, double degrees)
{
    // Chrysanthemum leaves are deeply lobed: three rounded lobes on a short stalk.
    p.save();
    p.translate(base);
    p.rotate(degrees);
    QPainterPath shape;
    // The shapes begin at 0.2 of the size, which leaves the first part of the centre line bare as
    // the stalk.
    shape.addEllipse(QRectF(size * 0.2, -size * 0.22, size * 0.45, size * 0.44));
    shape.addEllipse(QRectF(size * 0.5, -size * 0.3, size * 0.4, size * 0.3));
    shape.addEllipse(QRectF(size * 0.5, 0, size * 0.4, size * 0.3));
    shape.addEllipse(QRectF(size * 0.75, -size * 0.14, size * 0.3, size * 0.28));
    // The ellipses overlap, and the default odd-even rule would leave holes there. With winding
    // fill set first, simplified() merges them into one outline, so body strokes no inner edges.
    shape.setFillRule(Qt::WindingFill);
    body(p, shape.simplified(), rgb(0xff4e9a3a), 0.7);
    line(p, {0, 0}, {size * 0.9, 0}, rgb(0xff3c7a2c), 0.8);
    p.restore();
}

// Paints stem, leaves and head in that order, so the head hides the end of the stem.
void stemmedMum(QPainter &p, QPointF head, double r, QPointF foot, const QColor &colour)
{
    QPainterPath stem;
    stem.moveTo(foot);
    // The bend sits halfway up but only a fifth of the way across, so the stem rises steeply from
    // the foot and leans over towards the head.
    stem.quadTo(QPointF(foot.x() + (head.x() - foot.x()) * 0.2, (foot.y() + head.y()) / 2), head);
    curve(p, stem, rgb(0xff4e8f36), 2.2);
    // Leaves are placed by fractions of the straight line from foot to head, apart from the x of
    // the curve. For a foot at (50, 100) and a head at (50, 36) they sit at y 77.6 and 64.8. An
    // angle of 200 points left and slightly up, -20 right and slightly up.
    mumLeaf(p, {foot.x() + (head.x() - foot.x()) * 0.3, foot.y() - (foot.y() - head.y()) * 0.35}, 22, 200);
    mumLeaf(p, {foot.x() + (head.x() - foot.x()) * 0.4, foot.y() - (foot.y() - head.y()) * 0.55}, 18, -20);
    mum(p, head, r, colour);
}

} // namespace

void drawChrysanthemum(QPainter &p, int variant)
{
    const std::array<QColor, 5> colours{rgb(0xfff6c12b), rgb(0xfff5f1e6), rgb(0xffe65c9c), rgb(0xfff08a24),
                                        rgb(0xffa06cd5)};
    const int v = variant % 7;
    // Variants 0, 1 and 2 take colours 0, 2 and 4, because the index is doubled.
    if (v < 3) {
        // A single flower head, seen from the front.
        mum(p, {50, 50}, 46, colours[v * 2 % 5]);
    } else if (v < 5) {
        stemmedMum(p, {50, 36}, 36, {50, 100}, colours[v == 3 ? 1 : 3]);
    } else if (v == 5) {
        // Potted: three heads above a clay pot.
        stemmedMum(p, {26, 38}, 22, {44, 74}, colours[0]);
        stemmedMum(p, {74, 38}, 22, {56, 74}, colours[0]);
        stemmedMum(p, {50, 24}, 24, {50, 74}, colours[3]);
        // The pot comes after the flowers since their stems end at y 74, inside the pot, whose rim
        // starts at 66.
        body(p, polygon({{28, 70}, {72, 70}, {66, 100}, {34, 100}}), rgb(0xffc0673a), 1);
        body(p, roundRect(25, 66, 50, 9, 3), rgb(0xffd27a48), 1);
    } else {
        // The three stems share one foot and spread as a bunch. The middle head is painted last
        // and overlaps its neighbours.
        stemmedMum(p, {27, 40}, 24, {50, 100}, colours[2]);
        stemmedMum(p, {73, 42}, 24, {50, 100}, colours[4]);
        stemmedMum(p, {50, 26}, 26, {50, 100}, colours[0]);
    }
}

namespace {

// ---- wheat -------------------------------------------------------------------------------

// One ear of wheat standing on its stalk; `base` is the bottom of the ear.
void wheatEar(QPainter &p, QPointF base, double length, double degrees, const QColor &colour, bool stalk = true)
{
    p.save();
    p.translate(base);
    // From here the ear is upright with its base at the origin: up is negative y, and the stalk
    // runs down into positive y.
    p.rotate(degrees);
    if (stalk)
        line(p, {0, 0}, {0, length * 1.1}, colour.darker(115), length * 0.06);
    const QColor awn = colour.darker(112);
    const int pairs = 6;
    const double grain = length * 0.25;
    for (int i = 0; i < pairs; ++i) {
        // Pairs start at 0.1 of the length and climb by 0.13. For a length of 40 they sit at -4,
        // -9.2 and so on up to -30. A grain is 0.25 long, so an upper pair overlaps the one below.
        const double y = -length * 0.1 - i * length * 0.13;
        for (const int side : {-1, 1}) {
            p.save();
            p.translate(side * length * 0.045, y);
            // The sign of `side` leans the left grain to the left and the right grain to the
            // right.
            p.rotate(side * 24);
            // The bristle starts at 0.8 of the grain's height and is painted first, so the grain
            // covers its root.
            line(p, {0, -grain * 0.8}, {0, -grain * 2.3}, awn, length * 0.014);
            body(p, ellipse(-grain * 0.26, -grain, grain * 0.52, grain), colour, length * 0.012);
            p.restore();
        }
    }
    line(p, {0, -length * 0.85}, {0, -length * 1.25}, awn, length * 0.014);
    // A single upright grain closes the tip. It spans about 0.8 to 1.02 of the length and hides
    // the start of the middle bristle at 0.85.
    body(p, ellipse(-grain * 0.26, -length * 1.02, grain * 0.52, grain * 0.9), colour, length * 0.012);
    p.restore();
}

} // namespace

void drawWheat(QPainter &p, int variant)
{
    const QColor gold = rgb(0xffe9b949), green = rgb(0xff9ccb5a), blade = rgb(0xffb8a040);
    switch (variant % 5) {
    case 0: {
        QPainterPath b;
        b.moveTo(50, 96);
        b.cubicTo(40, 80, 30, 74, 22, 60);
        curve(p, b, blade, 2.5);
        wheatEar(p, {50, 48}, 40, 4, gold);
        break;
    }
    case 1:
        wheatEar(p, {44, 56}, 34, -22, gold);
        wheatEar(p, {56, 56}, 34, 22, gold);
        // The upright ear is painted after the leaning ones and so stands in front.
        wheatEar(p, {50, 50}, 38, 0, gold);
        break;
    case 2: {
        // A sheaf tied with a band of straw.
        for (int i = -2; i <= 2; ++i)
            wheatEar(p, {50.0 + i * 5, 46 - std::abs(i) * 2.0}, 30, i * 12, gold);
        // Seven straws fan out below: they start 2 units apart at y 62 and end 5 apart at y 98.
        for (int i = -3; i <= 3; ++i)
            line(p, {50.0 + i * 2, 62}, {50.0 + i * 5, 98}, rgb(0xffd9a93c), 2);
        // The band has to follow the straws to look tied round them.
        body(p, roundRect(40, 64, 20, 6, 2), rgb(0xffc0502e), 0.8);
        break;
    }
    case 3: {
        // Young green wheat still in the field.
        QPainterPath b;
        b.moveTo(46, 98);
        b.cubicTo(56, 80, 70, 72, 80, 66);
        curve(p, b, rgb(0xff79b342), 2.5);
        wheatEar(p, {40, 52}, 32, -10, green);
        wheatEar(p, {60, 56}, 30, 12, green);
        break;
    }
    default:
        wheatEar(p, {50, 54}, 34, -32, gold);
        wheatEar(p, {50, 54}, 34, 32, gold);
        wheatEar(p, {50, 50}, 36, 0, rgb(0xfff0c75e));
        wheatEar(p, {50, 54}, 30, -12, gold);
        wheatEar(p, {50, 54}, 30, 14, gold);
        break;
    }
}

// ---- rice --------------------------------------------------------------------------------

namespace {

// A stem that arches over; the grains hang along its drooping end.
void riceStem(QPainter &p, QPointF foot, QPointF bend, QPointF tip, const QColor &grain)
{
    QPainterPath stem;
    stem.moveTo(foot);
    stem.quadTo(bend, tip);
    curve(p, stem, rgb(0xffa7a23e), 1.4);
    for (int i = 0; i < 11; ++i) {
        // Grains sit on the outer part of the stem: the eleven steps run from 0.45 to 1.0, the
        // last pair being right at the tip.
        const double t = 0.45 + i * 0.055;
        const QPointF at = stem.pointAtPercent(t);
        // QPainterPath measures angles anticlockwise while rotate() turns clockwise on screen, so
        // the sign is flipped. The grains then splay 35 degrees to either side of the stem's
        // direction.
        const double angle = -stem.angleAtPercent(t);
        for (const int side : {-1, 1}) {
            p.save();
            p.translate(at);
            p.rotate(angle + side * 35);
            // Starting at x 1 keeps the grain just clear of the stem, which is 0.7 thick on each
            // side of its centre.
            body(p, ellipse(1, -1.3, 5, 2.6), grain, 0.4);
            p.restore();
        }
    }
}

// The same curve is stroked twice, wide and dark and then narrower on top, which leaves a 0.5-unit
// edge on both sides.
void riceBlade(QPainter &p, QPointF foot, QPointF bend, QPointF tip, const QColor &colour)
{
    QPainterPath blade;
    blade.moveTo(foot);
    blade.quadTo(bend, tip);
    curve(p, blade, colour.darker(115), 2.6);
    curve(p, blade, colour, 1.6);
}

} // namespace

void drawRice(QPainter &p, int variant)
{
    const QColor gold = rgb(0xffeab543), blade = rgb(0xff8fb24a);
    switch (variant % 3) {
    case 0:
        riceBlade(p, {48, 100}, {40, 70}, {18, 52}, blade);
        riceBlade(p, {52, 100}, {60, 74}, {78, 66}, rgb(0xffa9bd55));
        riceStem(p, {50, 100}, {44, 20}, {84, 44}, gold);
        riceStem(p, {50, 100}, {50, 30}, {76, 62}, gold);
        riceStem(p, {50, 100}, {30, 28}, {24, 60}, gold);
        break;
    case 1:
        riceBlade(p, {50, 100}, {36, 64}, {14, 50}, blade);
        riceBlade(p, {50, 100}, {66, 60}, {88, 40}, blade);
        riceStem(p, {50, 100}, {56, 10}, {88, 40}, rgb(0xffe6c24e));
        break;
    default:
        // A harvested sheaf, tied in the middle, heads hanging both ways.
        for (int i = 0; i < 3; ++i) {
            // The two stems mirror each other about x 50. As i goes from 0 to 2 the left tip moves
            // from (14, 40) to (26, 56) and the right one from (86, 40) to (74, 56).
            riceStem(p, {50, 70}, {40.0 - i * 4, 10.0 + i * 4}, {14.0 + i * 6, 40.0 + i * 8}, gold);
            riceStem(p, {50, 70}, {60.0 + i * 4, 10.0 + i * 4}, {86.0 - i * 6, 40.0 + i * 8}, gold);
        }
        for (int i = -4; i <= 4; ++i)
            line(p, {50.0 + i * 1.5, 56}, {50.0 + i * 3.5, 98}, rgb(0xffc9a64a), 1.6);
        // The tie covers y 66 to 71, where the stems begin at 70, and part of the straws.
        body(p, roundRect(42, 66, 16, 5, 2), rgb(0xffb98a3c), 0.8);
        break;
    }
}

// ---- Chinese cabbage ---------------------------------------------------------------------

namespace {

// A napa cabbage: white ribs at the foot, crinkled pale-green leaves on top.
void napa(QPainter &p, double cx, double bottom, double h, double degrees)
{
    p.save();
    p.translate(cx, bottom);
    // The cabbage is built with its foot at the origin and grows upwards, so it tilts about its
    // foot and its colours tilt along with it.
    p.rotate(degrees);
    const double s = h / 90;
    QPainterPath head;
    head.moveTo(0, 0);
    head.cubicTo(-20 * s, 0, -25 * s, -30 * s, -23 * s, -55 * s);
    head.cubicTo(-21 * s, -80 * s, -10 * s, -90 * s, 0, -90 * s);
    head.cubicTo(10 * s, -90 * s, 21 * s, -80 * s, 23 * s, -55 * s);
    head.cubicTo(25 * s, -30 * s, 20 * s, 0, 0, 0);
    QLinearGradient g(0, -90 * s, 0, 0);
    g.setColorAt(0, rgb(0xff86c555));
    g.setColorAt(0.4, rgb(0xffc4e394));
    g.setColorAt(0.62, rgb(0xffeef4d6));
    g.setColorAt(1, rgb(0xfff8f8ee));
    p.setPen(QPen(rgb(0xff8fb36a), 1));
    p.setBrush(g);
    p.drawPath(head);
    // Crinkled leaf tips along the top.
    p.save();
    // The leaf tips start at -96 and spread past the sides, while the head ends at -90, so they
    // are clipped to it.
    p.setClipPath(head);
    for (int i = 0; i < 7; ++i) {
        const double x = (-24 + i * 8) * s;
        // The extra 0.3 * |x| lowers the outer tips to follow the rounded top: at full scale the
        // outermost ones sit 7.2 units below the middle.
        flat(p, ellipse(x - 6 * s, -96 * s + std::abs(x) * 0.3, 12 * s, 14 * s), rgb(0xff7cbd4c));
        flat(p, ellipse(x - 4 * s, -93 * s + std::abs(x) * 0.3, 8 * s, 8 * s), rgb(0xff95cf62));
    }
    // The clip has to go before the outer leaves are drawn, because they bulge past the head.
    p.restore();
    // Outer leaves wrap the head, each with its broad white rib.
    for (const int side : {-1, 1}) {
        QPainterPath outer;
        outer.moveTo(side * 2 * s, 0);
        // `side` multiplies just the x values, so both outer leaves come from one set of numbers.
        outer.cubicTo(side * 26 * s, -4 * s, side * 30 * s, -40 * s, side * 22 * s, -64 * s);
        outer.cubicTo(side * 16 * s, -70 * s, side * 8 * s, -60 * s, side * 6 * s, -40 * s);
        outer.cubicTo(side * 5 * s, -24 * s, side * 4 * s, -10 * s, side * 2 * s, 0);
        QLinearGradient lg(0, -66 * s, 0, 0);
        lg.setColorAt(0, rgb(0xff6fb443));
        lg.setColorAt(0.45, rgb(0xffb4db80));
        lg.setColorAt(1, rgb(0xfff2f5e0));
        p.setPen(QPen(rgb(0xff7fa85a), 0.9));
        p.setBrush(lg);
        p.drawPath(outer);
        QPainterPath rib;
        rib.moveTo(side * 3 * s, -1 * s);
        rib.cubicTo(side * 14 * s, -14 * s, side * 17 * s, -40 * s, side * 16 * s, -58 * s);
        curve(p, rib, QColor(255, 255, 255, 210), 3.2 * s);
    }
    QPainterPath mid;
    mid.moveTo(0, -2 * s);
    mid.lineTo(0, -60 * s);
    curve(p, mid, QColor(255, 255, 255, 200), 3 * s);
    p.restore();
}

// Bok choy: spoon-shaped dark leaves on thick white stalks.
void bokChoy(QPainter &p, double cx, double bottom, double h)
{
    const double s = h / 90;
    for (int i = -2; i <= 2; ++i) {
        p.save();
        p.translate(cx, bottom);
        // Five leaves fan from -26 to 26 degrees about a shared foot, each painted over the one to
        // its left.
        p.rotate(i * 13);
        QPainterPath stalk;
        stalk.moveTo(-4 * s, 0);
        stalk.cubicTo(-8 * s, -20 * s, -7 * s, -40 * s, -5 * s, -48 * s);
        stalk.lineTo(5 * s, -48 * s);
        stalk.cubicTo(7 * s, -40 * s, 8 * s, -20 * s, 4 * s, 0);
        stalk.closeSubpath();
        // The leaf goes under its stalk, which overlaps it from -38 to -48 and also hides the
        // lower end of the vein. The test on i % 2 works for negative i too, as -1 counts as true.
        body(p, ellipse(-15 * s, -92 * s, 30 * s, 54 * s), rgb(i % 2 ? 0xff3f8f3a : 0xff4a9c40), 1);
        line(p, {0, -46 * s}, {0, -86 * s}, rgb(0xffcfe6b4), 1.6 * s);
        body(p, stalk, rgb(0xffeef5dc), 0.9);
        p.restore();
    }
}

} // namespace

void drawCabbage(QPainter &p, int variant)
{
    switch (variant % 4) {
    case 0:
        napa(p, 50, 98, 92, 0);
        break;
    case 1:
        napa(p, 62, 96, 82, 8);
        napa(p, 36, 98, 86, -6);
        break;
    case 2:
        bokChoy(p, 50, 98, 92);
        break;
    default:
        // Lies on its side, turned 70 degrees clockwise. The tip lands near (120, 56), in the
        // margin that drawPicture keeps around the box.
        napa(p, 54, 80, 70, 70);
        break;
    }
}

// ---- ostrich -----------------------------------------------------------------------------

void drawOstrich(QPainter &p, int variant)
{
    // Pose and plumage cycle separately, so the combinations repeat after six variants: 2 is a
    // standing brown bird, 5 a running one, and the other four are dark.
    const bool running = variant % 2 == 1;
    const bool female = variant % 3 == 2;
    const QColor skin = rgb(0xffecb59a), legBack = rgb(0xffd3937a);
    const QColor feathers = female ? rgb(0xff8d7b6a) : rgb(0xff3b302e);
    const QColor plumes = female ? rgb(0xffe0d5c6) : rgb(0xfff8f4ec);

    auto leg = [&](QPointF hip, QPointF knee, QPointF ankle, QPointF toe, const QColor &c) {
        QPainterPath path;
        path.moveTo(hip);
        path.lineTo(knee);
        path.lineTo(ankle);
        path.lineTo(toe);
        // The wider dark stroke under the skin colour serves as an outline. The neck uses the same
        // method.
        curve(p, path, c.darker(130), 5.4);
        curve(p, path, c, 4);
    };
    if (running) {
        // The back leg is painted first. Both hips lie at y 60, inside the trunk drawn afterwards,
        // which hides where the legs begin.
        leg({66, 60}, {78, 74}, {90, 78}, {94, 86}, legBack);
        leg({58, 60}, {48, 74}, {36, 82}, {28, 84}, skin);
    } else {
        leg({67, 60}, {71, 78}, {66, 94}, {58, 96}, legBack);
        leg({58, 60}, {54, 78}, {57, 94}, {48, 96}, skin);
    }

    // Tail plumes behind the body.
    for (const auto &r : {QRectF(80, 32, 18, 13), QRectF(85, 42, 15, 12), QRectF(80, 50, 15, 12)})
        body(p, ellipse(r.x(), r.y(), r.width(), r.height()), plumes, 0.8);

    QPainterPath trunk;
    trunk.addEllipse(QRectF(40, 36, 48, 30));
    body(p, trunk, feathers, 1);
    // The folded wing, with its white tips showing at the back.
    body(p, ellipse(58, 42, 28, 16), feathers.lighter(female ? 115 : 150), 0.8);
    // These plumes lie over the rear end of the wing and must follow it.
    body(p, ellipse(78, 47, 13, 9), plumes, 0.7);
    body(p, ellipse(76, 53, 12, 8), plumes, 0.7);
    gloss(p, QRectF(48, 39, 16, 6), 50);

    QPainterPath neck;
    neck.moveTo(50, 46);
    neck.cubicTo(42, 38, 36, 28, 35, 14);
    curve(p, neck, skin.darker(125), 8.4);
    curve(p, neck, skin, 7);
    // A fluffy collar where the neck meets the body.
    for (int i = 0; i < 4; ++i)
        flat(p, ellipse(43 + i * 3.2, 40 + (i % 2) * 2.5, 6, 6), plumes);

    // The head covers the upper end of the neck at (35, 14).
    body(p, ellipse(27, 5, 15, 12), skin, 0.9);
    QPainterPath beak;
    beak.moveTo(29, 11);
    beak.cubicTo(24, 10, 18, 11, 18, 13.5);
    beak.cubicTo(18, 16, 24, 16.5, 30, 15);
    beak.closeSubpath();
    body(p, beak, rgb(0xfff0a45c), 0.8);
    line(p, {20, 13.6}, {28, 13.4}, rgb(0xffb56a30), 0.6);
    // The eye is stacked as white, pupil and glint, so the order matters.
    flat(p, ellipse(31, 6.5, 7, 7), Qt::white);
    flat(p, ellipse(32, 8, 4, 4.4), rgb(0xff202020));
    flat(p, ellipse(32.6, 8.4, 1.4, 1.4), Qt::white);
    line(p, {33, 6.6}, {32, 4.4}, rgb(0xff202020), 0.6);
    line(p, {35.5, 6.4}, {35.8, 4.2}, rgb(0xff202020), 0.6);
    // A few loose feathers on the crown.
    for (int i = 0; i < 3; ++i)
        flat(p, ellipse(33 + i * 2.5, 3 + (i % 2), 3, 3), rgb(0xff9a8a80));
}
