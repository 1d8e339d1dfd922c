#include "Mascot.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>

namespace mascot {

namespace {

// At 16 pixels every feature needs its own whole pixels, so the tiny icon is
// laid out by hand on the pixel grid rather than scaled down.
void drawTinyHeadsetFace(QPainter &p, const QRectF &box)
{
    const qreal k = std::min(box.width(), box.height()) / 16;
    p.save();
    p.translate(box.topLeft());
    p.scale(k, k);
    p.setRenderHint(QPainter::Antialiasing);

    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0x6a, 0x70, 0x7a), 1.2, Qt::SolidLine, Qt::FlatCap));
    p.drawArc(QRectF(2.2, 1.2, 11.6, 11.6), 15 * 16, 150 * 16);

    QRadialGradient yellow(QPointF(6.5, 6.5), 8);
    yellow.setColorAt(0, QColor(0xff, 0xf0, 0x80));
    yellow.setColorAt(1, QColor(0xf6, 0xb4, 0x10));
    p.setPen(QPen(QColor(0xb8, 0x70, 0x08), 0.9));
    p.setBrush(yellow);
    p.drawEllipse(QPointF(8, 8.6), 5.4, 5.4);

    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x3c, 0x24, 0x0c));
    p.drawRect(QRectF(6, 6, 1, 2));
    p.drawRect(QRectF(9, 6, 1, 2));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0x3c, 0x24, 0x0c), 1.0, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(QRectF(5.2, 7.2, 5.6, 4.2), 200 * 16, 140 * 16);

    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x4e, 0x54, 0x5c));
    p.drawRoundedRect(QRectF(0.6, 6.4, 2.8, 4.6), 1, 1);
    p.drawRoundedRect(QRectF(12.6, 6.4, 2.8, 4.6), 1, 1);

    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0x4e, 0x54, 0x5c), 1.0, Qt::SolidLine, Qt::RoundCap));
    QPainterPath boom;
    boom.moveTo(14, 10.8);
    boom.quadTo(14, 13.6, 11.6, 13.6);
    p.drawPath(boom);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x30, 0x33, 0x38));
    p.drawEllipse(QPointF(10.8, 13.6), 1.4, 1.2);
    p.restore();
}

} // namespace

