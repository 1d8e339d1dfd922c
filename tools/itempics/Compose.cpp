// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Compose.h"

#include <QPainter>
#include <QPainterPath>
#include <array>

namespace {

// Cards are drawn at three times their size and shrunk, which smooths every edge.
constexpr int Supersample = 3;
constexpr double Margin = 3.0 * Supersample;
constexpr double Corner = 11.0 * Supersample;

struct Spot
{
    double x, y, scale;
    bool flip;
};

QImage scaledTo(const QImage &image, double scale, double tilt)
{
    const QSize size(std::max(1, qRound(image.width() * scale)), std::max(1, qRound(image.height() * scale)));
    QImage out = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (tilt != 0)
        out = out.transformed(QTransform().rotate(tilt), Qt::SmoothTransformation);
    return out;
}

void shadow(QPainter &p, QPointF foot, double width)
{
    QRadialGradient g(foot, width / 2);
    g.setColorAt(0, QColor(40, 50, 30, 70));
    g.setColorAt(1, QColor(40, 50, 30, 0));
    p.save();
    p.translate(foot);
    p.scale(1, 0.16);
    p.translate(-foot);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(foot, width / 2, width / 2);
    p.restore();
}

// Draws one copy with its bottom centre (standing) or its centre (floating) at `at`.
void put(QPainter &p, const QImage &image, QPointF at, bool byFoot, bool withShadow)
{
    const QPointF topLeft = byFoot ? at - QPointF(image.width() / 2.0, image.height())
                                   : at - QPointF(image.width() / 2.0, image.height() / 2.0);
    if (withShadow)
        shadow(p, at + QPointF(0, -image.height() * 0.02), image.width() * 0.8);
    p.drawImage(topLeft, image);
}

} // namespace

