// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace speech::pinyin {

// One Mandarin syllable split the way the keyword model spells it: an initial (possibly
// empty, y and w count as initials) and a final. The final is written without tone, with ü
// where it is heard after l and n; after j, q, x and y it is written u, as in the model's
// tokens ("j ú", "y uè", "l ǜ", "n üè").
struct Syllable
{
    QString initial;
    QString final;
    int tone = 0; // 1..4; 0 is the neutral tone

    // "lǎo", as pinyin is printed.
    QString marked() const;
    // "lao3", with v for ü and 5 for the neutral tone, as the speech synthesiser reads it.
    QString numbered() const;
    // The model's tokens: {"l", "ǎo"}, or {"ér"} without an initial.
    QStringList tokens() const;
    // Toneless spelling with v for ü ("lv", "lve", "ju"), as phrase dictionaries write it.
    QString base() const;

    friend bool operator==(const Syllable &, const Syllable &) = default;
};

// A syllable in any usual spelling: tone marks ("lǚ"), tone digits ("lv3", "lu:3", "lü3"),
// or none (neutral). Null when it is not pinyin.
std::optional<Syllable> parseSyllable(QStringView text);

// A written pronunciation: syllables separated by spaces, hyphens or apostrophes, each with
// tone marks or a tone digit; a digit may also stand alone after its syllable ("lao 3 hu 3")
// and digits separate syllables ("lao3hu3"). Null when any part is not pinyin.
std::optional<QList<Syllable>> parsePronunciation(QStringView text);

// Canonical toneless spelling of a dictionary reading ("lue" -> "lve", "lü" -> "lv").
QString canonicalBase(QStringView reading);

// Syllables joined for printing ("cháng jǐng lù") or for the synthesiser ("chang2 jing3 lu4").
QString joinMarked(const QList<Syllable> &syllables);
QString joinNumbered(const QList<Syllable> &syllables);

} // namespace speech::pinyin
