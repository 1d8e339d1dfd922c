// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/Result.h"

#include <QPixmap>
#include <QRect>
#include <QString>

// The brush-script face of the scenes' big word (Ma Shan Zheng, merged from its web-font
// subsets at build time into fonts/MaShanZheng-Regular.ttf of the program folder).
namespace brushface {

inline constexpr char FileName[] = "fonts/MaShanZheng-Regular.ttf";

// Registers the face with the application from that file, read as a regular file only; a
// parent-readable failure when it is missing, not a file, too large or damaged (the word is
// then written in the Kai fallback).
Result<> load(const QString &fontFile);
inline constexpr qint64 MaxBytes = 32 * 1024 * 1024;

// The families the big word is drawn with: the brush face, then Kai faces for characters it
// lacks.
QStringList families();

// A highlight picture of a word painted in white on the artwork: the ground as it is, with
// the word over its ink box in red brush letters with a white outline, so that showing the
// picture looks as if the white word turned red.
QPixmap highlight(const QPixmap &ground, const QString &word, const QRect &ink);

} // namespace brushface
