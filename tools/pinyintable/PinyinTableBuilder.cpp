// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "PinyinTableBuilder.h"

#include "speech/kws/Pinyin.h"

#include <QFile>
#include <QProcess>
#include <QSaveFile>

#include <algorithm>

using namespace Qt::StringLiterals;
namespace pinyin = speech::pinyin;

namespace {

bool isHan(char32_t c)
{
    return QChar::script(c) == QChar::Script_Han;
}

Result<QByteArray> readMaybeCompressed(const QString &path)
{
    QByteArray text;
    if (path.endsWith(u".bz2")) {
        QProcess bzip2;
        bzip2.start(u"bzip2"_s, {u"-dc"_s, path});
        if (!bzip2.waitForFinished(-1) || bzip2.exitStatus() != QProcess::NormalExit || bzip2.exitCode() != 0)
            return Result<QByteArray>::failure(u"cannot decompress %1 with bzip2"_s.arg(path));
        text = bzip2.readAllStandardOutput();
    } else {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return Result<QByteArray>::failure(u"cannot read %1: %2"_s.arg(path, file.errorString()));
        text = file.readAll();
    }
    if (text.isEmpty())
        return Result<QByteArray>::failure(u"%1 is empty"_s.arg(path));
    return text;
}

void appendNew(QStringList &list, const QString &reading)
{
    if (!reading.isEmpty() && !list.contains(reading))
        list << reading;
}

} // namespace

void PinyinTableBuilder::addUnihanText(const QByteArray &text)
{
    for (const QByteArray &line : text.split('\n')) {
        if (!line.startsWith("U+"))
            continue;
        const QList<QByteArray> f = line.split('\t');
        if (f.size() < 3)
            continue;
        bool ok = false;
        const char32_t c = char32_t(f[0].mid(2).toUInt(&ok, 16));
        if (!ok)
            continue;
        const QByteArray &field = f[1];
        if (field != "kHanyuPinlu" && field != "kMandarin" && field != "kTGHZ2013" && field != "kXHC1983"
            && field != "kHanyuPinyin")
            continue;
        const QStringList values = QString::fromUtf8(f[2]).split(u' ', Qt::SkipEmptyParts);
        CharEntry &e = m_chars[c];
        if (field == "kHanyuPinlu") {
            for (const QString &v : values) {
                const QString reading = v.section(u'(', 0, 0);
                appendNew(e.pinlu, reading);
                e.pinluCount[reading] = v.section(u'(', 1).chopped(1).toInt();
            }
        } else if (field == "kMandarin") {
            for (const QString &v : values)
                appendNew(e.mandarin, v);
        } else {
            for (const QString &v : values) {
                for (const QString &r : v.section(u':', 1).split(u',', Qt::SkipEmptyParts))
                    appendNew(e.others, r);
            }
        }
    }
}

void PinyinTableBuilder::addRimeText(const QByteArray &text)
{
    bool body = false;
    for (const QByteArray &line : text.split('\n')) {
        if (!body) {
            body = line == "...";
            continue;
        }
        if (line.isEmpty() || line.front() == '#')
            continue;
        const QList<QByteArray> f = line.split('\t');
        if (f.size() < 2)
            continue;
        const QString word = QString::fromUtf8(f[0]);
        const QList<uint> ucs = word.toUcs4();
        if (ucs.size() < 2 || !std::all_of(ucs.cbegin(), ucs.cend(), [](uint c) { return isHan(c); }))
            continue;
        const QString reading = QString::fromUtf8(f[1]);
        if (reading.split(u' ', Qt::SkipEmptyParts).size() != ucs.size())
            continue;
        const quint32 weight = f.size() > 2 ? f[2].trimmed().toUInt() : 0;
        auto it = m_phrases.find(word);
        if (it == m_phrases.end() || it->second < weight)
            m_phrases.insert(word, {reading, weight});
    }
}

Result<> PinyinTableBuilder::addUnihanReadings(const QString &path)
{
    const Result<QByteArray> text = readMaybeCompressed(path);
    if (!text)
        return Result<>::failure(text.problem());
    addUnihanText(*text);
    return {};
}

Result<> PinyinTableBuilder::addRimeDictionary(const QString &path)
{
    const Result<QByteArray> text = readMaybeCompressed(path);
    if (!text)
        return Result<>::failure(text.problem());
    addRimeText(*text);
    return {};
}

QByteArray PinyinTableBuilder::tableText() const
{
    QByteArray out =
        "# Toned pinyin of characters (most used reading first) and toneless readings of words.\n"
        "# Made at build time from Debian's Unihan readings and rime pinyin dictionary.\n";
    QList<char32_t> chars = m_chars.keys();
    std::sort(chars.begin(), chars.end());
    for (char32_t c : std::as_const(chars)) {
        const CharEntry &e = m_chars[c];
        QStringList readings;
        for (const QStringList *list : {&e.pinlu, &e.mandarin, &e.others}) {
            for (const QString &r : *list) {
                if (pinyin::parseSyllable(r))
                    appendNew(readings, r);
            }
        }
        // A neutral tone is kept where people say it often (狮子 shīzi, 窗户 chuānghu), not
        // where it is a rare variant of a toned reading (动物 never sounds dòngwu).
        const QStringList all = readings;
        readings.removeIf([&e, &all](const QString &r) {
            const auto s = pinyin::parseSyllable(r);
            if (s->tone != 0)
                return false;
            int toned = 0;
            bool anyToned = false;
            for (const QString &other : all) {
                const auto o = pinyin::parseSyllable(other);
                if (o->tone != 0 && o->base() == s->base()) {
                    anyToned = true;
                    toned = std::max(toned, e.pinluCount.value(other));
                }
            }
            const int neutral = e.pinluCount.value(r);
            return anyToned && (neutral == 0 || 2 * neutral < toned);
        });
        if (readings.isEmpty())
            continue;
        out += "c\t" + QString::fromUcs4(&c, 1).toUtf8() + '\t' + readings.join(u' ').toUtf8() + '\n';
    }
    QStringList words = m_phrases.keys();
    std::sort(words.begin(), words.end());
    for (const QString &w : std::as_const(words)) {
        const QList<uint> ucs = w.toUcs4();
        if (!std::all_of(ucs.cbegin(), ucs.cend(), [this](uint c) { return m_chars.contains(c); }))
            continue;
        const auto &[reading, weight] = m_phrases[w];
        out += "w\t" + w.toUtf8() + '\t' + reading.toUtf8() + '\t' + QByteArray::number(weight) + '\n';
    }
    return out;
}

Result<> PinyinTableBuilder::write(const QString &path) const
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(tableText()) < 0 || !file.commit())
        return Result<>::failure(u"cannot write %1: %2"_s.arg(path, file.errorString()));
    return {};
}

