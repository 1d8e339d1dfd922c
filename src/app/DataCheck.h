// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/ProgramFolder.h"

#include <QList>
#include <QString>

// What a parent's edit of the program folder (or of their own folder over it) would do to the
// game, found by reading it as the game does: the command sets of the four speech screens,
// the picture index, and the nine pictures of every entry and of every word of the scenes.
struct DataProblem
{
    QString file; // the file as the game would read it
    int line = 0; // 0 where no line can be named
    QString text;
};
QList<DataProblem> findDataProblems(const ProgramFolder &folder);

// miraduoka --check [FOLDER]: the program folder with the user's folder (or FOLDER) over it.
// Prints every problem as "file:line: what", and returns the exit status: 0 only when all is
// well.
int checkData(const QString &folder);