void drawHeadsetFace(QPainter &p, const QRectF &box, const Look &look)
{
    // The tiny icon has one look only: there is no room for moods at 16 pixels.
    if (std::min(box.width(), box.height()) < 24) {
        drawTinyHeadsetFace(p, box);
        return;
    }
    const qreal s = std::min(box.width(), box.height());
    // Strokes keep at least a pixel or so, or the tiny icon sizes lose them.
    const auto line = [s](qreal fraction, qreal minimum) { return std::max(minimum, s * fraction); };
    const auto at = [&](qreal x, qreal y) { return QPointF(box.left() + x * s, box.top() + y * s); };

    p.save();
    p.setRenderHint(QPainter::Antialiasing);

    // Headband behind the face, arching over the top.
    const QRectF band(at(0.13, 0.09), at(0.87, 0.83));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0x70, 0x76, 0x80), line(0.075, 1.6), Qt::SolidLine, Qt::FlatCap));
    p.drawArc(band, 10 * 16, 160 * 16);
    if (s >= 32) {
        p.setPen(QPen(QColor(0xc4, 0xc9, 0xd0), line(0.022, 0.8), Qt::SolidLine, Qt::FlatCap));
        p.drawArc(band.adjusted(-s * 0.02, -s * 0.02, s * 0.02, s * 0.02), 25 * 16, 130 * 16);
    }

    // The face.
    const QPointF centre = at(0.5, 0.54);
    const qreal r = s * 0.355;
    QRadialGradient yellow(centre - QPointF(r * 0.35, r * 0.4), r * 1.45);
    yellow.setColorAt(0, QColor(0xff, 0xf3, 0x8e));
    yellow.setColorAt(0.55, QColor(0xff, 0xd3, 0x2a));
    yellow.setColorAt(1, QColor(0xf0, 0x9e, 0x10));
    p.setPen(QPen(QColor(0xb0, 0x6c, 0x08), line(0.03, 0.9)));
    p.setBrush(yellow);
    p.drawEllipse(centre, r, r);

    // Eyes, cheeks and the mouth of the mood.
    const QColor ink(0x4a, 0x2e, 0x10);
    const qreal eyeW = std::max(0.7, s * 0.038);
    const qreal eyeH = std::max(1.0, s * 0.058);
    if (look.eyes == Look::Eyes::Closed) {
        // Sleeping: two little downward curves.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(ink, line(0.028, 1.0), Qt::SolidLine, Qt::RoundCap));
        for (const qreal x : {0.4, 0.6})
            p.drawArc(QRectF(at(x - 0.055, 0.43), at(x + 0.055, 0.5)), 200 * 16, 140 * 16);
    } else {
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawEllipse(at(0.4, 0.47), eyeW, eyeH);
        p.drawEllipse(at(0.6, 0.47), eyeW, eyeH);
        if (s >= 32) {
            p.setBrush(Qt::white);
            p.drawEllipse(at(0.392, 0.455), eyeW * 0.4, eyeW * 0.4);
            p.drawEllipse(at(0.592, 0.455), eyeW * 0.4, eyeW * 0.4);
        }
    }
    if (s >= 32) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 110, 90, look.mouth == Look::Mouth::Grin ? 170 : 110));
        p.drawEllipse(at(0.3, 0.6), s * 0.05, s * 0.032);
        p.drawEllipse(at(0.7, 0.6), s * 0.05, s * 0.032);
    }
    switch (look.mouth) {
    case Look::Mouth::Smile:
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(ink, line(0.035, 1.1), Qt::SolidLine, Qt::RoundCap));
        p.drawArc(QRectF(at(0.35, 0.46), at(0.65, 0.7)), 200 * 16, 140 * 16);
        break;
    case Look::Mouth::Talking: {
        // An open mouth that follows the voice.
        const qreal open = std::clamp(look.mouthOpen, 0.0, 1.0);
        p.setPen(QPen(ink, line(0.025, 0.9)));
        p.setBrush(QColor(0x9a, 0x2c, 0x1c));
        p.drawEllipse(at(0.5, 0.63), s * (0.06 + 0.03 * open), s * (0.025 + 0.06 * open));
        break;
    }
    case Look::Mouth::Grin: {
        // A wide open smile.
        QPainterPath grin;
        grin.moveTo(at(0.36, 0.59));
        grin.cubicTo(at(0.4, 0.76), at(0.6, 0.76), at(0.64, 0.59));
        grin.closeSubpath();
        p.setPen(QPen(ink, line(0.03, 1.0), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(QColor(0x9a, 0x2c, 0x1c));
        p.drawPath(grin);
        break;
    }
    case Look::Mouth::Wondering:
        p.setPen(QPen(ink, line(0.03, 1.0)));
        p.setBrush(QColor(0x9a, 0x2c, 0x1c));
        p.drawEllipse(at(0.54, 0.64), s * 0.035, s * 0.042);
        break;
    }

    // Ear cups on both sides.
    const QSizeF cup(s * 0.13, s * 0.26);
    for (const qreal x : {0.075, 0.795}) {
        const QRectF c(at(x, 0.41), cup);
        QLinearGradient g(c.topLeft(), c.topRight());
        g.setColorAt(0, QColor(0x8a, 0x90, 0x9a));
        g.setColorAt(1, QColor(0x55, 0x5b, 0x64));
        p.setPen(QPen(QColor(0x3c, 0x40, 0x46), line(0.02, 0.6)));
        p.setBrush(g);
        p.drawRoundedRect(c, cup.width() * 0.45, cup.width() * 0.45);
    }

    // Microphone boom from the right cup to just below the corner of the mouth.
    QPainterPath boom;
    boom.moveTo(at(0.86, 0.64));
    boom.quadTo(at(0.86, 0.86), at(0.7, 0.86));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0x5c, 0x62, 0x6a), line(0.035, 1.1), Qt::SolidLine, Qt::RoundCap));
    p.drawPath(boom);
    p.setPen(QPen(QColor(0x30, 0x33, 0x38), line(0.015, 0.5)));
    p.setBrush(QColor(0x46, 0x4b, 0x52));
    p.drawEllipse(at(0.68, 0.86), std::max(1.3, s * 0.065), std::max(1.1, s * 0.055));
    p.restore();
}


} // namespace mascot
