#pragma once

#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>

// The program's icon: the mascot (ui/Mascot.h) at the given size.
QImage iconImage(int size);

// Writes a Windows icon holding every image (32-bit entries with alpha).
bool writeIco(const QList<QImage> &images, const QString &path, QString *error);

// The desktop icon for an icon theme folder (hicolor): <root>/<N>x<N>/apps/<name>.png for each
// size and <root>/scalable/apps/<name>.svg, the same drawing recorded as vector paths.
bool writeThemeIcons(const QString &root, const QString &name, const QList<int> &sizes, QString *error);
