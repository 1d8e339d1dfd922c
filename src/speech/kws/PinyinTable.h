// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Pinyin.h"

#include <QHash>
#include <QList>
#include <QString>

#include <memory>

namespace speech {

// Toned pinyin of Chinese text, from a table made at build time out of Debian's Unihan
// readings (the readings of every character, the most used first) and the rime pinyin
// dictionary (which reading of a polyphone a word uses: 长颈鹿 and 长城 read cháng).
class PinyinTable
{
public:
    // The table file beside the program, loaded once per process. Throws SpeechError when
    // the file is missing, unreadable or empty.
    static std::shared_ptr<const PinyinTable> load(const QString &path);
    // A table from the file's text.
    static PinyinTable parse(const QByteArray &text);

    // Ways to say the text, the likeliest first: a neutral-tone syllable (狮子 shī zi) also
    // comes with its full tone as a second way, since children say both. Empty when some
    // character has no reading; those characters are then listed in *unknown.
    QList<QList<pinyin::Syllable>> pronounce(const QString &text, QString *unknown = nullptr) const;

    bool isEmpty() const { return m_chars.isEmpty(); }

    // At most this many ways per text: every way costs the spotter a keyword.
    static constexpr int MaxWays = 4;
    // The table the build makes is under 2 MB.
    static constexpr qint64 MaxFileBytes = 32 * 1024 * 1024;

private:
    struct Phrase
    {
        QStringList bases;
        quint32 weight = 0;
    };
    QHash<char32_t, QList<pinyin::Syllable>> m_chars;
    QHash<QString, Phrase> m_phrases;
    int m_longestPhrase = 1;
};

} // namespace speech
