// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "SpeechEngine.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace speech {

// One rule of a command-and-control grammar, with every phrase it can produce.
struct CommandRule
{
    QString name;
    int id = 0;
    bool topLevel = false;
    bool initiallyActive = false;
    QList<PhraseEntry> phrases;
};

// A parsed XML command-and-control grammar (the speech platform's text grammar format:
// GRAMMAR, DEFINE/ID, RULE, P/PHRASE, L/LIST, O/OPT, RULEREF, RESOURCE). Element and
// attribute names are accepted in any letter case. Free-text elements (DICTATION,
// WILDCARD, TEXTBUFFER) are refused: a command set has fixed words only.
class CommandGrammar
{
public:
    // Throws SpeechError with a readable reason for a malformed or unsupported file.
    static CommandGrammar parse(const QByteArray &xml);
    static CommandGrammar load(const QString &path);

    const QList<CommandRule> &rules() const { return m_rules; }

    // Bounds that a grammar of a child's commands never comes near and that keep a careless
    // or hostile file from eating the machine: each is checked before the work is done.
    static constexpr qint64 MaxFileBytes = 1024 * 1024;
    static constexpr int MaxNesting = 64;            // elements inside one another, rule references included
    static constexpr int MaxPhrasesPerRule = 5000;
    static constexpr int MaxPhrasesPerGrammar = 5000; // every rule together: all may be switched on
    static constexpr int MaxWordsPerPhrase = 32;
    static constexpr int MaxPhraseLength = 64;        // characters of a phrase's display text
    static constexpr int MaxPronunciationLength = 256;
    static constexpr qint64 MaxExpansionWork = 2'000'000; // words written while expanding
    static constexpr qint64 MaxEntityText = 64 * 1024;    // characters the entities stand for, every use counted

private:
    QList<CommandRule> m_rules;
};

} // namespace speech
