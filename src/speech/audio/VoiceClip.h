// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/Result.h"

#include <QList>
#include <QString>
#include <QStringList>

// The family's own recordings of the item words (~/.local/share/miraduoka/voices/老虎.wav, or
// .flac or .ogg), and what makes one fit to play: the silence around the word cut away, one
// loudness for every word, and never more than MaxMs. Sound is 16 kHz mono in [-1, 1].
namespace speech::voice {

inline constexpr int Rate = 16000;
// The longest a word plays.
inline constexpr int MaxMs = 3000;
// Whatever a file holds past this is not read: a word is a second or two.
inline constexpr int MaxReadMs = 20000;
// A file larger than this is no recording of one word.
inline constexpr qint64 MaxFileBytes = 20 * 1024 * 1024;
// Rates and channel counts of ordinary recorders and telephones.
inline constexpr int MinFileRate = 8000;
inline constexpr int MaxFileRate = 192000;
inline constexpr int MaxChannels = 2;
// The loudness every word is brought to: the mean power of its voiced part, dB below full
// scale, with the peaks kept under PeakLimit.
inline constexpr double TargetDbfs = -20.0;
inline constexpr float PeakLimit = 0.89f;

// A recording as it will be played, with what was cut or changed in words a parent reads.
struct Clip
{
    QList<float> samples;
    QStringList notes;
    int durationMs() const { return int(qint64(samples.size()) * 1000 / Rate); }
};

// The endings looked for, in this order.
QStringList fileEndings();
// The recording of the word in that folder, the first ending that is there; empty when none.
QString find(const QString &folder, const QString &word);
// The file a new recording of the word is saved as.
QString fileFor(const QString &folder, const QString &word);

// Reads and prepares a recording. Refused, with the reason, when it is not sound, is larger
// than MaxFileBytes, has an odd rate or more than MaxChannels, or holds no voice at all; a
// very long one is read to MaxReadMs and cut, with a note.
Result<Clip> load(const QString &path);

// The steps of prepare(), each on its own for the tests and the recorder.
// Cuts the quiet before and after the voice (keeping a short breath of it); empty when there
// is no voice at all.
QList<float> trimSilence(const QList<float> &samples);
// The mean power of the voiced part, in dBFS (-120 for silence).
double voicedDbfs(const QList<float> &samples);
// Brings the voiced part to TargetDbfs, or less where the peaks would pass PeakLimit.
QList<float> normalise(const QList<float> &samples);
// Cuts at MaxMs with a short fade, so that the cut makes no click.
QList<float> cut(const QList<float> &samples, int maxMs = MaxMs);
// trimSilence, normalise and cut, with notes of what was done that a parent should know.
Clip prepare(const QList<float> &samples);

// Writes a prepared clip as 16-bit WAV (by way of a temporary file, so that a good older
// recording is never half overwritten).
Result<> save(const QString &path, const QList<float> &samples);

} // namespace speech::voice
