// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Written pronunciations (a command set's PRON, a phrase's /display/lexical/pronunciation;)
// and pinyin table lines. The input is: the pronunciation, a line feed, the phrase's text, a
// line feed, then table lines ("c<TAB>字<TAB>zì" and "w<TAB>词语<TAB>ci yu<TAB>weight").
#include "speech/kws/KeywordList.h"
#include "speech/kws/PinyinTable.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>

using namespace Qt::StringLiterals;
using namespace speech;

namespace {

// The model's token inventory, when the build put the model beside the program: without it no
// written pronunciation is sayable and the keyword lines stay empty.
const QSet<QString> &modelTokens()
{
    static const QSet<QString> tokens = [] {
        QSet<QString> t = readModelTokens(QStringLiteral(PROGRAM_DIR) + u"/models/kws-zh/tokens.txt"_s);
        if (t.isEmpty())
            std::fprintf(stderr, "no model tokens: written pronunciations cannot be sayable\n");
        return t;
    }();
    return tokens;
}

void checkRoundTrip(const QList<pinyin::Syllable> &syllables, const QString &written)
{
    if (pinyin::parsePronunciation(written) != syllables)
        qFatal("\"%s\" does not read back as the syllables it was written from", qPrintable(written));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype firstBreak = bytes.indexOf('\n');
    const qsizetype secondBreak = firstBreak < 0 ? -1 : bytes.indexOf('\n', firstBreak + 1);
    const QString pronunciation = QString::fromUtf8(firstBreak < 0 ? bytes : bytes.left(firstBreak));
    const QString text = firstBreak < 0 ? QString()
        : QString::fromUtf8(bytes.mid(firstBreak + 1, secondBreak < 0 ? -1 : secondBreak - firstBreak - 1));
    const QByteArray tableText = secondBreak < 0 ? QByteArray() : bytes.mid(secondBreak + 1);

    if (const auto syllables = pinyin::parsePronunciation(pronunciation)) {
        checkRoundTrip(*syllables, pinyin::joinNumbered(*syllables));
        checkRoundTrip(*syllables, pinyin::joinMarked(*syllables));
    }

    const PinyinTable table = PinyinTable::parse(tableText);
    QString unknown;
    const auto ways = table.pronounce(text, &unknown);
    if (ways.size() > PinyinTable::MaxWays)
        qFatal("%lld ways to say one text", qlonglong(ways.size()));

    // The written pronunciation, and the one the fuzzed table gives.
    const QList<PhraseEntry> phrases{{text, pronunciation}, {text, QString()}};
    const KeywordList list = KeywordList::build(phrases, &table, modelTokens(), SpotterSettings{});
    for (const QString &line : list.lines()) {
        if (line.contains(u'\n') || line.contains(u'\r'))
            qFatal("keyword line breaks the line format: %s", qPrintable(line));
        const qsizetype at = line.lastIndexOf(u'@');
        if (at < 0 || list.phraseFor(line.mid(at + 1)) != text)
            qFatal("keyword line does not lead back to its phrase: %s", qPrintable(line));
    }
    return 0;
}
