// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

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

// Reads a picture whole. A file that cannot be opened says why (missing, not a file, or not
// allowed to be read); a file too large to be an item picture, one that is no picture, and a
// GIF cut short are refused rather than shown half-drawn. So is a picture that would cost
// more to decode than the largest picture: every frame is looked at first.
Picture read(const QString &path);

inline constexpr qint64 MaxBytes = 16 * 1024 * 1024;
inline constexpr int MaxSide = 4096;
inline constexpr qint64 MaxPixels = qint64(MaxSide) * MaxSide; // decoded, every frame of a GIF together

} // namespace scenes::PictureFile
