// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringView>

namespace scenes {

// The item index pictext.ini: GBK (or UTF-8) text in which an entry "[N." leads from the words after
// it to the picture folder 999/N.
namespace PictureIndex {

// What reading the index gave: its text, and a parent-readable problem when something was
// wrong (the text is then empty, or what could be decoded).
struct Text
{
    QString text;
    QString problem;
};

// Reads the whole file and decodes it from UTF-8 where it is valid UTF-8, else from GBK. A
// file larger than any index is refused unread.
Text read(const QString &path);
inline constexpr qint64 MaxBytes = 1024 * 1024;

struct Lookup
{
    bool found = false;
    double folder = 0;
    QString problem; // why nothing was found, for the parent
};

// The first occurrence of the word, the last "[" at or before it, the first "." at or after
// that "["; the number text between them read as by the value-of-text conversion.
Lookup find(const QString &picText, const QString &word);

// The value-of-text conversion: blanks, tabs and line feeds are ignored anywhere; "&H" and
// "&O" prefixes; reading stops at the first character that cannot continue the number; a
// text that does not begin with a number gives 0.
double valueOfText(QStringView text);

// The folder name of a number: plain decimal, no leading zeros, no fraction.
QString folderName(double number);

} // namespace PictureIndex
} // namespace scenes
