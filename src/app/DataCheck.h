// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/ProgramFolder.h"

#include <QList>
#include <QSet>
#include <QString>

// What a parent's edit of the program folder (or of their own folder over it) would do to the
// game, found by reading it as the game does: the command sets of the four speech screens and
// the readings the spotter would take from them, the speech model, the brush font, the picture index line by
// line, and the nine pictures of every entry through the game's own picture reader. Every
// part is linear in the size of what it reads.
struct DataProblem
{
    QString file; // where the parent fixes it: a file, or the picture folder of an entry
    int line = 0; // 0 where no line can be named
    QString text; // plain Chinese for a parent
    QString key;  // names the problem for a note that goes when it is fixed
};

namespace datacheck {

// The folders the game is given, as a parent named them; empty when they can be checked,
// else why not (a FOLDER that is not there, not a folder, or cannot be read).
QString whyNotCheckable(const QString &folder);

// How much of the index to look at: all of it for --check; for the game's own notes, what
// lies in the parent's folder, with the pictures only looked for, not decoded (the scenes
// decode them when they show them), except for the entries named in decoded.
struct IndexScope
{
    bool allEntries = true;  // else only the entries the words of the scenes lead to
    bool parentsOnly = false;
    bool decode = true;
    QSet<QString> decoded;   // entries (folder numbers) whose pictures are decoded and named in any case
};

// The picture index and every entry's pictures.
QList<DataProblem> checkIndex(const ProgramFolder &folder, const IndexScope &scope = {});
// The user's command sets that replace none of the program's, and so are never used.
QList<DataProblem> checkUnusedCommandSets(const ProgramFolder &folder);
// The command sets of the four speech screens: each is there, can be read, holds its
// screen's words, and every reading written in it can be said with the speech model.
QList<DataProblem> checkCommandSets(const ProgramFolder &folder);
// The keyword spotter's model and library, loaded as the game loads them.
QList<DataProblem> checkSpeechModel(const ProgramFolder &folder);
// The brush font of the big word, read as the game reads it.
QList<DataProblem> checkFont(const ProgramFolder &folder);

// The numbers of a picture set as a parent reads them: "3–9", "2、5、7–8".
QString numberRanges(const QList<int> &numbers);

} // namespace datacheck

// Every part above, in that order.
QList<DataProblem> findDataProblems(const ProgramFolder &folder);

// The text of one problem as --check prints it: "file:line: what".
QString problemLine(const DataProblem &problem);

// miraduoka --check [FOLDER]: the program folder with the user's folder (or FOLDER) over it.
// Prints every problem as "file:line: what", and returns the exit status: 0 when all is well,
// 1 with problems, 2 when FOLDER cannot be checked.
int checkData(const QString &folder);
