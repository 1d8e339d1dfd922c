#pragma once

#include <QString>

// The brush-script face of the scenes' big word (Ma Shan Zheng, merged from its web-font
// subsets at build time into fonts/MaShanZheng-Regular.ttf of the program folder).
namespace brushface {

inline constexpr char FileName[] = "fonts/MaShanZheng-Regular.ttf";

// Registers the face with the application from that file; false when the file is missing
// or damaged (the word is then written in the Kai fallback).
bool load(const QString &fontFile);

// The families the big word is drawn with: the brush face, then Kai faces for characters it
// lacks.
QStringList families();

} // namespace brushface
