// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/ProgramFolder.h"

#include <QSize>
#include <QString>
#include <QStringList>

// miraduoka --add-pictures 老虎 photo1.jpg photo2.png …: the most common thing a parent does,
// in one command. Up to nine pictures are read as the game reads them, fitted to the slot
// (at four times its size, so they stay sharp on a large screen) and written into a picture
// folder of the parent's own; the entry of the word in the parent's UTF-8 index is written or
// updated (the first time, that index starts as a copy of the program's GBK one); then the
// check runs and says what the child will see.
namespace ownpictures {

inline constexpr QSize SlotSize{109, 120};
inline constexpr int Sharpness = 4;
inline constexpr int MostPictures = 9;

struct Outcome
{
    int status = 0;     // the exit status: 0 added and well, 1 added with problems, 2 nothing added
    QString report;     // what to print, for the parent
    QString folder;     // the picture folder written, under the parent's folder
};

Outcome add(const ProgramFolder &folder, const QString &word, const QStringList &files);

// The index text with the word's entry leading to the folder number: its own entry changed in
// place, or a new one before the first place the word stands, so that it is found first.
QString withEntry(const QString &index, const QString &word, const QString &number);

} // namespace ownpictures
