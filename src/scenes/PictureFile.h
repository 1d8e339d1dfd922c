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
    QString problem; // in Chinese, with the path: "无法读取图片 PATH（why）"
    QString reason; // the same why, without the path
    bool missing = false; // no file of that name at all
};

// Reads a picture whole. Only GIF, PNG and JPEG are decoded, told apart by their first bytes
// whatever the file's name says: anything else (an SVG, or what a plugin of the machine could
// read) is refused unread. A file that cannot be opened says why (missing, not a file, or not
// allowed to be read); a file too large to be an item picture, one that is no picture, and a
// GIF cut short are refused rather than shown half-drawn. So is a picture that would cost
// more to decode than the largest picture: every frame of a GIF and every scan of a JPEG is
// counted first. The system's own English words go to the log only.
Picture read(const QString &path);

// The same, for a picture that is shown no larger than atMost: a larger one comes back fitted
// into atMost, keeping its proportions. A large JPEG is decoded straight at a fraction of its
// size (a half, a quarter, an eighth) that is still at least that large, which costs a fraction
// of the time and memory. However many threads read, the pictures being decoded at once stay
// within a fixed budget of memory; with read(path), the picture returned is outside it.
Picture read(const QString &path, QSize atMost);

inline constexpr qint64 MaxBytes = 16 * 1024 * 1024;
inline constexpr int MaxSide = 4096;
inline constexpr qint64 MaxPixels = qint64(MaxSide) * MaxSide; // decoded, every frame of a GIF together
// A progressive JPEG is decoded whole once per scan. Cameras and editors write up to about
// ten (a grey one six, one with optimised scans a few more); a file with many more is made
// to be slow: thousands of repeats of a few bytes each cost a minute.
inline constexpr int MaxJpegScans = 40;

} // namespace scenes::PictureFile
