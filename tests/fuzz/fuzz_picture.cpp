// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Item pictures come from parents: a picture the scenes cannot show must be refused with a
// reason before it is decoded, and one that is shown must have cost no more than the
// largest picture allowed. Read through the same guard the scenes use, whole (as the check
// of a parent's folder reads it) and fitted to a card (as a scene reads a parent's picture).
#include "InputFile.h"
#include "scenes/PictureFile.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;
namespace PictureFile = scenes::PictureFile;

namespace {

bool isGifPngOrJpeg(const QByteArray &bytes)
{
    return bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a") || bytes.startsWith("\x89PNG\r\n\x1A\n")
        || bytes.startsWith("\xFF\xD8\xFF");
}

// Scans of a JPEG: its start-of-scan markers, as many as there may be (the marker may also
// stand inside another segment, so this counts no fewer than the decoder meets).
qsizetype scanMarkers(const QByteArray &bytes)
{
    return bytes.count("\xFF\xDA");
}

void check(const PictureFile::Picture &picture, const QByteArray &bytes, QSize atMost)
{
    if (picture.image.isNull() == picture.problem.isEmpty())
        qFatal("a picture must be shown or refused with a reason: %s", qPrintable(picture.problem));
    if (!picture.image.isNull()) {
        if (picture.image.width() > PictureFile::MaxSide || picture.image.height() > PictureFile::MaxSide)
            qFatal("a picture of %d×%d was shown", picture.image.width(), picture.image.height());
        // Only three formats are decoded, whatever other readers the machine has.
        if (!isGifPngOrJpeg(bytes))
            qFatal("a picture that is no GIF, PNG or JPEG was decoded");
        if (bytes.startsWith("\xFF\xD8") && scanMarkers(bytes) == 0)
            qFatal("a JPEG without scans was decoded");
        if (atMost.isValid() && (picture.image.width() > atMost.width() || picture.image.height() > atMost.height()))
            qFatal("a picture of %d×%d came back for a card of %d×%d", picture.image.width(),
                   picture.image.height(), atMost.width(), atMost.height());
        return;
    }
    // The parent reads Chinese: the system's English stays in the log.
    static const QRegularExpression english(u"[a-z]{3,}"_s);
    if (picture.reason.isEmpty() || english.match(picture.reason).hasMatch())
        qFatal("a refusal a parent cannot read: %s", qPrintable(picture.reason));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    // The name says PNG; the bytes decide.
    const QString path = writeInputFile(u"1.png"_s, bytes);
    const PictureFile::Picture whole = PictureFile::read(path);
    check(whole, bytes, QSize());
    const QSize card(436, 480);
    const PictureFile::Picture fitted = PictureFile::read(path, card);
    check(fitted, bytes, card);
    if (whole.problem != fitted.problem)
        qFatal("refused one way and not the other: %s | %s", qPrintable(whole.problem), qPrintable(fitted.problem));
    return 0;
}
