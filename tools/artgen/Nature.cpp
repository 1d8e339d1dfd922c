#include "Nature.h"

#include "Canvas.h"
#include "Fonts.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

constexpr qreal kPi = 3.14159265358979323846;

// Light comes from the upper left, so shadows fall to the lower right.
const Shadow kSoftShadow{QColor(20, 55, 10, 110), QPoint(3, 5), 5};

QPointF bezier(const Blade &b, qreal t)
{
    const qreal u = 1 - t;
    return u * u * u * b.base + 3 * u * u * t * b.c1 + 3 * u * t * t * b.c2 + t * t * t * b.tip;
}

QPointF bezierTangent(const Blade &b, qreal t)
{
    const qreal u = 1 - t;
    return 3 * u * u * (b.c1 - b.base) + 6 * u * t * (b.c2 - b.c1) + 3 * t * t * (b.tip - b.c2);
}

// A blade is drawn as two halves, one in shade and one in light, which gives
// it the folded look of a real leaf.
struct BladeHalves
{
    QPainterPath shaded, lit;
    QPolygonF rib;
};

BladeHalves bladeHalves(const Blade &b, int samples = 64)
{
    QPolygonF left, centre, right;
    for (int i = 0; i <= samples; ++i) {
        const qreal t = qreal(i) / samples;
        const QPointF c = bezier(b, t);
        QPointF d = bezierTangent(b, t);
        const qreal len = std::hypot(d.x(), d.y());
        d = len > 0 ? d / len : QPointF(0, -1);
        const QPointF n(-d.y(), d.x());
        const qreal half = b.width / 2 * std::pow(1 - t, 0.65);
        left << c + n * half;
        centre << c;
        right << c - n * half;
    }
    BladeHalves out;
    QPolygonF a = left;
    for (qsizetype i = centre.size() - 1; i >= 0; --i)
        a << centre[i];
    QPolygonF z = centre;
    for (qsizetype i = right.size() - 1; i >= 0; --i)
        z << right[i];
    out.shaded.addPolygon(a);
    out.lit.addPolygon(z);
    out.rib = centre;
    return out;
}

void drawBlade(QPainter &p, const Blade &b, const QColor &dark, const QColor &light, const QColor &tipTint)
{
    const BladeHalves h = bladeHalves(b);
    QLinearGradient along(b.base, b.tip);
    along.setColorAt(0, dark);
    along.setColorAt(1, tipTint.darker(108));
    p.fillPath(h.shaded, along);
    QLinearGradient alongLit(b.base, b.tip);
    alongLit.setColorAt(0, light);
    alongLit.setColorAt(1, tipTint);
    p.fillPath(h.lit, alongLit);
}

QColor mix(const QColor &a, const QColor &b, qreal t)
{
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t), float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t), float(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}

// Shortens a grass blade until it stays clear of the calm places.
bool fitBlade(Blade &b, const Keepout &calm)
{
    for (int i = 0; i < 8; ++i) {
        const QRectF box = QPolygonF({b.base, b.c1, b.c2, b.tip}).boundingRect().adjusted(-12, -20, 12, 0);
        if (!calm.hits(box))
            return true;
        b.c1 = b.base + (b.c1 - b.base) * 0.8;
        b.c2 = b.base + (b.c2 - b.base) * 0.8;
        b.tip = b.base + (b.tip - b.base) * 0.8;
    }
    return false;
}

} // namespace

bool Keepout::hits(const QRectF &r) const
{
    for (const QRectF &k : rects) {
        if (k.intersects(r))
            return true;
    }
    return false;
}

