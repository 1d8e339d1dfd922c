// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "PinyinTable.h"

#include "core/DataFile.h"
#include "speech/SpeechError.h"

#include <QFile>
#include <QFileInfo>
#include <QMutex>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;
using speech::pinyin::Syllable;

namespace speech {

namespace {

// Digits in a word are read as Chinese numerals.
char32_t numeralFor(char32_t c)
{
    static const char32_t numerals[] = {U'零', U'一', U'二', U'三', U'四', U'五', U'六', U'七', U'八', U'九'};
    if (c >= U'0' && c <= U'9')
        return numerals[c - U'0'];
    if (c >= U'０' && c <= U'９')
        return numerals[c - U'０'];
    return 0;
}

bool isSilent(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Punctuation_Connector:
    case QChar::Punctuation_Dash:
    case QChar::Punctuation_Open:
    case QChar::Punctuation_Close:
    case QChar::Punctuation_InitialQuote:
    case QChar::Punctuation_FinalQuote:
    case QChar::Punctuation_Other:
        return true;
    default:
        return false;
    }
}

} // namespace

// ---- reading the table -----------------------------------------------------------------

std::shared_ptr<const PinyinTable> PinyinTable::load(const QString &path)
{
    static QMutex mutex;
    static QHash<QString, std::shared_ptr<const PinyinTable>> cache;
    QMutexLocker lock(&mutex);
    const QString key = QFileInfo(path).absoluteFilePath();
    if (auto table = cache.value(key))
        return table;
    const DataFile::Contents file = DataFile::read(key, MaxFileBytes);
    if (file.refusal == DataFile::Contents::Refusal::TooLarge)
        throw SpeechError(u"the pinyin table %1 is too large (%2 bytes)"_s.arg(key).arg(file.size));
    if (!file.ok())
        throw SpeechError(u"the pinyin table %1 cannot be read: %2"_s.arg(key, file.reason));
    auto table = std::make_shared<const PinyinTable>(parse(file.bytes));
    if (table->isEmpty())
        throw SpeechError(u"the pinyin table %1 is empty"_s.arg(key));
    cache.insert(key, table);
    return table;
}

PinyinTable PinyinTable::parse(const QByteArray &text)
{
    PinyinTable t;
    for (const QByteArray &line : text.split('\n')) {
        if (line.isEmpty() || line.front() == '#')
            continue;
        const QList<QByteArray> f = line.split('\t');
        if (f.size() < 3)
            continue;
        const QString word = QString::fromUtf8(f[1]);
        if (f[0] == "c") {
            QList<Syllable> readings;
            for (const QString &r : QString::fromUtf8(f[2]).split(u' ', Qt::SkipEmptyParts)) {
                if (const auto s = pinyin::parseSyllable(r))
                    readings << *s;
            }
            const QList<uint> ucs = word.toUcs4();
            if (ucs.size() == 1 && !readings.isEmpty())
                t.m_chars.insert(ucs.front(), readings);
        } else if (f[0] == "w" && f.size() >= 4) {
            Phrase p{QString::fromUtf8(f[2]).split(u' ', Qt::SkipEmptyParts), f[3].toUInt()};
            const int length = int(word.toUcs4().size());
            if (p.bases.size() != length)
                continue;
            t.m_longestPhrase = std::max(t.m_longestPhrase, length);
            t.m_phrases.insert(word, p);
        }
    }
    return t;
}

// ---- pronouncing -------------------------------------------------------------------------

QList<QList<Syllable>> PinyinTable::pronounce(const QString &text, QString *unknown) const
{
    // The characters that are said, with digits read as numerals.
    QList<char32_t> chars;
    QString missing;
    for (char32_t c : text.toUcs4()) {
        if (isSilent(c))
            continue;
        if (const char32_t numeral = numeralFor(c))
            c = numeral;
        if (!m_chars.contains(c)) {
            const QString s = QString::fromUcs4(&c, 1);
            if (!missing.contains(s))
                missing += s;
            continue;
        }
        chars << c;
    }
    if (unknown)
        *unknown = missing;
    if (!missing.isEmpty() || chars.isEmpty())
        return {};

    // Cut into dictionary words: fewest pieces, then the most used words.
    const qsizetype n = chars.size();
    struct Best
    {
        int pieces = INT_MAX;
        double weight = 0;
        qsizetype from = -1;
    };
    QList<Best> best(n + 1);
    best[0].pieces = 0;
    for (qsizetype end = 1; end <= n; ++end) {
        for (qsizetype len = 1; len <= std::min<qsizetype>(m_longestPhrase, end); ++len) {
            const qsizetype start = end - len;
            if (best[start].pieces == INT_MAX)
                continue;
            double weight = 0;
            if (len > 1) {
                const auto it = m_phrases.constFind(QString::fromUcs4(chars.constData() + start, len));
                if (it == m_phrases.cend())
                    continue;
                weight = std::log1p(double(it->weight));
            }
            const int pieces = best[start].pieces + 1;
            const double total = best[start].weight + weight;
            if (pieces < best[end].pieces || (pieces == best[end].pieces && total > best[end].weight))
                best[end] = Best{pieces, total, start};
        }
    }
    QStringList bases(n);
    for (qsizetype end = n; end > 0; end = best[end].from) {
        const qsizetype start = best[end].from;
        if (end - start > 1) {
            const Phrase &p = m_phrases[QString::fromUcs4(chars.constData() + start, end - start)];
            for (qsizetype i = 0; i < p.bases.size(); ++i)
                bases[start + i] = pinyin::canonicalBase(p.bases[i]);
        }
    }

    // Each character's reading, and the other way to say it where it has a neutral tone.
    QList<Syllable> primary;
    QList<std::optional<Syllable>> other;
    for (qsizetype i = 0; i < n; ++i) {
        const QList<Syllable> &all = m_chars[chars[i]];
        QList<Syllable> candidates;
        for (const Syllable &s : all) {
            if (bases[i].isEmpty() || s.base() == bases[i])
                candidates << s;
        }
        if (candidates.isEmpty())
            candidates = all;
        const auto toned = std::find_if(candidates.cbegin(), candidates.cend(),
                                        [](const Syllable &s) { return s.tone != 0; });
        const auto neutral = std::find_if(candidates.cbegin(), candidates.cend(),
                                          [](const Syllable &s) { return s.tone == 0; });
        std::optional<Syllable> alt;
        Syllable chosen;
        if (toned == candidates.cend()) {
            chosen = *neutral;
        } else if (i == 0 || neutral == candidates.cend()) {
            // A word never starts with a neutral tone.
            chosen = *toned;
        } else if (neutral < toned) {
            chosen = *neutral;
            alt = *toned;
        } else {
            chosen = *toned;
            alt = *neutral;
        }
        primary << chosen;
        other << alt;
    }

    QList<QList<Syllable>> ways{primary};
    auto addWay = [&](const QList<Syllable> &way) {
        if (ways.size() < MaxWays && !ways.contains(way))
            ways << way;
    };
    QList<Syllable> allOther = primary;
    for (qsizetype i = 0; i < n; ++i) {
        if (other[i])
            allOther[i] = *other[i];
    }
    addWay(allOther);
    for (qsizetype i = 0; i < n; ++i) {
        if (other[i]) {
            QList<Syllable> way = primary;
            way[i] = *other[i];
            addWay(way);
        }
    }
    return ways;
}

} // namespace speech
