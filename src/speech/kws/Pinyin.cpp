// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Pinyin.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace speech::pinyin {

namespace {

constexpr char16_t Umlaut = u'ü';
// Combining marks of the four tones, in tone order.
constexpr char16_t ToneMarks[] = {0x0304, 0x0301, 0x030C, 0x0300};

const QSet<QString> &validFinals()
{
    static const QSet<QString> finals = {
        u"a"_s,   u"o"_s,   u"e"_s,   u"i"_s,    u"u"_s,    u"ü"_s,   u"ai"_s,  u"ei"_s,  u"ao"_s,
        u"ou"_s,  u"an"_s,  u"en"_s,  u"ang"_s,  u"eng"_s,  u"ong"_s, u"er"_s,  u"ia"_s,  u"ie"_s,
        u"iao"_s, u"iu"_s,  u"ian"_s, u"in"_s,   u"iang"_s, u"ing"_s, u"iong"_s, u"ua"_s, u"uo"_s,
        u"uai"_s, u"ui"_s,  u"uan"_s, u"un"_s,   u"uang"_s, u"ueng"_s, u"üe"_s, u"üan"_s, u"ün"_s,
        u"ue"_s,  u"io"_s,  u"m"_s,   u"n"_s,    u"ng"_s,
    };
    return finals;
}

bool isVowel(QChar c)
{
    return c == u'a' || c == u'e' || c == u'i' || c == u'o' || c == u'u' || c == QChar(Umlaut);
}

// Where the tone mark goes: a or e when there is one, o in "ou", else the last vowel.
qsizetype markPosition(const QString &final)
{
    if (const qsizetype a = final.indexOf(u'a'); a >= 0)
        return a;
    if (const qsizetype e = final.indexOf(u'e'); e >= 0)
        return e;
    if (const qsizetype ou = final.indexOf(u"ou"); ou >= 0)
        return ou;
    for (qsizetype i = final.size() - 1; i >= 0; --i) {
        if (isVowel(final.at(i)))
            return i;
    }
    return 0; // syllabic m, n, ng
}

QString withMark(const QString &final, int tone)
{
    if (tone < 1 || tone > 4 || final.isEmpty())
        return final;
    QString out = final;
    out.insert(markPosition(final) + 1, QChar(ToneMarks[tone - 1]));
    return out.normalized(QString::NormalizationForm_C);
}

QString vForUmlaut(QString s)
{
    return s.replace(QChar(Umlaut), u'v');
}

} // namespace

QString Syllable::marked() const
{
    return initial + withMark(final, tone);
}

QString Syllable::numbered() const
{
    return initial + vForUmlaut(final) + QString::number(tone == 0 ? 5 : tone);
}

QStringList Syllable::tokens() const
{
    QStringList out;
    if (!initial.isEmpty())
        out << initial;
    out << withMark(final, tone);
    return out;
}

QString Syllable::base() const
{
    return initial + vForUmlaut(final);
}

std::optional<Syllable> parseSyllable(QStringView text)
{
    const QString decomposed = text.toString().toLower().normalized(QString::NormalizationForm_D);
    QString letters;
    int tone = -1;
    for (qsizetype i = 0; i < decomposed.size(); ++i) {
        const QChar c = decomposed.at(i);
        if (c >= u'a' && c <= u'z') {
            letters += c == u'v' ? QChar(Umlaut) : c;
        } else if (c == u':' && letters.endsWith(u'u')) {
            letters.back() = QChar(Umlaut);
        } else if (c.unicode() == 0x0308 && letters.endsWith(u'u')) {
            letters.back() = QChar(Umlaut);
        } else if (const auto *mark = std::find(std::begin(ToneMarks), std::end(ToneMarks), c.unicode());
                   mark != std::end(ToneMarks) && !letters.isEmpty() && tone < 0) {
            tone = int(mark - std::begin(ToneMarks)) + 1;
        } else if (c >= u'0' && c <= u'5' && i == decomposed.size() - 1 && tone < 0) {
            tone = c.digitValue() % 5; // 5 and 0 both write the neutral tone
        } else {
            return std::nullopt;
        }
    }
    if (letters.isEmpty())
        return std::nullopt;

    Syllable s;
    s.tone = tone < 0 ? 0 : tone;
    static const char16_t *const twoLetter[] = {u"zh", u"ch", u"sh"};
    for (const char16_t *two : twoLetter) {
        if (letters.startsWith(QStringView(two)))
            s.initial = QString::fromUtf16(two);
    }
    if (s.initial.isEmpty() && QStringView(u"bpmfdtnlgkhjqxrzcsyw").contains(letters.front()))
        s.initial = letters.front();
    s.final = letters.mid(s.initial.size());

    // Syllabic nasals (ń, ňg, ḿ) have no vowel: the whole of it is the final.
    if (std::none_of(s.final.cbegin(), s.final.cend(), isVowel)) {
        s.final = letters;
        s.initial.clear();
    }
    const bool palatal = s.initial == u"j" || s.initial == u"q" || s.initial == u"x" || s.initial == u"y";
    if (palatal)
        s.final.replace(QChar(Umlaut), u'u');
    else if ((s.initial == u"l" || s.initial == u"n") && s.final == u"ue")
        s.final = u"üe"_s;
    if (!validFinals().contains(s.final))
        return std::nullopt;
    if (s.final.contains(QChar(Umlaut)) && s.initial != u"l" && s.initial != u"n" && !s.initial.isEmpty())
        return std::nullopt;
    return s;
}

std::optional<QList<Syllable>> parsePronunciation(QStringView text)
{
    // Cut into syllable-sized pieces: separators, and after every tone digit.
    QStringList pieces;
    QString current;
    for (const QChar c : text) {
        if (c.isSpace() || c == u'-' || c == u'\'' || c == u'\u2019' || c == u',' || c == u'.'
            || c == u'\u00b7') {
            if (!current.isEmpty())
                pieces << current;
            current.clear();
        } else if (c.isDigit()) {
            current += c;
            pieces << current;
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.isEmpty())
        pieces << current;

    QList<Syllable> out;
    bool lastHasTone = true;
    for (const QString &piece : std::as_const(pieces)) {
        if (piece.size() == 1 && piece.front().isDigit()) {
            // "lao 3": a tone written apart from its syllable.
            if (out.isEmpty() || lastHasTone || piece.front() > u'5')
                return std::nullopt;
            out.back().tone = piece.front().digitValue() % 5;
            lastHasTone = true;
            continue;
        }
        const std::optional<Syllable> s = parseSyllable(piece);
        if (!s)
            return std::nullopt;
        const QString decomposed = piece.normalized(QString::NormalizationForm_D);
        lastHasTone = piece.back().isDigit()
            || std::any_of(std::begin(ToneMarks), std::end(ToneMarks),
                           [&](char16_t m) { return decomposed.contains(QChar(m)); });
        out << *s;
    }
    if (out.isEmpty())
        return std::nullopt;
    return out;
}

QString canonicalBase(QStringView reading)
{
    QString s = reading.toString().toLower();
    s.replace(u"u:"_s, u"v"_s).replace(QChar(Umlaut), u'v');
    if (s == u"lue" || s == u"nue")
        s = s.front() + u"ve"_s;
    return s;
}

QString joinMarked(const QList<Syllable> &syllables)
{
    QStringList parts;
    for (const Syllable &s : syllables)
        parts << s.marked();
    return parts.join(u' ');
}

QString joinNumbered(const QList<Syllable> &syllables)
{
    QStringList parts;
    for (const Syllable &s : syllables)
        parts << s.numbered();
    return parts.join(u' ');
}

} // namespace speech::pinyin
