// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/Result.h"

#include <QByteArray>
#include <QList>
#include <QString>

// WAV files, read and written with libsndfile: recordings for the tools and tests, the
// benchmark's corpus and the game's own sounds.
namespace speech::wav {

// The whole file as 16 kHz mono in [-1, 1]: PCM of 8, 16, 24 or 32 bits or 32/64-bit float,
// any number of channels, a rate from MinSampleRate to MaxSampleRate. Values that are no
// number become silence.
Result<QList<float>> read(const QString &path);
inline constexpr int MinSampleRate = 4000;
inline constexpr int MaxSampleRate = 384000;

// Mono sound at its own rate.
struct Sound
{
    QList<float> samples;
    int rate = 0;
};
// A WAV file held in memory (a sound compiled in), as mono at its own rate: the same kinds of
// WAV as read(). `name` stands for it in what it says.
Result<Sound> readAtItsRate(const QByteArray &bytes, const QString &name);

// Writes mono sound. Float32 keeps every value as it is, NaN included; Pcm16 clips.
enum class Encoding { Pcm16, Float32 };
Result<> write(const QString &path, const QList<float> &samples, int rate = 16000,
               Encoding encoding = Encoding::Pcm16);

} // namespace speech::wav
