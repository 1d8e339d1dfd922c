// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "PinyinTable.h"
#include "SpotterSettings.h"
#include "speech/SpeechEngine.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace speech {

// The live phrases written as the spotter's keyword lines: the model's tokens, the boost and
// threshold, and a tag that leads back to the phrase ("l ǎo h ǔ :1.5 #0.3 @k0"). Tags stand in
// for the display text, which may hold characters the line format reserves.
class KeywordList
{
public:
    // A pronunciation written in the command set wins; otherwise the table says it. Words
    // that cannot be said with the model's tokens are left out and named in problems().
    static KeywordList build(const QList<PhraseEntry> &phrases, const PinyinTable *table,
                             const QSet<QString> &modelTokens, const SpotterSettings &settings);

    const QStringList &lines() const { return m_lines; }
    QByteArray text() const { return m_lines.join(u'\n').toUtf8(); }
    bool isEmpty() const { return m_lines.isEmpty(); }

    // The phrase behind a tag the spotter reported. Null for an unknown tag, and for a tag
    // shared by words that sound the same (homophones cannot be told apart by ear).
    std::optional<QString> phraseFor(const QString &tag) const;

    // Parent-readable, one per word that cannot be heard (one in all when the table is missing).
    const QStringList &problems() const { return m_problems; }
    // The display texts of those words.
    const QStringList &unpronounceable() const { return m_unpronounceable; }

private:
    QStringList m_lines;
    QHash<QString, QStringList> m_phrasesByTag;
    QStringList m_problems;
    QStringList m_unpronounceable;
};

// The sounds of a model (see ModelTokens::sounds()); none when tokens.txt is damaged.
QSet<QString> readModelTokens(const QString &tokensPath);

} // namespace speech
