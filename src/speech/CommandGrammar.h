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

    // Upper bound on the phrases one rule may expand to: a grammar of fixed words never
    // needs more, and it keeps a careless file from eating the machine.
    static constexpr int MaxPhrasesPerRule = 5000;

private:
    QList<CommandRule> m_rules;
};

} // namespace speech
