// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Scene.h"

#include <QPainterPath>
#include <QRandomGenerator>
#include <array>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

struct Named
{
    QLatin1StringView name;
    Scene scene;
};

constexpr std::array sceneNames{
    Named{"cream"_L1, Scene::Cream}, Named{"pink"_L1, Scene::Pink}, Named{"mint"_L1, Scene::Mint},
    Named{"blue"_L1, Scene::Blue}, Named{"lilac"_L1, Scene::Lilac}, Named{"lemon"_L1, Scene::Lemon},
    Named{"peach"_L1, Scene::Peach}, Named{"sky"_L1, Scene::Sky}, Named{"sunset"_L1, Scene::Sunset},
    Named{"grass"_L1, Scene::Grass}, Named{"meadow"_L1, Scene::Meadow},
    Named{"savanna"_L1, Scene::Savanna}, Named{"desert"_L1, Scene::Desert},
    Named{"forest"_L1, Scene::Forest}, Named{"jungle"_L1, Scene::Jungle},
    Named{"mountain"_L1, Scene::Mountain}, Named{"sea"_L1, Scene::Sea}, Named{"dusk"_L1, Scene::Dusk},
    Named{"underwater"_L1, Scene::Underwater}, Named{"beach"_L1, Scene::Beach},
    Named{"pond"_L1, Scene::Pond}, Named{"ice"_L1, Scene::Ice}, Named{"field"_L1, Scene::Field},
    Named{"garden"_L1, Scene::Garden}, Named{"table"_L1, Scene::Table}, Named{"road"_L1, Scene::Road},
    Named{"wall"_L1, Scene::Wall}, Named{"rain"_L1, Scene::Rain}, Named{"night"_L1, Scene::Night},
    Named{"space"_L1, Scene::Space},
};

double between(QRandomGenerator &rng, double low, double high)
{
    return low + rng.bounded(high - low);
}

QColor rgb(QRgb value)
{
    return QColor::fromRgb(value);
}

QLinearGradient vertical(const QRectF &r, QRgb top, QRgb bottom)
{
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, rgb(top));
    g.setColorAt(1, rgb(bottom));
    return g;
}

void fill(QPainter &p, const QRectF &r, QRgb top, QRgb bottom)
{
    p.fillRect(r, vertical(r, top, bottom));
}

// A plain paper colour, a little lighter in the middle so the picture stands out.
void paper(QPainter &p, const QRectF &r, QRgb colour)
{
    p.fillRect(r, rgb(colour));
    QRadialGradient glow(r.center(), r.width() * 0.7);
    glow.setColorAt(0, QColor(255, 255, 255, 150));
    glow.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillRect(r, glow);
}

void cloud(QPainter &p, QPointF c, double w, int alpha = 235)
{
    QPainterPath path;
    path.addEllipse(QRectF(c.x() - w / 2, c.y() - w * 0.12, w, w * 0.3));
    path.addEllipse(QRectF(c.x() - w * 0.32, c.y() - w * 0.3, w * 0.36, w * 0.36));
    path.addEllipse(QRectF(c.x() - w * 0.05, c.y() - w * 0.38, w * 0.4, w * 0.42));
    path.setFillRule(Qt::WindingFill);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, alpha));
    p.drawPath(path.simplified());
}

void clouds(QPainter &p, const QRectF &r, QRandomGenerator &rng, double bandBottom)
{
    const double w = r.width();
    const double left = between(rng, 0.05, 0.35), right = between(rng, 0.6, 0.9);
    cloud(p, {r.left() + w * left, r.top() + r.height() * between(rng, 0.1, bandBottom)}, w * 0.34);
    cloud(p, {r.left() + w * right, r.top() + r.height() * between(rng, 0.08, bandBottom)}, w * 0.26);
}

