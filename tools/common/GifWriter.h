#pragma once

#include <QImage>
#include <QString>

// Qt reads GIF but cannot write it; the generators write theirs through giflib.
// The result is a single-frame GIF89a with a 256-colour palette and no transparent colour.
bool writeGif(const QImage &image, const QString &path, QString *error = nullptr);
