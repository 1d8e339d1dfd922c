// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "PictureIndex.h"

#include "core/DataFile.h"
#include "core/LegacyText.h"

#include <QStringDecoder>

#include <cmath>

using namespace Qt::StringLiterals;

namespace scenes::PictureIndex {

Text read(const QString &path)
{
    // Looked at before anything is read: the real index is a few kilobytes.
    const DataFile::Contents file = DataFile::read(path, MaxBytes);
    if (file.refusal == DataFile::Contents::Refusal::TooLarge)
        return {QString(), u"图片索引文件 "_s + path + u" 太大（%1 MB），不像图片索引"_s.arg(file.size / (1024 * 1024))};
    if (!file.ok())
        return {QString(), u"无法打开图片索引文件 "_s + path + u"（"_s + file.plainReason + u"）"_s};
    QByteArray bytes = file.bytes;
    // Saved as UTF-8 by a parent's editor: read as such. Chinese text in UTF-8 is almost never
    // also valid GBK of any sense, and GBK is almost never valid UTF-8.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString asUtf8 = utf8.decode(bytes);
    if (!utf8.hasError())
        return {asUtf8, QString()};
    const QString text = decodeLegacyText(bytes, "GBK");
    if (text.isNull()) {
        // Neither: decode what can be decoded, so the failure shows up as words that are not
        // found, and say so.
        return {QString::fromLatin1(bytes), u"图片索引文件既不是 GBK 也不是 UTF-8 编码："_s + path};
    }
    return {text, QString()};
}

Lookup find(const QString &picText, const QString &word)
{
    Lookup out;
    const qsizetype p = word.isEmpty() ? -1 : picText.indexOf(word);
    if (p < 0) {
        out.problem = u"图片索引里没有“"_s + word + u"”"_s;
        return out;
    }
    const qsizetype b = picText.lastIndexOf(u'[', p);
    if (b < 0) {
        out.problem = u"图片索引里“"_s + word + u"”前面没有“[”"_s;
        return out;
    }
    const qsizetype d = picText.indexOf(u'.', b);
    if (d < 0) {
        out.problem = u"图片索引里“"_s + word + u"”所在条目的编号后面没有“.”"_s;
        return out;
    }
    out.found = true;
    out.folder = valueOfText(QStringView(picText).mid(b + 1, d - b - 1));
    return out;
}

double valueOfText(QStringView text)
{
    QString s;
    for (QChar c : text) {
        if (c != u' ' && c != u'\t' && c != u'\n')
            s += c;
    }
    if (s.startsWith(u"&H"_s, Qt::CaseInsensitive) || s.startsWith(u"&O"_s, Qt::CaseInsensitive)) {
        const int radix = s.at(1).toUpper() == u'H' ? 16 : 8;
        double value = 0;
        for (qsizetype i = 2; i < s.size(); ++i) {
            const char16_t c = s.at(i).toUpper().unicode();
            const int digit = c >= u'0' && c <= u'9' ? c - u'0' : c >= u'A' && c <= u'F' ? c - u'A' + 10 : 99;
            if (digit >= radix)
                break;
            value = value * radix + digit;
        }
        return value;
    }
    // Longest prefix of the form [sign] digits [. digits] [E|D [sign] digits].
    qsizetype i = 0;
    const auto digitsAt = [&s](qsizetype &at) {
        const qsizetype start = at;
        while (at < s.size() && s.at(at).isDigit() && s.at(at).unicode() < 128)
            ++at;
        return at > start;
    };
    if (i < s.size() && (s.at(i) == u'+' || s.at(i) == u'-'))
        ++i;
    bool any = digitsAt(i);
    if (i < s.size() && s.at(i) == u'.') {
        ++i;
        any = digitsAt(i) || any;
    }
    if (!any)
        return 0;
    qsizetype end = i;
    if (i < s.size() && (s.at(i).toUpper() == u'E' || s.at(i).toUpper() == u'D')) {
        qsizetype e = i + 1;
        if (e < s.size() && (s.at(e) == u'+' || s.at(e) == u'-'))
            ++e;
        if (digitsAt(e))
            end = e;
    }
    QString number = s.left(end);
    number.replace(u'D', u'E').replace(u'd', u'e');
    return number.toDouble();
}

QString folderName(double number)
{
    if (std::abs(number) < 1e15)
        return QString::number(qint64(std::trunc(number)));
    return QString::number(number, 'g', 15);
}

} // namespace scenes::PictureIndex
