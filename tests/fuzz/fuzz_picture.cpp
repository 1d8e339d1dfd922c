// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Item pictures come from parents: a picture the scenes cannot show must be refused with a
// reason before it is decoded, and one that is shown must have cost no more than the
// largest picture allowed. Read through the same guard the scenes use.
#include "InputFile.h"
#include "scenes/PictureFile.h"

using namespace Qt::StringLiterals;
namespace PictureFile = scenes::PictureFile;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path =
        writeInputFile(u"1.gif"_s, QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    const PictureFile::Picture picture = PictureFile::read(path);
    if (picture.image.isNull() == picture.problem.isEmpty())
        qFatal("a picture must be shown or refused with a reason: %s", qPrintable(picture.problem));
    if (!picture.image.isNull()
        && (picture.image.width() > PictureFile::MaxSide || picture.image.height() > PictureFile::MaxSide))
        qFatal("a picture of %d×%d was shown", picture.image.width(), picture.image.height());
    return 0;
}
