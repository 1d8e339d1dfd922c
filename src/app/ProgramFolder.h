#pragma once

#include <QString>

// The folder of the executable, where the installation data lies (command sets, the picture
// index and pictures, the speech model). Tests point it at a fixture folder.
QString programFolder();
void setProgramFolder(const QString &folder);
// programFolder() + "/" + relative
QString programFile(const QString &relative);
