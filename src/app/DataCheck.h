#pragma once

#include <QString>

// miraduoka --check [FOLDER]: reads the program folder (or FOLDER) as the game would and
// prints every problem with its file and line. Returns the exit status: 0 only when all is well.
int checkData(const QString &folder);
