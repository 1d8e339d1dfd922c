#include "Icon.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRegularExpression>
#include <QSvgGenerator>
#include <QtEndian>

#include <algorithm>

using namespace Qt::StringLiterals;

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

void drawHeadsetFace(QPainter &p, const QRectF &box)
{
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

    // Eyes, cheeks and a wide smile.
    const QColor ink(0x4a, 0x2e, 0x10);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    const qreal eyeW = std::max(0.7, s * 0.038);
    const qreal eyeH = std::max(1.0, s * 0.058);
    p.drawEllipse(at(0.4, 0.47), eyeW, eyeH);
    p.drawEllipse(at(0.6, 0.47), eyeW, eyeH);
    if (s >= 32) {
        p.setBrush(Qt::white);
        p.drawEllipse(at(0.392, 0.455), eyeW * 0.4, eyeW * 0.4);
        p.drawEllipse(at(0.592, 0.455), eyeW * 0.4, eyeW * 0.4);
        p.setBrush(QColor(255, 110, 90, 110));
        p.drawEllipse(at(0.3, 0.6), s * 0.05, s * 0.032);
        p.drawEllipse(at(0.7, 0.6), s * 0.05, s * 0.032);
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(ink, line(0.035, 1.1), Qt::SolidLine, Qt::RoundCap));
    p.drawArc(QRectF(at(0.35, 0.46), at(0.65, 0.7)), 200 * 16, 140 * 16);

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

QImage iconImage(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    drawHeadsetFace(p, QRectF(0, 0, size, size));
    return image;
}

namespace {
bool writeFile(const QString &path, const QByteArray &data, QString *error)
{
    QFile file(path);
    if (!QDir().mkpath(QFileInfo(path).path()) || !file.open(QIODevice::WriteOnly)
        || file.write(data) != data.size()) {
        if (error)
            *error = u"cannot write "_s + path;
        return false;
    }
    return true;
}

void put16(QByteArray &out, quint16 v)
{
    const quint16 le = qToLittleEndian(v);
    out.append(reinterpret_cast<const char *>(&le), 2);
}
void put32(QByteArray &out, quint32 v)
{
    const quint32 le = qToLittleEndian(v);
    out.append(reinterpret_cast<const char *>(&le), 4);
}

// One icon entry: a bottom-up 32-bit BGRA bitmap followed by its 1-bit mask.
QByteArray iconEntry(const QImage &source)
{
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    const int w = image.width();
    const int h = image.height();
    const int maskStride = ((w + 31) / 32) * 4;
    QByteArray out;
    put32(out, 40);
    put32(out, quint32(w));
    put32(out, quint32(2 * h));  // colour and mask stacked
    put16(out, 1);
    put16(out, 32);
    put32(out, 0);
    put32(out, quint32(w * h * 4 + maskStride * h));
    put32(out, 0);
    put32(out, 0);
    put32(out, 0);
    put32(out, 0);
    for (int y = h - 1; y >= 0; --y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < w; ++x)
            put32(out, line[x]);
    }
    for (int y = h - 1; y >= 0; --y) {
        QByteArray row(maskStride, '\0');
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            if (qAlpha(line[x]) == 0)
                row[x / 8] = char(uchar(row[x / 8]) | (0x80 >> (x % 8)));
        }
        out.append(row);
    }
    return out;
}
} // namespace

bool writeIco(const QList<QImage> &images, const QString &path, QString *error)
{
    QByteArray out;
    put16(out, 0);
    put16(out, 1);
    put16(out, quint16(images.size()));
    QList<QByteArray> entries;
    quint32 offset = 6 + 16 * quint32(images.size());
    for (const QImage &image : images) {
        const QByteArray entry = iconEntry(image);
        out.append(char(image.width() >= 256 ? 0 : image.width()));
        out.append(char(image.height() >= 256 ? 0 : image.height()));
        out.append(char(0));
        out.append(char(0));
        put16(out, 1);
        put16(out, 32);
        put32(out, quint32(entry.size()));
        put32(out, offset);
        offset += quint32(entry.size());
        entries.append(entry);
    }
    for (const QByteArray &entry : std::as_const(entries))
        out.append(entry);
    return writeFile(path, out, error);
}

bool writeThemeIcons(const QString &root, const QString &name, const QList<int> &sizes, QString *error)
{
    const QDir dir(root);
    for (const int size : sizes) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        const QString path = dir.filePath(u"%1x%1/apps/"_s.arg(size) + name + u".png"_s);
        if (!iconImage(size).save(&buffer, "PNG")) {
            if (error)
                *error = u"cannot encode "_s + path;
            return false;
        }
        if (!writeFile(path, png, error))
            return false;
    }

    // Drawn at the size the large icons are laid out for: the tiny 16-pixel layout is only
    // for the smallest bitmaps.
    constexpr int svgSize = 256;
    QByteArray svg;
    QBuffer buffer(&svg);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(QSize(svgSize, svgSize));
    generator.setViewBox(QRect(0, 0, svgSize, svgSize));
    generator.setTitle(name);
    {
        QPainter p(&generator);
        drawHeadsetFace(p, QRectF(0, 0, svgSize, svgSize));
    }
    // The generator states the size in millimetres, which renderers turn into pixels at
    // different resolutions; an icon is sized in pixels.
    static const QRegularExpression physicalSize(uR"(<svg width="[0-9.]+mm" height="[0-9.]+mm")"_s);
    QString text = QString::fromUtf8(svg);
    text.replace(physicalSize, u"<svg width=\"%1\" height=\"%1\""_s.arg(svgSize));
    svg = text.toUtf8();
    return writeFile(dir.filePath(u"scalable/apps/"_s + name + u".svg"_s), svg, error);
}
