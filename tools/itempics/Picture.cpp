// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Picture.h"
#include "SvgRender.h"

#include <QFile>
#include <QPainter>
#include <QRegularExpression>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

QColor mix(const QColor &a, const QColor &b, double t)
{
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
                            float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t));
}

// Bands are "#colour|stop|#colour|stop|#colour"; an optional "/#colour" sets the holes.
struct Bands
{
    QList<QColor> colours;
    QList<double> stops;
    QColor hole;

    explicit Bands(const QString &paint)
    {
        const QString body = paint.section(u'/', 0, 0);
        const QStringList parts = body.split(u'|', Qt::SkipEmptyParts);
        for (int i = 0; i < parts.size(); ++i) {
            if (i % 2 == 0)
                colours.append(QColor::fromString(parts[i]));
            else
                stops.append(parts[i].toDouble());
        }
        if (colours.isEmpty())
            colours.append(QColor(0x60, 0x60, 0x60));
        const QString holeText = paint.section(u'/', 1, 1);
        hole = holeText.isEmpty() ? mix(colours.first(), Qt::white, 0.72) : QColor::fromString(holeText);
    }

    QColor at(double y) const
    {
        int band = 0;
        while (band < stops.size() && y > stops[band])
            ++band;
        // A soft light from above keeps the flat fill from looking dead.
        return colours.value(band, colours.last()).lighter(int(118 - 26 * y));
    }
};

} // namespace

QImage colourSilhouette(const QImage &shape, const QString &paint)
{
    const QImage src = shape.convertToFormat(QImage::Format_ARGB32);
    const int w = src.width(), h = src.height();
    const Bands bands(paint);

    // Everything transparent that the outside cannot reach is a hole in the drawing.
    std::vector<uchar> outside(size_t(w) * size_t(h), 0);
    std::vector<int> todo;
    auto seed = [&](int x, int y) {
        const size_t i = size_t(y) * size_t(w) + size_t(x);
        if (!outside[i] && qAlpha(src.pixel(x, y)) < 128) {
            outside[i] = 1;
            todo.push_back(int(i));
        }
    };
    for (int x = 0; x < w; ++x) {
        seed(x, 0);
        seed(x, h - 1);
    }
    for (int y = 0; y < h; ++y) {
        seed(0, y);
        seed(w - 1, y);
    }
    while (!todo.empty()) {
        const int i = todo.back();
        todo.pop_back();
        const int x = i % w, y = i / w;
        if (x > 0) seed(x - 1, y);
        if (x < w - 1) seed(x + 1, y);
        if (y > 0) seed(x, y - 1);
        if (y < h - 1) seed(x, y + 1);
    }
    auto isHole = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < w && y < h && !outside[size_t(y) * size_t(w) + size_t(x)]
            && qAlpha(src.pixel(x, y)) < 128;
    };

    QImage out(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y) {
        const QColor body = bands.at(double(y) / std::max(1, h - 1));
        const QColor hole = mix(bands.hole, body, 0.08);
        for (int x = 0; x < w; ++x) {
            const double a = qAlpha(src.pixel(x, y)) / 255.0;
            // Holes grow by a pixel so antialiased edges blend into them, not into nothing.
            const bool under = isHole(x, y) || isHole(x - 1, y) || isHole(x + 1, y)
                || isHole(x, y - 1) || isHole(x, y + 1);
            if (under) {
                out.setPixel(x, y, mix(hole, body, a).rgb());
            } else {
                QColor c = body;
                c.setAlphaF(float(a));
                out.setPixel(x, y, c.rgba());
            }
        }
    }
    return out;
}

QImage shiftHue(const QImage &image, int degrees)
{
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            QColor c = QColor::fromRgba(line[x]);
            // Greys, blacks and whites keep their colour; only the paint changes.
            if (c.hsvSaturation() < 50 || c.hsvHue() < 0)
                continue;
            c.setHsv((c.hsvHue() + degrees + 360) % 360, c.hsvSaturation(), c.value(), c.alpha());
            line[x] = c.rgba();
        }
    }
    return out;
}

Result<QImage> PictureMaker::make(const Shot &shot, int size)
{
    using Failure = Result<QImage>;
    QImage image;
    if (shot.prefix == u"draw") {
        // Drawings are laid out in a 100-unit box inside a view box of 150, so leaves and
        // flames may stick out of the box.
        const QString path = m_drawings + u'/' + shot.name + u'-' + QString::number(shot.variant) + u".svg"_s;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return Failure::failure(u"no drawing "_s + path);
        const Result<QImage> drawn = renderSvg(file.readAll(), size * 3 / 2);
        if (!drawn)
            return Failure::failure(path + u" did not render: "_s + drawn.problem());
        image = trimmed(*drawn);
    } else {
        if (const Result<const IconSet *> set = m_sets.set(shot.prefix); !set)
            return Failure::failure(set.problem());
        QByteArray svg = m_sets.svg(shot.prefix, shot.name);
        if (svg.isEmpty())
            return Failure::failure(u"icon "_s + shot.prefix + u':' + shot.name + u" not found"_s);
        if (!shot.swaps.isEmpty()) {
            QString text = QString::fromUtf8(svg);
            for (const auto &[from, to] : shot.swaps) {
                const QRegularExpression exact(QRegularExpression::escape(from) + u"(?![0-9a-fA-F])"_s,
                                               QRegularExpression::CaseInsensitiveOption);
                text.replace(exact, to);
            }
            svg = text.toUtf8();
        }
        const Result<QImage> drawn = renderSvg(svg, size);
        if (!drawn)
            return Failure::failure(u"icon "_s + shot.prefix + u':' + shot.name + u" did not render: "_s + drawn.problem());
        image = trimmed(*drawn);
        if (!shot.paint.isEmpty())
            image = colourSilhouette(image, shot.paint);
    }
    if (shot.hue)
        image = shiftHue(image, shot.hue);
    if (shot.flip)
        image = image.mirrored(true, false);
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}
