// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Makes the game's little sounds at build time (our own, so no licence of others applies):
//   soundgen OUTPUT_DIR
// understood.wav: a soft rising "ding-ding" for a word the game understood.

#include "speech/audio/WavFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QList>

#include <cmath>
#include <cstdio>
#include <numbers>

namespace {

constexpr int Rate = 44100;

// A bell-like note: a quick, soft attack and a gentle fall, with a little of its octave.
void addNote(QList<float> &out, double startSeconds, double hz, double seconds, double loudness)
{
    const qsizetype start = qsizetype(startSeconds * Rate);
    const qsizetype length = qsizetype(seconds * Rate);
    if (out.size() < start + length)
        out.resize(start + length, 0.0f);
    for (qsizetype i = 0; i < length; ++i) {
        const double t = double(i) / Rate;
        const double attack = std::min(1.0, t / 0.006);
        const double fall = std::exp(-t * 7.0);
        const double tail = std::min(1.0, double(length - i) / (0.02 * Rate)); // no click at the end
        const double wave = std::sin(2 * std::numbers::pi * hz * t) + 0.18 * std::sin(4 * std::numbers::pi * hz * t);
        out[start + i] += float(loudness * attack * fall * tail * wave);
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (app.arguments().size() != 2) {
        std::fputs("usage: soundgen OUTPUT_DIR\n", stderr);
        return 2;
    }
    const QDir out(app.arguments().at(1));
    if (!QDir().mkpath(out.path()))
        return 1;
    // G5 then C6, softly: about a third of full scale at the loudest.
    QList<float> understood;
    addNote(understood, 0.0, 783.99, 0.35, 0.22);
    addNote(understood, 0.11, 1046.5, 0.45, 0.22);
    const Result<> written = speech::wav::write(out.filePath(QStringLiteral("understood.wav")), understood, Rate);
    if (!written) {
        std::fprintf(stderr, "soundgen: %s\n", qPrintable(written.problem()));
        return 1;
    }
    return 0;
}
