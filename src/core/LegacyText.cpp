// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "LegacyText.h"

#include <iconv.h>
#include <vector>

QString decodeLegacyText(const QByteArray &bytes, const QByteArray &encoding)
{
    iconv_t cd = iconv_open("UTF-16LE", encoding.constData());
    if (cd == iconv_t(-1))
        return QString();
    std::vector<char> out(size_t(bytes.size()) * 4 + 4);
    char *in = const_cast<char *>(bytes.constData());
    size_t inLeft = size_t(bytes.size());
    char *outPtr = out.data();
    size_t outLeft = out.size();
    const size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    if (rc == size_t(-1))
        return QString();
    const qsizetype units = qsizetype(out.size() - outLeft) / 2;
    if (units == 0)
        return QStringLiteral(""); // empty, but not null: decoding succeeded
    return QString(reinterpret_cast<const QChar *>(out.data()), units);
}
