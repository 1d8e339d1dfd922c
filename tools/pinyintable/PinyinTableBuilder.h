// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/Result.h"

#include <QByteArray>
#include <QHash>
#include <QPair>
#include <QStringList>

// Writes the game's pinyin table (see speech/kws/PinyinTable.h) from Debian's data: the
// Unihan readings of every character and the rime pinyin dictionary of words.
class PinyinTableBuilder
{
public:
    // Unihan_Readings.txt (plain or .bz2) and pinyin_simp.dict.yaml.
    Result<> addUnihanReadings(const QString &path);
    Result<> addRimeDictionary(const QString &path);
    Result<> write(const QString &path) const;

    void addUnihanText(const QByteArray &text);
    void addRimeText(const QByteArray &text);
    QByteArray tableText() const;

private:
    struct CharEntry
    {
        QStringList pinlu;     // readings by frequency of use
        QHash<QString, int> pinluCount;
        QStringList mandarin;  // the customary reading(s)
        QStringList others;    // every other dictionary reading
    };
    QHash<char32_t, CharEntry> m_chars;
    QHash<QString, QPair<QString, quint32>> m_phrases; // phrase -> toneless reading, weight
};