// A gently rolling band from height `y` (fraction of the card) down to the bottom.
QPainterPath hill(const QRectF &r, double y, double bump, double phase)
{
    QPainterPath path;
    const double top = r.top() + r.height() * y;
    path.moveTo(r.left() - 1, top);
    const int steps = 24;
    for (int i = 1; i <= steps; ++i) {
        const double t = double(i) / steps;
        path.lineTo(r.left() + r.width() * t,
                    top - r.height() * bump * std::sin((t + phase) * 3.14159 * 1.3));
    }
    path.lineTo(r.right() + 1, r.bottom() + 1);
    path.lineTo(r.left() - 1, r.bottom() + 1);
    path.closeSubpath();
    return path;
}

void ground(QPainter &p, const QRectF &r, double y, QRgb top, QRgb bottom, double bump, double phase)
{
    const QPainterPath path = hill(r, y, bump, phase);
    p.setPen(Qt::NoPen);
    p.setBrush(vertical(path.boundingRect(), top, bottom));
    p.drawPath(path);
}

void sun(QPainter &p, QPointF c, double radius, QRgb colour)
{
    QRadialGradient halo(c, radius * 2.2);
    QColor h = rgb(colour);
    h.setAlpha(90);
    halo.setColorAt(0, h);
    h.setAlpha(0);
    halo.setColorAt(1, h);
    p.setPen(Qt::NoPen);
    p.setBrush(halo);
    p.drawEllipse(c, radius * 2.2, radius * 2.2);
    p.setBrush(rgb(colour));
    p.drawEllipse(c, radius, radius);
}

void tufts(QPainter &p, const QRectF &r, double y, QRgb colour, QRandomGenerator &rng, int count)
{
    QPen pen(rgb(colour), r.width() * 0.008, Qt::SolidLine, Qt::RoundCap);
    p.setPen(pen);
    for (int i = 0; i < count; ++i) {
        const double x = r.left() + r.width() * between(rng, 0.04, 0.96);
        const double base = r.top() + r.height() * (y + between(rng, 0.02, 1.0 - y - 0.03));
        const double h = r.height() * 0.025;
        p.drawLine(QPointF(x, base), QPointF(x - h * 0.4, base - h));
        p.drawLine(QPointF(x, base), QPointF(x + h * 0.1, base - h * 1.2));
        p.drawLine(QPointF(x, base), QPointF(x + h * 0.5, base - h * 0.9));
    }
}

void flowers(QPainter &p, const QRectF &r, double y, QRandomGenerator &rng, int count)
{
    static constexpr std::array<QRgb, 4> petals{0xffffffff, 0xffffd54f, 0xfff48fb1, 0xffce93d8};
    p.setPen(Qt::NoPen);
    for (int i = 0; i < count; ++i) {
        const QPointF c(r.left() + r.width() * between(rng, 0.04, 0.96),
                        r.top() + r.height() * (y + between(rng, 0.04, 1.0 - y - 0.04)));
        const double s = r.width() * 0.012;
        p.setBrush(rgb(petals[rng.bounded(int(petals.size()))]));
        for (int k = 0; k < 5; ++k) {
            const double a = k * 2 * 3.14159 / 5;
            p.drawEllipse(c + QPointF(std::cos(a), std::sin(a)) * s, s, s);
        }
        p.setBrush(rgb(0xffffb300));
        p.drawEllipse(c, s * 0.8, s * 0.8);
    }
}

void stars(QPainter &p, const QRectF &r, QRandomGenerator &rng, int count, double bottom)
{
    p.setPen(Qt::NoPen);
    for (int i = 0; i < count; ++i) {
        const QPointF c(r.left() + r.width() * between(rng, 0.03, 0.97),
                        r.top() + r.height() * between(rng, 0.03, bottom));
        const double s = r.width() * between(rng, 0.004, 0.011);
        p.setBrush(QColor(255, 250, 220, rng.bounded(150, 255)));
        QPainterPath star;
        star.moveTo(c.x(), c.y() - s * 2);
        star.quadTo(c, QPointF(c.x() + s * 2, c.y()));
        star.quadTo(c, QPointF(c.x(), c.y() + s * 2));
        star.quadTo(c, QPointF(c.x() - s * 2, c.y()));
        star.quadTo(c, QPointF(c.x(), c.y() - s * 2));
        p.drawPath(star);
    }
}

