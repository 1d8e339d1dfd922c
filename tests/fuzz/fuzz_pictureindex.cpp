// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The picture index is a text (UTF-8 or GBK) a parent may have edited by hand: decoding it,
// looking words up in it and reading its entry numbers must cope with anything.
#include "InputFile.h"
#include "core/LegacyText.h"
#include "scenes/PictureIndex.h"

#include <QRegularExpression>
#include <QStringDecoder>

using namespace Qt::StringLiterals;
namespace PictureIndex = scenes::PictureIndex;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const PictureIndex::Text index = PictureIndex::read(writeInputFile(u"pictext.ini"_s, bytes));
    // The file reader gives what decoding the bytes gives: UTF-8 where they are UTF-8 (less a
    // byte-order mark), else GBK, else each byte as a character.
    const QByteArray body = bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString asUtf8 = utf8.decode(body);
    const QString asGbk = decodeLegacyText(body, "GBK");
    const QString expected = !utf8.hasError() ? asUtf8 : asGbk.isNull() ? QString::fromLatin1(body) : asGbk;
    if (index.text != expected)
        qFatal("PictureIndex::read differs from decoding the same bytes");

    // Every word the index names, looked up as the scenes do, and every entry number.
    static const QRegularExpression entry(uR"(\[([^.\]]*)\.([^\]\n]*))"_s);
    int lookups = 0;
    for (auto it = entry.globalMatch(index.text); it.hasNext() && lookups < 64; ++lookups) {
        const QRegularExpressionMatch m = it.next();
        const PictureIndex::Lookup found = PictureIndex::find(index.text, m.captured(2).trimmed());
        if (found.found)
            PictureIndex::folderName(found.folder);
        PictureIndex::folderName(PictureIndex::valueOfText(m.captured(1)));
    }
    PictureIndex::find(index.text, u"老虎"_s);
    PictureIndex::folderName(PictureIndex::valueOfText(index.text));
    return 0;
}
