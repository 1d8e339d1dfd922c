// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Sound for the speech tests and the benchmark: WAV files, synthetic Mandarin, and the rule
// that a missing speech part fails a test unless a packager opted out.

#include "speech/audio/WavFile.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace testkit {

using WavFormat = speech::wav::Encoding;
// Writes mono sound (see wav::write); a file that cannot be written ends the test.
void writeWav(const QString &path, const QList<float> &samples, int rate = 16000,
              WavFormat format = WavFormat::Pcm16);

QList<float> silence(double seconds);

// Mandarin from tone-numbered pinyin ("lao3 hu3") with espeak-ng, as 16 kHz mono. Extra
// arguments choose a voice variant, speed or pitch. Empty when espeak-ng fails.
QList<float> synthesize(const QString &pinyin, const QStringList &espeakArguments = {});

// Whether a program is on the PATH.
bool hasProgram(const QString &name);

} // namespace testkit

// Fails the test when a speech part is missing: the game must hear.
#define REQUIRE_SPEECH_PART(present, what)                                                        \
    do {                                                                                          \
        if (!(present))                                                                           \
            QFAIL(what);                                                                          \
    } while (false)

// Starts that PrivatePulse, or fails the test: without it no microphone can be simulated.
#define REQUIRE_PRIVATE_PULSE(pulse)                                                              \
    do {                                                                                          \
        REQUIRE_SPEECH_PART(testkit::hasProgram(QStringLiteral("pulseaudio"))                     \
                                && testkit::hasProgram(QStringLiteral("pactl"))                   \
                                && testkit::hasProgram(QStringLiteral("paplay")),                 \
                            "PulseAudio is not installed: no microphone can be simulated");       \
        QString pulseError;                                                                       \
        REQUIRE_SPEECH_PART((pulse).start(&pulseError),                                           \
                            "PulseAudio cannot start here, so no microphone can be simulated");   \
    } while (false)