void waves(QPainter &p, const QRectF &r, double top, QRgb colour, int rows)
{
    QPen pen(rgb(colour), r.width() * 0.01, Qt::SolidLine, Qt::RoundCap);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    for (int row = 0; row < rows; ++row) {
        const double y = r.top() + r.height() * (top + (1.0 - top) * (row + 0.5) / rows);
        const double w = r.width() * 0.12;
        for (double x = r.left() + w * (row % 2 ? 0.2 : 0.8); x < r.right(); x += w * 2.2) {
            QPainterPath wave;
            wave.moveTo(x, y);
            wave.quadTo(x + w * 0.25, y - w * 0.18, x + w * 0.5, y);
            wave.quadTo(x + w * 0.75, y + w * 0.18, x + w, y);
            p.drawPath(wave);
        }
    }
}

void bubbles(QPainter &p, const QRectF &r, QRandomGenerator &rng, int count)
{
    p.setPen(QPen(QColor(255, 255, 255, 170), r.width() * 0.006));
    p.setBrush(QColor(255, 255, 255, 50));
    for (int i = 0; i < count; ++i) {
        const double s = r.width() * between(rng, 0.012, 0.03);
        p.drawEllipse(QPointF(r.left() + r.width() * between(rng, 0.05, 0.95),
                              r.top() + r.height() * between(rng, 0.05, 0.8)),
                      s, s);
    }
}

void trees(QPainter &p, const QRectF &r, double base, QRgb colour, QRandomGenerator &rng)
{
    p.setPen(Qt::NoPen);
    p.setBrush(rgb(colour));
    for (int i = 0; i < 5; ++i) {
        const double x = r.left() + r.width() * (i * 0.25 + between(rng, -0.06, 0.06));
        const double h = r.height() * between(rng, 0.22, 0.34);
        const double y = r.top() + r.height() * base;
        p.drawEllipse(QRectF(x - h * 0.32, y - h, h * 0.64, h * 0.9));
        p.fillRect(QRectF(x - h * 0.04, y - h * 0.2, h * 0.08, h * 0.25), rgb(colour).darker(115));
    }
}

void leaf(QPainter &p, QPointF base, double length, double angle, QRgb colour)
{
    p.save();
    p.translate(base);
    p.rotate(angle);
    QPainterPath shape;
    shape.moveTo(0, 0);
    shape.cubicTo(length * 0.3, -length * 0.28, length * 0.75, -length * 0.22, length, 0);
    shape.cubicTo(length * 0.75, length * 0.22, length * 0.3, length * 0.28, 0, 0);
    p.setPen(Qt::NoPen);
    p.setBrush(rgb(colour));
    p.drawPath(shape);
    p.setPen(QPen(rgb(colour).darker(125), length * 0.03));
    p.drawLine(QPointF(0, 0), QPointF(length * 0.9, 0));
    p.restore();
}

} // namespace

bool sceneFromName(QStringView name, Scene *scene)
{
    for (const Named &n : sceneNames) {
        if (name == n.name) {
            *scene = n.scene;
            return true;
        }
    }
    return false;
}

