#include "PinyinTable.h"

#include "core/DataFile.h"
#include "speech/SpeechError.h"

#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QProcess>
#include <QSaveFile>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;
using speech::pinyin::Syllable;

namespace speech {

namespace {

bool isHan(char32_t c)
{
    return QChar::script(c) == QChar::Script_Han;
}

QByteArray readMaybeCompressed(const QString &path)
{
    QByteArray text;
    if (path.endsWith(u".bz2")) {
        QProcess bzip2;
        bzip2.start(u"bzip2"_s, {u"-dc"_s, path});
        if (!bzip2.waitForFinished(-1) || bzip2.exitStatus() != QProcess::NormalExit || bzip2.exitCode() != 0)
            throw SpeechError(u"cannot decompress %1 with bzip2"_s.arg(path));
        text = bzip2.readAllStandardOutput();
    } else {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw SpeechError(u"cannot read %1: %2"_s.arg(path, file.errorString()));
        text = file.readAll();
    }
    if (text.isEmpty())
        throw SpeechError(u"%1 is empty"_s.arg(path));
    return text;
}

void appendNew(QStringList &list, const QString &reading)
{
    if (!reading.isEmpty() && !list.contains(reading))
        list << reading;
}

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

// ---- building the table --------------------------------------------------------------------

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

void PinyinTableBuilder::addUnihanReadings(const QString &path)
{
    addUnihanText(readMaybeCompressed(path));
}

void PinyinTableBuilder::addRimeDictionary(const QString &path)
{
    addRimeText(readMaybeCompressed(path));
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

void PinyinTableBuilder::write(const QString &path) const
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(tableText()) < 0 || !file.commit())
        throw SpeechError(u"cannot write %1: %2"_s.arg(path, file.errorString()));
}

} // namespace speech
