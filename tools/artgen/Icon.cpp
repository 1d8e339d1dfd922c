#include "Icon.h"

#include "ui/Mascot.h"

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

QImage iconImage(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    mascot::drawHeadsetFace(p, QRectF(0, 0, size, size));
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
        mascot::drawHeadsetFace(p, QRectF(0, 0, svgSize, svgSize));
    }
    // The generator states the size in millimetres, which renderers turn into pixels at
    // different resolutions; an icon is sized in pixels.
    static const QRegularExpression physicalSize(uR"(<svg width="[0-9.]+mm" height="[0-9.]+mm")"_s);
    QString text = QString::fromUtf8(svg);
    text.replace(physicalSize, u"<svg width=\"%1\" height=\"%1\""_s.arg(svgSize));
    svg = text.toUtf8();
    return writeFile(dir.filePath(u"scalable/apps/"_s + name + u".svg"_s), svg, error);
}
