// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "PictureFile.h"

#include "ScenesLog.h"
#include "core/DataFile.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QSemaphore>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace scenes::PictureFile {

namespace {

Picture refused(const QString &path, const QString &why, bool missing = false)
{
    return {QImage(), u"无法读取图片 "_s + path + u"（"_s + why + u"）"_s, why, missing};
}

// The only formats decoded, told by their first bytes.
enum class Format { Gif, Png, Jpeg, Other };

Format formatOf(const QByteArray &bytes)
{
    if (bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a"))
        return Format::Gif;
    if (bytes.startsWith("\x89PNG\r\n\x1A\n"))
        return Format::Png;
    if (bytes.startsWith("\xFF\xD8\xFF"))
        return Format::Jpeg;
    return Format::Other;
}

// What a parent can make of a file that is no GIF, PNG or JPEG.
QString otherFormat(const QByteArray &bytes)
{
    const QByteArray start = bytes.left(512).trimmed();
    const QString allowed = u"游戏只显示 GIF、PNG 和 JPEG 图片"_s;
    if (start.startsWith('<') || start.startsWith("\xEF\xBB\xBF<"))
        return u"这是 SVG 图画或网页之类的文字，"_s + allowed;
    if (bytes.startsWith("\x1F\x8B"))
        return u"这是压缩文件，"_s + allowed;
    if (bytes.isEmpty())
        return u"文件是空的"_s;
    return u"这不是 GIF、PNG 或 JPEG 图片，"_s + allowed;
}

// The size and scans of a JPEG, from its markers, without decoding anything.
struct JpegLayout
{
    bool whole = false; // every segment was there, up to the end of the picture
    bool progressive = false;
    int scans = 0;
};

JpegLayout jpegLayout(const QByteArray &bytes)
{
    JpegLayout layout;
    const auto byte = [&](qsizetype i) { return uchar(bytes.at(i)); };
    const qsizetype size = bytes.size();
    qsizetype at = 2; // after the start of the picture
    for (;;) {
        // A marker: 0xFF (perhaps more of them as fill), then its code.
        while (at < size && byte(at) != 0xFF)
            ++at; // bytes between segments: skipped, as a decoder does
        while (at < size && byte(at) == 0xFF)
            ++at;
        if (at >= size)
            return layout;
        const uchar code = byte(at++);
        if (code == 0xD9) { // the end of the picture
            layout.whole = true;
            return layout;
        }
        if (code == 0x01 || (code >= 0xD0 && code <= 0xD8))
            continue; // markers without a length
        if (at + 2 > size)
            return layout;
        const qsizetype length = qsizetype(byte(at)) << 8 | byte(at + 1);
        if (length < 2)
            return layout;
        if (code == 0xC2 || code == 0xC6 || code == 0xCA || code == 0xCE)
            layout.progressive = true;
        at += length;
        if (code == 0xDA) {
            ++layout.scans;
            if (layout.scans > MaxJpegScans)
                return layout; // enough is known
            // The scan's coded data runs to the next marker that is neither a stuffed 0xFF
            // nor a restart.
            for (; at + 1 < size; ++at) {
                if (byte(at) == 0xFF) {
                    const uchar next = byte(at + 1);
                    if (next != 0x00 && next != 0xFF && !(next >= 0xD0 && next <= 0xD7))
                        break;
                }
            }
        }
    }
}

QString jpegProblem(const QByteArray &bytes)
{
    const JpegLayout layout = jpegLayout(bytes);
    if (layout.scans > MaxJpegScans) {
        return u"这张 JPEG 图片要一遍又一遍地解码，超过 %1 遍，照相机和修图软件不会这样保存图片"_s.arg(
            MaxJpegScans);
    }
    if (!layout.whole)
        return u"文件不完整"_s;
    if (layout.scans == 0)
        return u"JPEG 文件里没有图像"_s;
    return QString();
}

// Decoded pixels in memory at once, on every thread together, in megabytes: nine camera
// photos decoded side by side would take a gigabyte. One picture larger than this takes it all.
constexpr int DecodeBudget = 256;

QSemaphore &decodeBudget()
{
    static QSemaphore budget(DecodeBudget);
    return budget;
}

// Why a file could not be opened, for a parent; the system's words are logged.
QString cannotOpen(const QString &path, const DataFile::Contents &file, bool *missing)
{
    *missing = false;
    if (file.refusal == DataFile::Contents::Refusal::NotAFile)
        return file.reason; // already in Chinese: what stands there instead of a file
    qCInfo(lcScenes, "cannot open %s: %s", qUtf8Printable(path), qUtf8Printable(file.reason));
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink()) {
        *missing = true;
        return u"没有这个文件"_s;
    }
    if (!info.exists())
        return u"这是一个指向不存在的文件的链接"_s;
    if (!info.isReadable())
        return u"没有读取这个文件的权限"_s;
    return u"打不开这个文件"_s;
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
    return read(path, QSize());
}

Picture read(const QString &path, QSize atMost)
{
    DataFile::Contents file = DataFile::read(path, MaxBytes);
    if (file.refusal == DataFile::Contents::Refusal::TooLarge)
        return refused(path, u"文件太大，不像一张图片"_s);
    if (!file.ok()) {
        bool missing = false;
        const QString why = cannotOpen(path, file, &missing);
        return refused(path, why, missing);
    }
    QByteArray &bytes = file.bytes;
    // Decided by the bytes, never by the name; and no other reader is ever asked.
    const Format format = formatOf(bytes);
    QString problem;
    if (format == Format::Gif)
        problem = gifProblem(bytes);
    else if (format == Format::Jpeg)
        problem = jpegProblem(bytes);
    else if (format == Format::Other)
        problem = otherFormat(bytes);
    if (!problem.isEmpty())
        return refused(path, problem);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    const char *names[] = {"gif", "png", "jpeg"};
    QImageReader reader(&buffer, names[int(format)]);
    reader.setAutoDetectImageFormat(false);
    const QSize size = reader.size();
    if (size.width() > MaxSide || size.height() > MaxSide)
        return refused(path, u"图片太大：%1×%2"_s.arg(size.width()).arg(size.height()));
    // A JPEG decoder shrinks by a half, a quarter or an eighth for free while decoding.
    if (format == Format::Jpeg && atMost.isValid() && size.isValid()) {
        const QSize fit = size.scaled(atMost, Qt::KeepAspectRatio);
        int shrink = 1;
        while (shrink < 8 && size.width() / (shrink * 2) >= fit.width() && size.height() / (shrink * 2) >= fit.height())
            shrink *= 2;
        if (shrink > 1)
            reader.setScaledSize(QSize((size.width() + shrink - 1) / shrink, (size.height() + shrink - 1) / shrink));
    }
    // A 16-bit PNG decodes to 8 bytes a pixel; a shrunk copy may be made besides.
    const QSize decoded = reader.scaledSize().isValid() ? reader.scaledSize() : size;
    const qint64 memory = qint64(std::max(decoded.width(), 1)) * std::max(decoded.height(), 1) * (format == Format::Png ? 8 : 4) * 3 / 2;
    const int share = std::clamp(int(memory >> 20) + 1, 1, DecodeBudget);
    decodeBudget().acquire(share);
    const QSemaphoreReleaser release(decodeBudget(), share);
    QImage image = reader.read();
    if (image.isNull()) {
        qCInfo(lcScenes, "cannot decode %s: %s", qUtf8Printable(path), qUtf8Printable(reader.errorString()));
        return refused(path, u"图片内容有误，无法解码"_s);
    }
    // A size the reader could not tell beforehand.
    if (image.width() > MaxSide || image.height() > MaxSide)
        return refused(path, u"图片太大：%1×%2"_s.arg(image.width()).arg(image.height()));
    // Shrunk here, inside the budget, so that only the small picture leaves.
    if (atMost.isValid() && (image.width() > atMost.width() || image.height() > atMost.height())) {
        const QSize fit = image.size().scaled(atMost, Qt::KeepAspectRatio).expandedTo({1, 1});
        image = image.scaled(fit, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    return {image, QString(), QString(), false};
}

} // namespace scenes::PictureFile