SceneInfo paintScene(QPainter &p, const QRectF &r, Scene scene, quint32 seed)
{
    QRandomGenerator rng(seed);
    const double w = r.width(), h = r.height();
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    SceneInfo info;
    switch (scene) {
    case Scene::Cream: paper(p, r, 0xfffff3dc); break;
    case Scene::Pink: paper(p, r, 0xffffe3ec); break;
    case Scene::Mint: paper(p, r, 0xffdff5e8); break;
    case Scene::Blue: paper(p, r, 0xffdcefff); break;
    case Scene::Lilac: paper(p, r, 0xffece3fa); break;
    case Scene::Lemon: paper(p, r, 0xfffff8cc); break;
    case Scene::Peach: paper(p, r, 0xffffe6d5); break;
    case Scene::Sky:
        fill(p, r, 0xff86cdf4, 0xffe4f5ff);
        clouds(p, r, rng, 0.75);
        break;
    case Scene::Sunset:
        fill(p, r, 0xffffb37a, 0xfffff0c8);
        sun(p, {r.left() + w * 0.75, r.top() + h * 0.62}, w * 0.12, 0xffffe082);
        cloud(p, {r.left() + w * 0.25, r.top() + h * 0.2}, w * 0.3, 170);
        break;
    case Scene::Grass:
        fill(p, r, 0xff8fd3f6, 0xffe6f7ff);
        clouds(p, r, rng, 0.3);
        ground(p, r, 0.66, 0xffa5dc6e, 0xff6fbf4a, 0.02, rng.bounded(1.0));
        tufts(p, r, 0.7, 0xff5aa83c, rng, 7);
        info.ground = 0.86;
        break;
    case Scene::Meadow:
        fill(p, r, 0xff9ad8f7, 0xffeaf8ff);
        ground(p, r, 0.6, 0xffb2e07a, 0xff7cc653, 0.03, rng.bounded(1.0));
        flowers(p, r, 0.64, rng, 9);
        info.ground = 0.86;
        break;
    case Scene::Savanna:
        fill(p, r, 0xfffde3a7, 0xfffff6df);
        sun(p, {r.left() + w * 0.8, r.top() + h * 0.16}, w * 0.08, 0xffffc94d);
        ground(p, r, 0.66, 0xffe9c46a, 0xffd8a94a, 0.015, rng.bounded(1.0));
        tufts(p, r, 0.7, 0xffb98a2e, rng, 6);
        info.ground = 0.86;
        break;
    case Scene::Desert:
        fill(p, r, 0xff9fd8f5, 0xfffbeccd);
        sun(p, {r.left() + w * 0.2, r.top() + h * 0.15}, w * 0.07, 0xffffd54f);
        ground(p, r, 0.58, 0xffefc98a, 0xffe3b56b, 0.05, 0.1);
        ground(p, r, 0.7, 0xfff6d699, 0xffebc27c, 0.03, 0.6);
        info.ground = 0.88;
        break;
    case Scene::Forest:
        fill(p, r, 0xffcdeccd, 0xffeef9e8);
        trees(p, r, 0.7, 0xff9ccf8a, rng);
        ground(p, r, 0.68, 0xff8fcf6a, 0xff63ad45, 0.015, rng.bounded(1.0));
        info.ground = 0.86;
        break;
    case Scene::Jungle:
        fill(p, r, 0xffd7f2c4, 0xffb8e4a0);
        leaf(p, r.topLeft() + QPointF(-w * 0.05, h * 0.08), w * 0.45, 20, 0xff6cbf4f);
        leaf(p, r.topRight() + QPointF(w * 0.05, h * 0.12), w * 0.45, 160, 0xff58ad42);
        leaf(p, r.bottomLeft() + QPointF(-w * 0.05, -h * 0.1), w * 0.4, -25, 0xff4f9d3b);
        leaf(p, r.bottomRight() + QPointF(w * 0.05, -h * 0.05), w * 0.38, 200, 0xff6cbf4f);
        break;
    case Scene::Mountain:
        fill(p, r, 0xff93d2f4, 0xffe8f6ff);
        clouds(p, r, rng, 0.2);
        ground(p, r, 0.42, 0xffb6d7c7, 0xff9cc8b3, 0.12, 0.15);
        ground(p, r, 0.62, 0xff9fd27a, 0xff74b553, 0.05, 0.7);
        info.ground = 0.88;
        break;
    case Scene::Sea:
        fill(p, r, 0xff88cdf5, 0xffe2f4ff);
        clouds(p, r, rng, 0.28);
        p.fillRect(QRectF(r.left(), r.top() + h * 0.6, w, h * 0.4 + 1),
                   vertical(QRectF(r.left(), r.top() + h * 0.6, w, h * 0.4), 0xff4fb0e6, 0xff2b86c8));
        waves(p, r, 0.66, 0xff9ad6f7, 3);
        info.ground = 0.72;
        break;
    case Scene::Dusk:
        fill(p, r, 0xffffa985, 0xffffe7b8);
        sun(p, {r.left() + w * 0.7, r.top() + h * 0.56}, w * 0.1, 0xffffd166);
        cloud(p, {r.left() + w * 0.25, r.top() + h * 0.18}, w * 0.3, 160);
        p.fillRect(QRectF(r.left(), r.top() + h * 0.6, w, h * 0.4 + 1),
                   vertical(QRectF(r.left(), r.top() + h * 0.6, w, h * 0.4), 0xff6f8fd0, 0xff4b62a8));
        p.fillRect(QRectF(r.left() + w * 0.6, r.top() + h * 0.62, w * 0.2, h * 0.015), QColor(255, 220, 140, 160));
        p.fillRect(QRectF(r.left() + w * 0.63, r.top() + h * 0.66, w * 0.14, h * 0.015), QColor(255, 220, 140, 120));
        waves(p, r, 0.7, 0xff8fa9e0, 3);
        info.ground = 0.72;
        break;
    case Scene::Underwater:
        fill(p, r, 0xff7fd0f4, 0xff2f8ccc);
        bubbles(p, r, rng, 8);
        ground(p, r, 0.9, 0xfff3dca0, 0xffe6c784, 0.02, rng.bounded(1.0));
        break;
    case Scene::Beach:
        fill(p, r, 0xff8ed0f6, 0xffe6f6ff);
        p.fillRect(QRectF(r.left(), r.top() + h * 0.42, w, h * 0.2), rgb(0xff56b9e8));
        waves(p, QRectF(r.left(), r.top() + h * 0.4, w, h * 0.2), 0.1, 0xffa4dcf8, 2);
        ground(p, r, 0.6, 0xfff8e0a8, 0xfff0cf88, 0.015, 0.3);
        info.ground = 0.88;
        break;
    case Scene::Pond: {
        fill(p, r, 0xffc6ecf0, 0xff86cfd8);
        p.setPen(QPen(QColor(255, 255, 255, 140), w * 0.008));
        p.setBrush(Qt::NoBrush);
        for (int i = 0; i < 3; ++i) {
            const QPointF c(r.left() + w * between(rng, 0.1, 0.9), r.top() + h * between(rng, 0.15, 0.9));
            p.drawEllipse(c, w * 0.12, h * 0.025);
        }
        p.setPen(Qt::NoPen);
        p.setBrush(rgb(0xff7cc96a));
        for (const QPointF &c : {QPointF(0.12, 0.86), QPointF(0.9, 0.18), QPointF(0.86, 0.9)}) {
            const QPointF at(r.left() + w * c.x(), r.top() + h * c.y());
            p.drawPie(QRectF(at.x() - w * 0.1, at.y() - w * 0.07, w * 0.2, w * 0.14), 30 * 16, 320 * 16);
        }
        break;
    }
    case Scene::Ice:
        fill(p, r, 0xffbfe6fa, 0xffeaf8ff);
        ground(p, r, 0.68, 0xffffffff, 0xffd6ecf7, 0.02, rng.bounded(1.0));
        info.ground = 0.87;
        break;
    case Scene::Field:
        fill(p, r, 0xff95d3f5, 0xfffdf4d6);
        clouds(p, r, rng, 0.25);
        ground(p, r, 0.62, 0xfff4d36c, 0xffe0b24a, 0.015, 0.2);
        p.setPen(QPen(rgb(0xffd29c34), w * 0.008));
        for (int i = 1; i < 5; ++i) {
            const double y = r.top() + h * (0.64 + i * 0.08);
            p.drawLine(QPointF(r.left(), y), QPointF(r.right(), y - h * 0.01));
        }
        info.ground = 0.88;
        break;
    case Scene::Garden:
        fill(p, r, 0xff9ad5f5, 0xffeaf7ff);
        clouds(p, r, rng, 0.3);
        ground(p, r, 0.64, 0xff9ad46a, 0xff7cc04f, 0.01, 0.4);
        p.fillRect(QRectF(r.left(), r.top() + h * 0.78, w, h * 0.22 + 1),
                   vertical(QRectF(r.left(), r.top() + h * 0.78, w, h * 0.22), 0xffb07a4f, 0xff8d5c36));
        info.ground = 0.84;
        break;
    case Scene::Table:
        fill(p, r, 0xfffff4e2, 0xffffe9cc);
        p.setPen(QPen(QColor(255, 255, 255, 120), w * 0.03));
        for (double x = r.left() + w * 0.08; x < r.right(); x += w * 0.16)
            p.drawLine(QPointF(x, r.top()), QPointF(x, r.top() + h * 0.7));
        p.fillRect(QRectF(r.left(), r.top() + h * 0.7, w, h * 0.3 + 1),
                   vertical(QRectF(r.left(), r.top() + h * 0.7, w, h * 0.3), 0xffdca56c, 0xffc4854c));
        p.fillRect(QRectF(r.left(), r.top() + h * 0.7, w, h * 0.025), rgb(0xffe8bb86));
        info.ground = 0.86;
        break;
    case Scene::Road:
        fill(p, r, 0xff8fd2f6, 0xffe6f6ff);
        clouds(p, r, rng, 0.3);
        ground(p, r, 0.56, 0xff9fd873, 0xff82c55a, 0.02, rng.bounded(1.0));
        p.fillRect(QRectF(r.left(), r.top() + h * 0.7, w, h * 0.3 + 1), rgb(0xff8a9299));
        p.fillRect(QRectF(r.left(), r.top() + h * 0.7, w, h * 0.02), rgb(0xffb9c0c6));
        p.setPen(QPen(rgb(0xfffdf6e3), h * 0.018, Qt::SolidLine, Qt::FlatCap));
        for (double x = r.left() + w * 0.04; x < r.right(); x += w * 0.3)
            p.drawLine(QPointF(x, r.top() + h * 0.91), QPointF(x + w * 0.16, r.top() + h * 0.91));
        info.ground = 0.87;
        break;
    case Scene::Wall: {
        fill(p, r, 0xfffbe3cf, 0xfff6d3b8);
        p.setPen(QPen(rgb(0xffeec3a4), w * 0.008));
        const double bh = h * 0.07, bw = w * 0.22;
        for (int row = 0; row * bh < h * 0.82; ++row) {
            const double y = r.top() + row * bh;
            p.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
            for (double x = r.left() + (row % 2 ? bw / 2 : 0); x < r.right(); x += bw)
                p.drawLine(QPointF(x, y), QPointF(x, y + bh));
        }
        p.fillRect(QRectF(r.left(), r.top() + h * 0.84, w, h * 0.16 + 1), rgb(0xffc8a27a));
        info.ground = 0.9;
        break;
    }
    case Scene::Rain: {
        fill(p, r, 0xffaebfd0, 0xffdfe8f0);
        cloud(p, {r.left() + w * 0.3, r.top() + h * 0.12}, w * 0.45, 255);
        cloud(p, {r.left() + w * 0.78, r.top() + h * 0.09}, w * 0.36, 255);
        p.setPen(QPen(QColor(80, 140, 210, 170), w * 0.012, Qt::SolidLine, Qt::RoundCap));
        for (int i = 0; i < 16; ++i) {
            const QPointF a(r.left() + w * between(rng, 0.0, 1.0), r.top() + h * between(rng, 0.2, 0.95));
            p.drawLine(a, a + QPointF(-w * 0.02, h * 0.05));
        }
        break;
    }
    case Scene::Night:
        fill(p, r, 0xff283a74, 0xff5a5fa6);
        stars(p, r, rng, 14, 0.9);
        p.setPen(Qt::NoPen);
        p.setBrush(rgb(0xfffff2b0));
        p.drawEllipse(QPointF(r.left() + w * 0.8, r.top() + h * 0.14), w * 0.07, w * 0.07);
        p.setBrush(rgb(0xff2f4280));
        p.drawEllipse(QPointF(r.left() + w * 0.83, r.top() + h * 0.125), w * 0.06, w * 0.06);
        break;
    case Scene::Space:
        fill(p, r, 0xff1f2a5c, 0xff4b3f8f);
        stars(p, r, rng, 18, 0.97);
        p.setPen(Qt::NoPen);
        p.setBrush(rgb(0xffff9e80));
        p.drawEllipse(QPointF(r.left() + w * 0.16, r.top() + h * 0.82), w * 0.08, w * 0.08);
        break;
    }
    p.restore();
    return info;
}
