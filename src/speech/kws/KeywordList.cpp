// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "KeywordList.h"

#include "ModelTokens.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;
using speech::pinyin::Syllable;

namespace speech {

namespace {

struct Way
{
    QStringList tokens;
    int syllables = 0;
};

bool isInitialToken(const QString &token)
{
    static const QSet<QString> initials = {u"b"_s, u"p"_s, u"m"_s, u"f"_s, u"d"_s, u"t"_s, u"n"_s,
                                           u"l"_s, u"g"_s, u"k"_s, u"h"_s, u"j"_s, u"q"_s, u"x"_s,
                                           u"r"_s, u"z"_s, u"c"_s, u"s"_s, u"y"_s, u"w"_s, u"zh"_s,
                                           u"ch"_s, u"sh"_s};
    return initials.contains(token);
}

Way wayOf(const QList<Syllable> &syllables)
{
    Way w;
    for (const Syllable &s : syllables)
        w.tokens += s.tokens();
    w.syllables = int(syllables.size());
    return w;
}

// A pronunciation written in a command set: pinyin with tone marks or digits, or the
// model's own tokens; several may be given, separated by ";" or "|".
QList<Way> writtenWays(const QString &pronunciation, const QSet<QString> &modelTokens)
{
    QList<Way> ways;
    static const QRegularExpression separators(u"[;|；]"_s);
    for (const QString &part : pronunciation.split(separators, Qt::SkipEmptyParts)) {
        if (const auto syllables = pinyin::parsePronunciation(part)) {
            ways << wayOf(*syllables);
            continue;
        }
        const QStringList tokens = part.split(u' ', Qt::SkipEmptyParts);
        if (!tokens.isEmpty()
            && std::all_of(tokens.cbegin(), tokens.cend(), [&](const QString &t) { return modelTokens.contains(t); })) {
            Way w{tokens, 0};
            for (const QString &t : tokens)
                w.syllables += isInitialToken(t) ? 0 : 1;
            ways << w;
            continue;
        }
        return {}; // one unreadable alternative makes the whole attribute suspect
    }
    return ways;
}

QString formatNumber(float value)
{
    return QString::number(double(value), 'g', 3);
}

} // namespace

KeywordList KeywordList::build(const QList<PhraseEntry> &phrases, const PinyinTable *table,
                               const QSet<QString> &modelTokens, const SpotterSettings &settings)
{
    KeywordList list;
    QHash<QString, QString> tagByTokens;
    QStringList withoutTable;
    for (const PhraseEntry &phrase : phrases) {
        QList<Way> ways;
        QString problem;
        if (!phrase.pronunciation.trimmed().isEmpty()) {
            ways = writtenWays(phrase.pronunciation, modelTokens);
            if (ways.isEmpty())
                problem = u"命令文件给“%1”写的读音“%2”看不懂，孩子说这个词时游戏听不出来；其他词照常可用。"_s
                              .arg(phrase.text, phrase.pronunciation);
        } else if (!table) {
            withoutTable << phrase.text;
            continue;
        } else {
            QString unknown;
            for (const QList<Syllable> &syllables : table->pronounce(phrase.text, &unknown))
                ways << wayOf(syllables);
            if (ways.isEmpty()) {
                problem = unknown.isEmpty()
                    ? u"“%1”里没有可以念的字，孩子说这个词时游戏听不出来；其他词照常可用。"_s.arg(phrase.text)
                    : u"“%1”里有游戏不认识的字（%2），孩子说这个词时游戏听不出来；其他词照常可用。"_s
                          .arg(phrase.text, unknown);
            }
        }

        // Keep the ways the model can say; a neutral tone it has no token for is dropped.
        QList<Way> sayable;
        for (const Way &w : std::as_const(ways)) {
            if (std::all_of(w.tokens.cbegin(), w.tokens.cend(), [&](const QString &t) { return modelTokens.contains(t); }))
                sayable << w;
        }
        if (problem.isEmpty() && sayable.isEmpty()) {
            problem = u"“%1”的读音（%2）超出了语音模型能听的音，孩子说这个词时游戏听不出来；其他词照常可用。"_s
                          .arg(phrase.text, ways.isEmpty() ? QString() : ways.front().tokens.join(u' '));
        }
        if (!problem.isEmpty()) {
            list.m_problems << problem;
            list.m_unpronounceable << phrase.text;
            continue;
        }

        for (const Way &w : std::as_const(sayable)) {
            const QString key = w.tokens.join(u' ');
            QString tag = tagByTokens.value(key);
            if (tag.isEmpty()) {
                tag = u"k"_s + QString::number(tagByTokens.size());
                tagByTokens.insert(key, tag);
                list.m_lines << key + u" :"_s + formatNumber(settings.boostFor(w.syllables)) + u" #"_s
                        + formatNumber(settings.thresholdFor(w.syllables)) + u" @"_s + tag;
            }
            QStringList &texts = list.m_phrasesByTag[tag];
            if (!texts.contains(phrase.text))
                texts << phrase.text;
        }
    }
    if (!withoutTable.isEmpty()) {
        // One remark for the missing table rather than one per word.
        list.m_problems << u"缺少拼音表（models/pinyin-zh.txt），游戏不知道这些词怎么念，孩子说它们时听不出来："
                           u"%1。命令文件里写明读音的词照常可用。"_s.arg(withoutTable.join(u"、"_s));
        list.m_unpronounceable += withoutTable;
    }
    return list;
}

std::optional<QString> KeywordList::phraseFor(const QString &tag) const
{
    const auto it = m_phrasesByTag.constFind(tag);
    if (it == m_phrasesByTag.cend() || it->size() != 1)
        return std::nullopt;
    return it->front();
}

QSet<QString> readModelTokens(const QString &tokensPath)
{
    return ModelTokens::read(tokensPath).sounds();
}

} // namespace speech