QImage paintMeadow(QSize size, quint32 seed, const Keepout &calm)
{
    const qreal w = size.width();
    const qreal h = size.height();
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    {
        QPainter p(&image);
        QLinearGradient ground(0, 0, 0, h);
        ground.setColorAt(0.00, QColor(0xf1, 0xf9, 0xcf));
        ground.setColorAt(0.20, QColor(0xd7, 0xee, 0x9f));
        ground.setColorAt(0.48, QColor(0xa6, 0xd8, 0x6b));
        ground.setColorAt(0.76, QColor(0x7c, 0xc0, 0x4e));
        ground.setColorAt(1.00, QColor(0x57, 0x9f, 0x39));
        p.fillRect(image.rect(), ground);
        // Sunlight spilling in from the upper left.
        QRadialGradient sun(QPointF(w * 0.16, -h * 0.12), w * 0.8);
        sun.setColorAt(0.0, QColor(255, 255, 236, 210));
        sun.setColorAt(0.45, QColor(255, 255, 220, 80));
        sun.setColorAt(1.0, QColor(255, 255, 220, 0));
        p.fillRect(image.rect(), sun);
    }
    QRandomGenerator rng(seed);

    // Out-of-focus light spots, most of them high up where the meadow is hazy.
    const auto bokeh = [&](int count, qreal rLow, qreal rHigh, int alphaHigh) {
        return [&, count, rLow, rHigh, alphaHigh](QPainter &p) {
            p.setPen(Qt::NoPen);
            for (int i = 0; i < count; ++i) {
                const qreal r = uniform(rng, rLow, rHigh);
                const QPointF c(uniform(rng, -20, w + 20), h * 0.62 * std::pow(rng.generateDouble(), 1.4));
                const int alpha = int(uniform(rng, alphaHigh * 0.35, alphaHigh));
                if (calm.hits(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r).adjusted(-10, -10, 10, 10)))
                    continue;
                QRadialGradient g(c, r);
                g.setColorAt(0.0, QColor(255, 255, 240, alpha / 2));
                g.setColorAt(0.8, QColor(255, 255, 235, alpha));
                g.setColorAt(1.0, QColor(255, 255, 235, 0));
                p.setBrush(g);
                p.drawEllipse(c, r, r);
            }
        };
    };
    paintLayer(image, bokeh(22, 30, 75, 70), {.blur = 9});
    paintLayer(image, bokeh(26, 8, 22, 110), {.blur = 2});

    // Grass: a hazy far row, then nearer blades in sharper focus.
    const auto grass = [&](int count, qreal hLow, qreal hHigh, qreal width, QColor dark, QColor light) {
        return [&, count, hLow, hHigh, width, dark, light](QPainter &p) {
            p.setPen(Qt::NoPen);
            for (int i = 0; i < count; ++i) {
                const qreal x = uniform(rng, -30, w + 30);
                const qreal len = uniform(rng, hLow, hHigh);
                const qreal lean = uniform(rng, -0.45, 0.45) * len;
                Blade b;
                b.base = QPointF(x, h + 8);
                b.c1 = QPointF(x + lean * 0.1, h - len * 0.45);
                b.c2 = QPointF(x + lean * 0.55, h - len * 0.85);
                b.tip = QPointF(x + lean, h - len);
                b.width = width * uniform(rng, 0.7, 1.3);
                if (!fitBlade(b, calm))
                    continue;
                const qreal t = rng.generateDouble();
                drawBlade(p, b, mix(dark, light, t * 0.5), mix(dark, light, 0.4 + t * 0.6),
                          mix(light, QColor(0xd8, 0xf0, 0x90), 0.5));
            }
        };
    };
    paintLayer(image, grass(150, 90, 260, 16, QColor(0x4f, 0x96, 0x34), QColor(0x8c, 0xc8, 0x5a)), {.blur = 6, .opacity = 0.55});
    paintLayer(image, grass(110, 50, 150, 13, QColor(0x3f, 0x86, 0x2a), QColor(0x86, 0xc8, 0x52)), {.blur = 2, .opacity = 0.75});
    return image;
}

