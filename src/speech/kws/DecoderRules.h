// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace speech {

// The rules between what the spotter and the second way hear and the word the game takes.
// Each keeps out one kind of talk that is no child's command, or lets a child's word through
// where another rule would keep it out; its settings and the reason for them are in
// SpotterSettings under the same name. Every rule can be switched off by its name (the
// benchmark measures the price of each that way), and a rule that drops a word says so in
// the speech log.
enum class Rule {
    Lead,          // "lead": at most this much talk before the word in its turn
    StopBeforeLead,// "stop-before-lead": a longer lead-in, where the voice stopped before the word
    LongestTurn,   // "longest-turn": at most this much talk in the whole turn
    TalkAfter,     // "talk-after": no new syllables after the word before the pause
    LastVowel,     // "last-vowel": the talk after a word counts from its last syllable's peak
    Foreground,    // "foreground": talk well under the word is a background, and counts less
    MostSyllables, // "most-syllables": the second way heard little besides the word
    Agreement,     // "agreement": soon after other talk, the second way heard the word's end too
    LouderRoom,    // "louder-room": a room that got louder and stays level is the background
    RoomSwing,     // "room-swing": in a child's short turn the pause is found above the room's swing
    Echo,          // "echo": the dying echo of the voice in a reverberant room is a pause
    Rest,          // "rest": the spotter rests in a long quiet
    SecondWay,     // "second-way": a word the spotter missed, heard by the unbiased recogniser
    QuietBefore,   // "quiet-before": the second way hears a stretch only after quiet
    StandAbove,    // "stand-above": ...and only where the voice stands above the sound before it
    LoweredVoice,  // "lowered-voice": a short stretch nobody heard a word in, heard again lowered
};

// The rules, in the order the decoder applies them.
const QList<Rule> &allRules();
QString ruleName(Rule rule);
std::optional<Rule> ruleNamed(QStringView name);

// Which rules are on: all of them unless switched off.
class RuleSwitches
{
public:
    bool on(Rule rule) const { return !(m_off & bit(rule)); }
    void setOn(Rule rule, bool on) { m_off = on ? (m_off & ~bit(rule)) : (m_off | bit(rule)); }
    // Switches off the rules named, comma-separated; false (and nothing switched) when a
    // name is no rule's, with that name in `unknown`.
    bool switchOff(const QString &names, QString *unknown = nullptr);
    QStringList offNames() const;
    bool operator==(const RuleSwitches &) const = default;

private:
    static unsigned bit(Rule rule) { return 1u << unsigned(rule); }
    unsigned m_off = 0;
};

// A word a rule kept out, and why, in the rule's own figures.
struct Drop
{
    Rule rule;
    QString word; // the phrase, or the spotter's tag for one no phrase stands for
    QString why;
    qint64 at = 0; // input sample where it was dropped
    // "老虎 dropped by talk-after: 420 ms of talk as loud as the word"
    QString text() const;
};

} // namespace speech
