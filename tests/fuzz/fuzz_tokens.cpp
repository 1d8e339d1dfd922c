// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The keyword model's token table (tokens.txt) comes with the program folder, which a parent
// may have damaged. The speech library ends the process on a table line it cannot read and on
// a keyword with a token the table lacks, so a table ModelTokens lets through must be one the
// library reads as it was checked, and every keyword line built from it may use its tokens
// only. The input is the table.
#include "speech/kws/KeywordList.h"
#include "speech/kws/ModelTokens.h"
#include "speech/kws/PinyinTable.h"

#include <QList>

#include <cstddef>
#include <cstdint>

using namespace Qt::StringLiterals;
using namespace speech;

namespace {

const PinyinTable *pinyinTable()
{
    static const std::shared_ptr<const PinyinTable> table = [] {
        try {
            return PinyinTable::load(QStringLiteral(PROGRAM_DIR) + u"/models/pinyin-zh.txt"_s);
        } catch (...) {
            return std::shared_ptr<const PinyinTable>();
        }
    }();
    return table.get();
}

// What the library's reader makes of a line it accepts: trimmed, then one token and one
// number, the blanks between them any of " \t\r\f\v".
bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray text(reinterpret_cast<const char *>(data), qsizetype(size));
    const ModelTokens tokens = ModelTokens::parse(text);
    if (!tokens.isUsable()) {
        if (tokens.problem().isEmpty() || !tokens.sounds().isEmpty())
            qFatal("a refused table must say why and offer no sounds");
        return 0;
    }
    if (tokens.text() != text)
        qFatal("the library must get the text that was checked");

    // Every line the library reads: blank, or a token and a number, nothing more.
    QSet<QByteArray> seen;
    for (const QByteArray &line : text.split('\n')) {
        QList<QByteArray> fields;
        QByteArray field;
        const QByteArray padded = line + ' ';
        for (char c : padded) {
            if (!isBlank(c)) {
                field += c;
            } else if (!field.isEmpty()) {
                fields << field;
                field.clear();
            }
        }
        if (fields.isEmpty())
            continue;
        bool number = fields.size() == 2 && !fields[1].isEmpty() && fields[1].size() <= 9;
        for (char c : fields.value(1))
            number = number && c >= '0' && c <= '9';
        if (!number)
            qFatal("a line the library would end the process on was let through");
        if (seen.contains(fields[0]))
            qFatal("a token listed twice was let through");
        seen.insert(fields[0]);
    }

    // Keyword lines from words written in the table's own sounds and from Chinese words read
    // through the pinyin table: each sound the library meets must be in the table.
    QList<PhraseEntry> phrases{{u"老虎"_s, QString()}, {u"长颈鹿"_s, QString()}, {u"帮助"_s, u"bang1 zhu4"_s}};
    QStringList sounds(tokens.sounds().cbegin(), tokens.sounds().cend());
    sounds.sort();
    for (qsizetype i = 0; i + 1 < sounds.size() && i < 16; i += 2)
        phrases << PhraseEntry{u"w"_s + QString::number(i), sounds[i] + u' ' + sounds[i + 1]};
    const KeywordList keywords = KeywordList::build(phrases, pinyinTable(), tokens.sounds(), SpotterSettings{});
    for (const QString &line : keywords.lines()) {
        for (const QString &word : line.split(u' ', Qt::SkipEmptyParts)) {
            if (word.startsWith(u':') || word.startsWith(u'#') || word.startsWith(u'@'))
                break; // the boost, threshold and tag follow the tokens
            if (!tokens.sounds().contains(word) || !tokens.missing({word}).isEmpty())
                qFatal("a keyword line uses a token the table lacks: %s", qPrintable(line));
        }
    }
    return 0;
}
