#pragma once

#include <QImage>
#include <QString>

namespace scenes::PictureFile {

// One item picture as read from the program folder, or a parent-readable problem.
struct Picture
{
    QImage image;
    QString problem;
};

// Reads a picture whole. A file that cannot be opened says why (missing, or not allowed to
// be read); a file too large to be an item picture, one that is no picture, and a GIF cut
// short are refused rather than shown half-drawn.
Picture read(const QString &path);

inline constexpr qint64 MaxBytes = 16 * 1024 * 1024;
inline constexpr int MaxSide = 4096;

} // namespace scenes::PictureFile
