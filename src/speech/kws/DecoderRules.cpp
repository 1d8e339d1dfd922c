// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "DecoderRules.h"

#include <array>
#include <utility>

using namespace Qt::StringLiterals;

namespace speech {

namespace {

constexpr std::array<std::pair<Rule, const char16_t *>, 16> Names{{
    {Rule::Lead, u"lead"},
    {Rule::StopBeforeLead, u"stop-before-lead"},
    {Rule::LongestTurn, u"longest-turn"},
    {Rule::TalkAfter, u"talk-after"},
    {Rule::LastVowel, u"last-vowel"},
    {Rule::Foreground, u"foreground"},
    {Rule::MostSyllables, u"most-syllables"},
    {Rule::Agreement, u"agreement"},
    {Rule::LouderRoom, u"louder-room"},
    {Rule::RoomSwing, u"room-swing"},
    {Rule::Echo, u"echo"},
    {Rule::Rest, u"rest"},
    {Rule::SecondWay, u"second-way"},
    {Rule::QuietBefore, u"quiet-before"},
    {Rule::StandAbove, u"stand-above"},
    {Rule::LoweredVoice, u"lowered-voice"},
}};

} // namespace

const QList<Rule> &allRules()
{
    static const QList<Rule> rules = [] {
        QList<Rule> out;
        for (const auto &[rule, name] : Names)
            out << rule;
        return out;
    }();
    return rules;
}

QString ruleName(Rule rule)
{
    for (const auto &[r, name] : Names) {
        if (r == rule)
            return QString::fromUtf16(name);
    }
    return QString();
}

std::optional<Rule> ruleNamed(QStringView name)
{
    for (const auto &[rule, n] : Names) {
        if (name.trimmed() == QStringView(n))
            return rule;
    }
    return std::nullopt;
}

bool RuleSwitches::switchOff(const QString &names, QString *unknown)
{
    RuleSwitches changed = *this;
    for (const QString &name : names.split(u',', Qt::SkipEmptyParts)) {
        const std::optional<Rule> rule = ruleNamed(name);
        if (!rule) {
            if (unknown)
                *unknown = name.trimmed();
            return false;
        }
        changed.setOn(*rule, false);
    }
    *this = changed;
    return true;
}

QStringList RuleSwitches::offNames() const
{
    QStringList out;
    for (Rule rule : allRules()) {
        if (!on(rule))
            out << ruleName(rule);
    }
    return out;
}

QString Drop::text() const
{
    return u"%1 dropped by %2: %3"_s.arg(word, ruleName(rule), why);
}

} // namespace speech
