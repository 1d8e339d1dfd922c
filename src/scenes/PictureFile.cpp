// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "PictureFile.h"

#include "core/DataFile.h"

#include <QBuffer>
#include <QImageReader>

using namespace Qt::StringLiterals;

namespace scenes::PictureFile {

namespace {

Picture refused(const QString &path, const QString &why)
{
    return {QImage(), u"无法读取图片 "_s + path + u"（"_s + why + u"）"_s};
}

// What the blocks of a GIF say about its frames, read without decoding any of them.
struct GifLayout
{
    enum class State { Whole, CutShort, Garbled };
    State state = State::Garbled;
    QSize screen;
    QList<QRect> frames;
};

GifLayout gifLayout(const QByteArray &bytes)
{
    GifLayout layout;
    qsizetype at = 0;
    const auto byte = [&](qsizetype i) { return uchar(bytes.at(i)); };
    const auto word = [&](qsizetype i) { return int(byte(i)) | int(byte(i + 1)) << 8; };
    const auto has = [&](qsizetype count) { return at + count <= bytes.size(); };
    // A colour table follows where the flag byte says so.
    const auto skipColourTable = [&](uchar flags) {
        if (flags & 0x80)
            at += 3 * (qsizetype(2) << (flags & 0x07));
    };
    // Data comes in blocks of up to 255 bytes, each after its length, until an empty one.
    const auto skipBlocks = [&] {
        for (;;) {
            if (!has(1))
                return false;
            const qsizetype length = byte(at++);
            if (length == 0)
                return true;
            at += length;
        }
    };
    const auto cutShort = [&] {
        layout.state = GifLayout::State::CutShort;
        return layout;
    };

    if (!has(13))
        return cutShort();
    layout.screen = QSize(word(6), word(8));
    const uchar screenFlags = byte(10);
    at = 13;
    skipColourTable(screenFlags);
    for (;;) {
        if (!has(1))
            return cutShort();
        switch (byte(at++)) {
        case 0x3B: // the trailer: every frame was there
            layout.state = GifLayout::State::Whole;
            return layout;
        case 0x21: // an extension: its label, then its data
            if (!has(1))
                return cutShort();
            ++at;
            if (!skipBlocks())
                return cutShort();
            break;
        case 0x2C: { // a frame: its place and size, a colour table, then its image data
            if (!has(9))
                return cutShort();
            layout.frames << QRect(word(at), word(at + 2), word(at + 4), word(at + 6));
            const uchar frameFlags = byte(at + 8);
            at += 9;
            skipColourTable(frameFlags);
            if (!has(1))
                return cutShort();
            ++at; // the code size
            if (!skipBlocks())
                return cutShort();
            break;
        }
        default:
            layout.state = GifLayout::State::Garbled;
            return layout;
        }
    }
}

// Every frame of a GIF is decoded pixel by pixel at the size it claims, whatever size the
// picture has: a 40000×40000 frame in a 109×120 picture is more than a second per picture.
// Refused before decoding are frames larger than their picture, frames that add up to more
// than MaxPixels, and GIFs cut short or garbled.
QString gifProblem(const QByteArray &bytes)
{
    const GifLayout layout = gifLayout(bytes);
    if (layout.state == GifLayout::State::CutShort)
        return u"文件不完整"_s;
    if (layout.state == GifLayout::State::Garbled)
        return u"GIF 文件内容有误"_s;
    // The reader reports no size for some GIFs (a first frame without height): its own
    // size counts as well.
    if (layout.screen.width() > MaxSide || layout.screen.height() > MaxSide)
        return u"图片太大：%1×%2"_s.arg(layout.screen.width()).arg(layout.screen.height());
    qint64 pixels = 0;
    for (const QRect &frame : layout.frames) {
        if (frame.width() > layout.screen.width() || frame.height() > layout.screen.height()) {
            return u"图片里有一帧 %1×%2，比图片本身（%3×%4）还大"_s.arg(frame.width())
                .arg(frame.height())
                .arg(layout.screen.width())
                .arg(layout.screen.height());
        }
        pixels += qint64(frame.width()) * frame.height();
        if (pixels > MaxPixels)
            return u"图片的帧太多太大，超过 %1 个像素"_s.arg(MaxPixels);
    }
    return QString();
}

} // namespace

Picture read(const QString &path)
{
    DataFile::Contents file = DataFile::read(path, MaxBytes);
    if (file.refusal == DataFile::Contents::Refusal::TooLarge)
        return refused(path, u"文件太大，不像一张图片"_s);
    // The system's own words: "No such file or directory" is not "Permission denied".
    if (!file.ok())
        return refused(path, file.reason);
    QByteArray &bytes = file.bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (size.width() > MaxSide || size.height() > MaxSide)
        return refused(path, u"图片太大：%1×%2"_s.arg(size.width()).arg(size.height()));
    if (reader.format() == "gif") {
        if (const QString problem = gifProblem(bytes); !problem.isEmpty())
            return refused(path, problem);
    }
    const QImage image = reader.read();
    if (image.isNull())
        return refused(path, reader.errorString());
    // A size the reader could not tell beforehand.
    if (image.width() > MaxSide || image.height() > MaxSide)
        return refused(path, u"图片太大：%1×%2"_s.arg(image.width()).arg(image.height()));
    return {image, QString()};
}

} // namespace scenes::PictureFile