void drawSeed(QPainter &p, QPointF pos, qreal size, qreal angleDeg, qreal alpha)
{
    p.save();
    p.translate(pos);
    p.rotate(angleDeg);
    // Glow first, then the fine parachute hairs, the beak and the seed below them.
    QRadialGradient glow(QPointF(0, 0), size * 1.7);
    glow.setColorAt(0, QColor(255, 255, 255, int(150 * alpha)));
    glow.setColorAt(0.4, QColor(255, 255, 245, int(60 * alpha)));
    glow.setColorAt(1, QColor(255, 255, 240, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(QPointF(0, 0), size * 1.7, size * 1.7);

    const qreal hair = std::max(0.7, size * 0.07);
    p.setPen(QPen(QColor(255, 255, 255, int(235 * alpha)), hair, Qt::SolidLine, Qt::RoundCap));
    const int hairs = 13;
    for (int i = 0; i < hairs; ++i) {
        // The hairs open upwards like an umbrella, away from the beak.
        const qreal a = (-90 + (qreal(i) / (hairs - 1) - 0.5) * 150) * kPi / 180;
        const QPointF end(std::cos(a) * size, std::sin(a) * size * 0.8);
        p.drawLine(QPointF(0, 0), end);
        p.drawPoint(end);
    }
    p.setPen(QPen(QColor(255, 255, 255, int(200 * alpha)), hair, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(0, 0), QPointF(0, size * 1.1));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xb9, 0xa0, 0x72, int(230 * alpha)));
    p.drawEllipse(QPointF(0, size * 1.25), size * 0.09 + 0.6, size * 0.22 + 0.6);
    p.setBrush(QColor(255, 255, 255, int(255 * alpha)));
    p.drawEllipse(QPointF(0, 0), hair * 1.2, hair * 1.2);
    p.restore();
}

void paintSeedPuffs(QImage &image, int count, quint32 seed, const Keepout &keep)
{
    QRandomGenerator rng(seed);
    const qreal w = image.width();
    const qreal h = image.height();
    struct Puff
    {
        QPointF pos;
        qreal size;
        qreal angle;
    };
    QList<Puff> high, low;
    int tries = 0;
    while (high.size() + low.size() < count && tries++ < count * 40) {
        // Denser towards the top, where the wind carries them.
        const QPointF pos(uniform(rng, 15, w - 15), 12 + (h - 60) * std::pow(rng.generateDouble(), 1.3));
        const qreal size = uniform(rng, 5, 13) * (1.15 - 0.4 * pos.y() / h);
        const qreal angle = uniform(rng, -35, 35);
        const QRectF box(pos.x() - 2 * size, pos.y() - 2 * size, 4 * size, 4.5 * size);
        if (keep.hits(box))
            continue;
        bool crowded = false;
        for (const Puff &q : high + low)
            crowded = crowded || std::hypot(q.pos.x() - pos.x(), q.pos.y() - pos.y()) < 70;
        if (crowded)
            continue;
        (pos.y() < h * 0.35 ? high : low).append({pos, size, angle});
    }
    const auto draw = [](const QList<Puff> &puffs, qreal alpha) {
        return [&puffs, alpha](QPainter &p) {
            for (const Puff &q : puffs)
                drawSeed(p, q.pos, q.size, q.angle, alpha);
        };
    };
    paintLayer(image, draw(high, 0.9), {.blur = 1});
    paintLayer(image, draw(low, 1.0), {.shadow = {QColor(30, 70, 20, 50), QPoint(2, 3), 2}});
}

void paintGrassBlade(QImage &image, const Blade &blade)
{
    paintLayer(
        image,
        [&](QPainter &p) {
            const BladeHalves h = bladeHalves(blade, 120);
            QLinearGradient shade(blade.base, blade.tip);
            shade.setColorAt(0, QColor(0x3a, 0x7e, 0x24));
            shade.setColorAt(0.6, QColor(0x5a, 0xa2, 0x34));
            shade.setColorAt(1, QColor(0x8e, 0xc4, 0x4a));
            p.fillPath(h.shaded, shade);
            QLinearGradient lit(blade.base, blade.tip);
            lit.setColorAt(0, QColor(0x5c, 0xa8, 0x38));
            lit.setColorAt(0.6, QColor(0x8f, 0xcf, 0x55));
            lit.setColorAt(1, QColor(0xc8, 0xea, 0x7c));
            p.fillPath(h.lit, lit);
            // A pale midrib catches the light along the fold.
            QPainterPath rib;
            rib.addPolygon(h.rib.mid(0, h.rib.size() * 9 / 10));
            QLinearGradient ribFade(blade.base, blade.tip);
            ribFade.setColorAt(0, QColor(235, 255, 200, 150));
            ribFade.setColorAt(1, QColor(235, 255, 200, 0));
            p.strokePath(rib, QPen(QBrush(ribFade), std::max(1.2, blade.width * 0.05), Qt::SolidLine, Qt::RoundCap));
        },
        {.shadow = kSoftShadow});
}

void paintGrassTuft(QImage &image, QPointF foot, qreal height, int blades, quint32 seed)
{
    QRandomGenerator rng(seed);
    paintLayer(
        image,
        [&](QPainter &p) {
            for (int i = 0; i < blades; ++i) {
                // Spread like a fan: outer blades lean out and stay shorter.
                const qreal side = blades > 1 ? 2.0 * i / (blades - 1) - 1 : 0;
                const qreal len = height * uniform(rng, 0.75, 1.0) * (1 - 0.3 * std::abs(side));
                const qreal lean = side * len * 0.55 + uniform(rng, -0.1, 0.1) * len;
                Blade b;
                b.base = foot + QPointF(side * height * 0.12, 0);
                b.c1 = b.base + QPointF(lean * 0.05, -len * 0.45);
                b.c2 = b.base + QPointF(lean * 0.5, -len * 0.85);
                b.tip = b.base + QPointF(lean, -len * (0.9 + 0.1 * rng.generateDouble()));
                b.width = height * 0.09 * uniform(rng, 0.8, 1.2);
                const qreal t = rng.generateDouble();
                drawBlade(p, b, mix(QColor(0x3a, 0x80, 0x26), QColor(0x5a, 0xa4, 0x38), t),
                          mix(QColor(0x6a, 0xb6, 0x42), QColor(0x8c, 0xcc, 0x56), t), QColor(0xc0, 0xe6, 0x78));
            }
        },
        {.shadow = kSoftShadow});
}

namespace {

QPainterPath petalPath(qreal from, qreal to, qreal width)
{
    const qreal len = to - from;
    QPainterPath petal;
    petal.moveTo(from, 0);
    petal.cubicTo(from + 0.2 * len, -0.55 * width, to - 0.3 * len, -0.6 * width, to - 0.06 * len, -0.3 * width);
    petal.quadTo(to, 0, to - 0.06 * len, 0.3 * width);
    petal.cubicTo(to - 0.3 * len, 0.6 * width, from + 0.2 * len, 0.55 * width, from, 0);
    return petal;
}

void drawDaisyStem(QPainter &p, const Daisy &d)
{
    const qreal thick = std::max(3.0, d.radius * 0.09);
    const QPointF top = d.centre;
    const QPointF foot = d.stemFoot;
    const QPointF bend((top.x() * 0.3 + foot.x() * 0.7) + d.radius * 0.25, (top.y() + foot.y()) / 2);
    QPainterPath stem;
    stem.moveTo(top);
    stem.quadTo(bend, foot);
    QLinearGradient g(top, foot);
    g.setColorAt(0, QColor(0x6d, 0xb8, 0x42));
    g.setColorAt(1, QColor(0x3c, 0x85, 0x28));
    p.strokePath(stem, QPen(QBrush(g), thick, Qt::SolidLine, Qt::RoundCap));
    // One leaf on the stem, on alternating sides.
    const QPointF at = stem.pointAtPercent(0.55);
    const qreal side = (d.seed % 2) ? 1 : -1;
    const qreal size = std::min(d.radius, 60.0);
    Blade leaf;
    leaf.base = at;
    leaf.c1 = at + QPointF(side * size * 0.35, -size * 0.05);
    leaf.c2 = at + QPointF(side * size * 0.7, -size * 0.25);
    leaf.tip = at + QPointF(side * size * 0.95, -size * 0.55);
    leaf.width = size * 0.32;
    drawBlade(p, leaf, QColor(0x3f, 0x8a, 0x2a), QColor(0x6c, 0xb8, 0x44), QColor(0x9c, 0xd4, 0x5e));
}

void drawDaisyHead(QPainter &p, const Daisy &d)
{
    QRandomGenerator rng(d.seed);
    const qreal R = d.radius;
    const qreal disk = R * 0.27;
    p.save();
    p.translate(d.centre);
    p.rotate(d.tilt);
    p.scale(1, d.squash);

    // Two rings of petals: a greyer one behind, a bright one in front.
    for (int ring = 0; ring < 2; ++ring) {
        const int petals = ring == 0 ? 13 : 17;
        const qreal offset = ring == 0 ? 7 : 0;
        for (int i = 0; i < petals; ++i) {
            const qreal angle = offset + 360.0 * i / petals + uniform(rng, -5, 5);
            const qreal len = R * (ring == 0 ? 0.93 : 1.0) * uniform(rng, 0.9, 1.05);
            const qreal width = R * (ring == 0 ? 0.3 : 0.26) * uniform(rng, 0.9, 1.1);
            p.save();
            p.rotate(angle);
            QLinearGradient g(disk * 0.6, 0, len, 0);
            if (ring == 0) {
                g.setColorAt(0, QColor(0xc9, 0xc1, 0xd8));
                g.setColorAt(0.6, QColor(0xec, 0xea, 0xf3));
                g.setColorAt(1, QColor(0xf4, 0xf3, 0xf8));
            } else {
                g.setColorAt(0, QColor(0xdc, 0xd5, 0xea));
                g.setColorAt(0.45, QColor(0xff, 0xff, 0xff));
                g.setColorAt(1, QColor(0xff, 0xfe, 0xfb));
            }
            p.setBrush(g);
            p.setPen(QPen(QColor(150, 140, 175, 110), std::max(0.6, R * 0.012)));
            p.drawPath(petalPath(disk * 0.6, len, width));
            p.setPen(QPen(QColor(190, 182, 210, 120), std::max(0.5, R * 0.01), Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(disk * 1.1, 0), QPointF(len * 0.7, 0));
            p.restore();
        }
    }

    // The golden centre with its spiral of tiny florets.
    QRadialGradient gold(QPointF(-disk * 0.3, -disk * 0.35), disk * 1.3);
    gold.setColorAt(0, QColor(0xff, 0xf1, 0x8a));
    gold.setColorAt(0.55, QColor(0xfd, 0xc8, 0x2c));
    gold.setColorAt(1, QColor(0xe4, 0x8c, 0x14));
    p.setPen(QPen(QColor(0xc8, 0x78, 0x10, 200), std::max(0.8, R * 0.015)));
    p.setBrush(gold);
    p.drawEllipse(QPointF(0, 0), disk, disk);
    if (R > 25) {
        const int florets = int(R * 1.6);
        p.setPen(Qt::NoPen);
        for (int i = 1; i < florets; ++i) {
            const qreal r = disk * 0.92 * std::sqrt(qreal(i) / florets);
            const qreal a = i * 2.39996;
            const QPointF c(r * std::cos(a), r * std::sin(a));
            p.setBrush(QColor(0xc8, 0x74, 0x0c, 90));
            p.drawEllipse(c, disk * 0.05, disk * 0.05);
            p.setBrush(QColor(0xff, 0xf6, 0xb0, 110));
            p.drawEllipse(c - QPointF(disk * 0.02, disk * 0.02), disk * 0.022, disk * 0.022);
        }
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 240, 90));
    p.drawEllipse(QPointF(-disk * 0.3, -disk * 0.35), disk * 0.45, disk * 0.3);
    p.restore();
}

} // namespace

void paintDaisy(QImage &image, const Daisy &daisy)
{
    paintLayer(image, [&](QPainter &p) { drawDaisyStem(p, daisy); }, {.shadow = kSoftShadow});
    const Shadow headShadow{QColor(20, 55, 10, 90), QPoint(4, 7), int(3 + daisy.radius * 0.06)};
    paintLayer(image, [&](QPainter &p) { drawDaisyHead(p, daisy); }, {.shadow = headShadow});
}

namespace {

void drawBee(QPainter &p)
{
    const QColor ink(0x5a, 0x3a, 0x1c);
    const QPen outline(ink, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);

    // Wings rest on its back; they are see-through, so draw them first.
    for (const auto &[centre, angle] : {std::pair{QPointF(2, -42), -32.0}, std::pair{QPointF(34, -40), 10.0}}) {
        p.save();
        p.translate(centre);
        p.rotate(angle);
        QLinearGradient g(0, -18, 0, 18);
        g.setColorAt(0, QColor(250, 253, 255, 235));
        g.setColorAt(1, QColor(190, 225, 250, 190));
        p.setBrush(g);
        p.setPen(QPen(QColor(140, 180, 215, 220), 1.8));
        p.drawEllipse(QPointF(0, 0), 33, 21);
        p.setPen(QPen(QColor(160, 200, 230, 160), 1.2));
        p.drawLine(QPointF(-24, 5), QPointF(22, -5));
        p.restore();
    }

    // Body with its stripes, then a small stinger.
    p.save();
    p.translate(22, 8);
    p.rotate(10);
    QPainterPath body;
    body.addEllipse(QPointF(0, 0), 46, 33);
    QPainterPath sting;
    sting.moveTo(42, -6);
    sting.lineTo(60, 2);
    sting.lineTo(42, 9);
    sting.closeSubpath();
    p.setPen(outline);
    p.setBrush(ink);
    p.drawPath(sting);
    QRadialGradient yellow(QPointF(-10, -14), 60);
    yellow.setColorAt(0, QColor(0xff, 0xee, 0x8c));
    yellow.setColorAt(0.6, QColor(0xff, 0xcc, 0x2e));
    yellow.setColorAt(1, QColor(0xf2, 0xa0, 0x12));
    p.setBrush(yellow);
    p.drawPath(body);
    p.save();
    p.setClipPath(body);
    p.setPen(QPen(QColor(0x4a, 0x33, 0x20), 12, Qt::SolidLine, Qt::FlatCap));
    for (const qreal x : {-4.0, 18.0, 38.0}) {
        QPainterPath band;
        band.moveTo(x - 4, -40);
        band.quadTo(x + 6, 0, x - 4, 40);
        p.drawPath(band);
    }
    p.restore();
    p.setPen(outline);
    p.setBrush(Qt::NoBrush);
    p.drawPath(body);
    // A soft sheen on top of the body.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 80));
    p.drawEllipse(QPointF(-8, -18), 18, 7);
    p.restore();

    // Tucked-in legs.
    p.setPen(QPen(ink, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(8, 38), QPointF(4, 46));
    p.drawLine(QPointF(26, 40), QPointF(24, 48));

    // Antennae droop a little while it sleeps.
    p.setPen(QPen(ink, 2.4, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    QPainterPath left, right;
    left.moveTo(-48, -26);
    left.cubicTo(-54, -46, -70, -52, -78, -44);
    right.moveTo(-32, -30);
    right.cubicTo(-30, -52, -16, -62, -4, -58);
    p.drawPath(left);
    p.drawPath(right);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawEllipse(QPointF(-78, -44), 5, 5);
    p.drawEllipse(QPointF(-4, -58), 5, 5);

    // The head, turned towards us.
    QRadialGradient face(QPointF(-48, -14), 42);
    face.setColorAt(0, QColor(0xff, 0xf2, 0x9c));
    face.setColorAt(0.7, QColor(0xff, 0xd2, 0x3c));
    face.setColorAt(1, QColor(0xf4, 0xaa, 0x1a));
    p.setPen(outline);
    p.setBrush(face);
    p.drawEllipse(QPointF(-40, 0), 31, 29);

    // Closed eyes, rosy cheeks and a tiny smile: fast asleep.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(ink, 2.6, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(QRectF(-58, -10, 14, 10), 200 * 16, 140 * 16);
    p.drawArc(QRectF(-36, -10, 14, 10), 200 * 16, 140 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 120, 110, 110));
    p.drawEllipse(QPointF(-60, 8), 6, 4);
    p.drawEllipse(QPointF(-20, 8), 6, 4);
    p.setPen(QPen(ink, 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(QRectF(-45, 6, 10, 7), 200 * 16, 140 * 16);
}

} // namespace

void paintSleepingBee(QImage &image, QPointF at, qreal scale, qreal angleDeg, const Face &zFace)
{
    paintLayer(
        image,
        [&](QPainter &p) {
            p.translate(at);
            p.rotate(angleDeg);
            p.scale(scale, scale);
            drawBee(p);
        },
        {.shadow = {QColor(40, 60, 10, 100), QPoint(4, 6), 5}});

    // Little z's rising from its head, each a bit bigger than the last.
    const TextLook look{.shadow = {QColor(20, 50, 20, 130), QPoint(2, 3), 3}};
    const QPointF head = at + QPointF(-40 * scale, -40 * scale);
    const struct
    {
        QPointF step;
        qreal px;
        qreal angle;
    } zs[] = {{{-22, -28}, 26, -8}, {{-54, -64}, 36, 6}, {{-100, -104}, 48, -10}};
    for (const auto &z : zs) {
        QPainterPath glyph = zFace.path(u"z"_s, z.px * scale);
        const QPointF c = glyph.boundingRect().center();
        QTransform t;
        t.translate(head.x() + z.step.x() * scale, head.y() + z.step.y() * scale);
        t.rotate(z.angle);
        t.translate(-c.x(), -c.y());
        paintText(image, t.map(glyph), look);
    }
}

void paintDandelionClock(QImage &image, QPointF head, qreal radius, QPointF stemFoot, quint32 seed)
{
    QRandomGenerator rng(seed);
    paintLayer(
        image,
        [&](QPainter &p) {
            QPainterPath stem;
            stem.moveTo(head);
            stem.cubicTo(head + QPointF(-radius * 0.1, radius * 1.5), stemFoot + QPointF(radius * 0.6, -radius * 1.8), stemFoot);
            QLinearGradient g(head, stemFoot);
            g.setColorAt(0, QColor(0x86, 0xb8, 0x58));
            g.setColorAt(1, QColor(0x3e, 0x80, 0x2a));
            p.strokePath(stem, QPen(QBrush(g), radius * 0.09, Qt::SolidLine, Qt::RoundCap));
        },
        {.shadow = kSoftShadow});

    paintLayer(
        image,
        [&](QPainter &p) {
            QRadialGradient glow(head, radius * 1.35);
            glow.setColorAt(0, QColor(255, 255, 255, 120));
            glow.setColorAt(0.7, QColor(255, 255, 250, 60));
            glow.setColorAt(1, QColor(255, 255, 250, 0));
            p.setPen(Qt::NoPen);
            p.setBrush(glow);
            p.drawEllipse(head, radius * 1.35, radius * 1.35);

            // Seeds point every way round the ball; the wind already took a few
            // from the upper right, and those are flying off in that direction.
            const int seeds = 90;
            for (int i = 0; i < seeds; ++i) {
                const qreal z = 1 - 2 * (i + 0.5) / seeds;
                const qreal a = i * 2.39996 + uniform(rng, -0.05, 0.05);
                const qreal spread = std::sqrt(1 - z * z);
                const QPointF dir(std::cos(a) * spread, std::sin(a) * spread);
                if (dir.x() > 0.35 && dir.y() < -0.2 && z > -0.2)
                    continue;
                const qreal alpha = z < 0 ? 0.55 : 0.95;
                const QPointF tip = head + dir * radius;
                p.setPen(QPen(QColor(255, 255, 255, int(200 * alpha)), 1.0, Qt::SolidLine, Qt::RoundCap));
                p.drawLine(head + dir * radius * 0.16, tip);
                const qreal fluff = radius * 0.2;
                for (int k = 0; k < 10; ++k) {
                    const qreal b = k * 2 * kPi / 10 + a;
                    const QPointF end = tip + QPointF(std::cos(b), std::sin(b)) * fluff * (0.7 + 0.3 * spread);
                    p.setPen(QPen(QColor(255, 255, 255, int(150 * alpha)), 0.8, Qt::SolidLine, Qt::RoundCap));
                    p.drawLine(tip, end);
                }
            }
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0xb0, 0x9a, 0x60));
            p.drawEllipse(head, radius * 0.14, radius * 0.14);
            p.setBrush(QColor(0xe8, 0xdc, 0xb0));
            p.drawEllipse(head - QPointF(radius * 0.04, radius * 0.04), radius * 0.06, radius * 0.06);

            const QPointF flight[] = {{1.5, -1.05}, {2.4, -1.6}, {3.4, -1.9}, {2.0, -2.5}};
            for (const QPointF &f : flight) {
                drawSeed(p, head + f * radius, radius * uniform(rng, 0.22, 0.28), uniform(rng, -30, 20), 1.0);
            }
        },
        {.shadow = {QColor(30, 70, 20, 95), QPoint(2, 4), 3}, .halo = {QColor(40, 90, 20, 70), QPoint(0, 0), 8}});
}