QImage composeTile(const QImage &picture, const Shot &shot, Placement place, Scene scene, quint32 seed)
{
    QImage canvas(TileWidth * Supersample, TileHeight * Supersample, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::white);
    const QRectF card = QRectF(canvas.rect()).adjusted(Margin, Margin, -Margin, -Margin);
    QPainterPath round;
    round.addRoundedRect(card, Corner, Corner);

    QPainter p(&canvas);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    p.setClipPath(round);
    const SceneInfo info = paintScene(p, card, scene, seed);
    const double cw = card.width(), ch = card.height();
    const double groundY = card.top() + ch * info.ground;
    const bool grounded = info.ground > 0 && (place == Placement::Stand || place == Placement::Boat);

    // The largest size that keeps the whole picture on the card with a little air around it.
    double maxW = cw * 0.82, maxH = ch * 0.74;
    if (shot.layout == Layout::Face) {
        maxW = cw * 0.86;
        maxH = ch * 0.8;
    } else if (shot.layout == Layout::Small) {
        maxW = cw * 0.52;
        maxH = ch * 0.46;
    }
    if (place == Placement::Stand && grounded)
        maxH = std::min(maxH, ch * (info.ground - 0.1));
    if (place == Placement::Bottom) {
        maxW = cw;
        maxH = ch * 0.9;
    }
    const double fit = std::min(maxW / picture.width(), maxH / picture.height());

    auto footFor = [&](double depth) {
        // depth 0 is the front row; larger values stand further back, higher up the card.
        const double water = place == Placement::Boat ? ch * 0.07 : ch * 0.02;
        return groundY + water - depth * ch * 0.12;
    };

    switch (shot.layout) {
    case Layout::Full:
    case Layout::Face:
    case Layout::Small: {
        const QImage img = scaledTo(picture, fit, shot.tilt);
        if (place == Placement::Bottom) {
            p.drawImage(QPointF(card.center().x() - img.width() / 2.0, card.bottom() - img.height()), img);
        } else if (grounded && shot.layout != Layout::Face) {
            put(p, img, {card.center().x(), footFor(0)}, true, place == Placement::Stand);
        } else {
            const double y = shot.layout == Layout::Small && info.ground > 0 ? 0.4 : 0.5;
            put(p, img, {card.center().x(), card.top() + ch * y}, false, false);
        }
        break;
    }
    case Layout::Near: {
        // A close look: the focus point sits in the middle and the picture runs off the card.
        const double zoom = fit * 1.55;
        const QImage img = scaledTo(picture, zoom, shot.tilt);
        const QPointF focus(img.width() * shot.focus.x(), img.height() * shot.focus.y());
        QPointF topLeft = card.center() - focus;
        topLeft.setX(std::clamp(topLeft.x(), card.right() - img.width(), card.left()));
        topLeft.setY(std::clamp(topLeft.y(), card.bottom() - img.height(),
                                std::max(card.top(), card.bottom() - img.height())));
        p.drawImage(topLeft, img);
        break;
    }
    case Layout::Pair:
    case Layout::Group:
    case Layout::Swarm: {
        // Floating copies scatter over the card; standing ones form rows, the back row
        // higher up (y then says how many rows back).
        static constexpr std::array<Spot, 2> pair{Spot{0.31, 0.42, 0.62, false}, Spot{0.68, 0.6, 0.66, true}};
        static constexpr std::array<Spot, 3> group{Spot{0.27, 0.34, 0.5, false}, Spot{0.73, 0.38, 0.5, true},
                                                   Spot{0.5, 0.66, 0.6, false}};
        static constexpr std::array<Spot, 5> swarm{Spot{0.26, 0.22, 0.36, false}, Spot{0.74, 0.27, 0.36, true},
                                                   Spot{0.5, 0.47, 0.4, false}, Spot{0.27, 0.74, 0.4, true},
                                                   Spot{0.73, 0.76, 0.4, false}};
        static constexpr std::array<Spot, 2> pairRow{Spot{0.3, 0.7, 0.8, false}, Spot{0.7, 0, 1, true}};
        static constexpr std::array<Spot, 3> groupRow{Spot{0.24, 0.8, 0.8, false}, Spot{0.76, 0.7, 0.8, true},
                                                      Spot{0.5, 0, 1, false}};
        static constexpr std::array<Spot, 5> swarmRow{Spot{0.22, 1.5, 0.7, false}, Spot{0.78, 1.4, 0.7, true},
                                                      Spot{0.5, 0.9, 0.8, false}, Spot{0.27, 0, 1, true},
                                                      Spot{0.73, 0.1, 1, false}};
        QList<Spot> spots;
        double widest = 0.52; // of the card, for the nearest copy
        if (shot.layout == Layout::Pair) {
            spots = grounded ? QList<Spot>(pairRow.begin(), pairRow.end()) : QList<Spot>(pair.begin(), pair.end());
        } else if (shot.layout == Layout::Group) {
            spots = grounded ? QList<Spot>(groupRow.begin(), groupRow.end()) : QList<Spot>(group.begin(), group.end());
            widest = 0.42;
        } else {
            spots = grounded ? QList<Spot>(swarmRow.begin(), swarmRow.end()) : QList<Spot>(swarm.begin(), swarm.end());
            widest = 0.34;
        }
        const double nearest = spots.last().scale;
        for (const Spot &s : spots) {
            const double scale = grounded
                ? std::min(fit * 0.8, cw * widest / picture.width()) * s.scale
                : std::min(fit, cw * widest / nearest / picture.width()) * s.scale;
            QImage img = scaledTo(picture, scale, shot.tilt);
            if (s.flip)
                img = img.mirrored(true, false);
            if (grounded)
                put(p, img, {card.left() + cw * s.x, footFor(s.y)}, true, place == Placement::Stand);
            else
                put(p, img, {card.left() + cw * s.x, card.top() + ch * s.y}, false, false);
        }
        break;
    }
    }

    p.setClipping(false);
    p.setPen(QPen(QColor(0, 0, 0, 34), Supersample));
    p.setBrush(Qt::NoBrush);
    p.drawPath(round);
    p.end();
    return canvas.scaled(TileWidth, TileHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_RGB32);
}
