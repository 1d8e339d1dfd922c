// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Pictures a parent's folder may hold that cost the game dearly to decode, made on the spot:
// an SVG under a picture's name, a progressive JPEG whose last scan repeats, and the large
// pictures a camera makes. Shared by the tests and the picture benchmark.

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>
#include <QRandomGenerator>
#include <QSize>

#include <algorithm>

namespace picturefixtures {

// An SVG of nested <use>: each level draws the one below ten times, so `levels` levels draw
// 10^levels rectangles from about 2 KB.
inline QByteArray nestedUseSvg(int levels = 7)
{
    QByteArray svg = "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
                     "xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"109\" height=\"120\">\n"
                     "<defs><rect id=\"l0\" width=\"3\" height=\"3\" fill=\"#c04020\"/>\n";
    for (int level = 1; level <= levels; ++level) {
        svg += "<g id=\"l" + QByteArray::number(level) + "\">";
        for (int i = 0; i < 10; ++i)
            svg += "<use xlink:href=\"#l" + QByteArray::number(level - 1) + "\"/>";
        svg += "</g>\n";
    }
    svg += "</defs>\n<use xlink:href=\"#l" + QByteArray::number(levels) + "\"/>\n</svg>\n";
    return svg;
}

// An SVG whose one entity, a few shapes, is used `uses` times: small on the disk, and a
// drawing of millions of shapes to a reader that expands it.
inline QByteArray entitySvg(int uses)
{
    QByteArray svg = "<?xml version=\"1.0\"?>\n<!DOCTYPE svg [<!ENTITY e \"";
    for (int i = 0; i < 10; ++i)
        svg += "<rect x='" + QByteArray::number(i * 10) + "' width='9' height='9' fill='#2a6'/>";
    svg += "\">]>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"109\" height=\"120\">";
    svg += QByteArray("&e;").repeated(uses);
    return svg + "</svg>\n";
}

// A picture with something in it: soft colour gradients, with a little grain where asked, as
// a photo has (a grain-free picture compresses to almost nothing).
inline QImage photoLike(QSize size, bool grain, QImage::Format format = QImage::Format_RGB32)
{
    QImage image(size, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            const int noise = grain ? int(random.bounded(12)) : 0;
            line[x] = qRgb(std::min(255, 40 + 180 * x / size.width() + noise),
                           std::min(255, 120 + 100 * y / size.height() + noise), 90 + noise);
        }
    }
    return format == QImage::Format_RGB32 ? image : image.convertToFormat(format);
}

inline QByteArray encoded(const QImage &image, const char *format, int quality = -1, bool progressive = false)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    writer.setProgressiveScanWrite(progressive);
    writer.write(image);
    return bytes;
}

// A progressive JPEG whose last scan comes `repeats` more times before the end: each repeat
// is a few bytes, and each makes a decoder go over the whole picture once more.
inline QByteArray progressiveJpegWithRepeatedScan(QSize size, int repeats)
{
    QImage plain(size, QImage::Format_RGB32);
    plain.fill(QColor(200, 120, 60));
    QByteArray bytes = encoded(plain, "jpeg", 75, true);
    const qsizetype end = bytes.lastIndexOf("\xFF\xD9");
    const qsizetype lastScan = bytes.lastIndexOf("\xFF\xDA");
    if (end < 0 || lastScan < 0)
        return QByteArray();
    const QByteArray scan = bytes.mid(lastScan, end - lastScan);
    QByteArray out = bytes.left(end);
    out.reserve(out.size() + scan.size() * repeats + 2);
    for (int i = 0; i < repeats; ++i)
        out += scan;
    return out + "\xFF\xD9";
}

// The number of scans in a JPEG, counted from its start-of-scan markers.
inline int jpegScans(const QByteArray &bytes)
{
    return int(bytes.count("\xFF\xDA"));
}

} // namespace picturefixtures
