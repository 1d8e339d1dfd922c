// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "speech/kws/KeywordDecoder.h"

#include <QtGlobal>

#include <memory>

namespace speech {

// Raises a quiet voice for the keyword spotter, as a parent would turn a microphone up for a
// child across the room. Measured here and not in the game: 24 dB heard 150 rather than 96 of
// 320 words said 24 dB further away, with no wrong word more; but a television 24 dB down, as
// from the next room, then opened screens 1.7 times an hour on the main menu and 3.4-5.1 on
// the scenes (0 and 0-1.7 without); 12 dB still let it in 3.4 times an hour on two scenes.
// Letting the voice detector hear the louder sound too did not keep it out. The gain follows the loudest sound heard lately: it is 1 while that
// reaches the target level, and grows as that falls below it, up to a limit. The level
// follows a louder sound at once and lets go of it slowly, so a normal voice is never turned
// up between its words and the soft start of a word is not swollen.
class QuietVoiceGain
{
public:
    // maxGainDb <= 0 leaves the sound as it is.
    QuietVoiceGain(float maxGainDb, float targetDbfs, float releaseDbPerSecond, int sampleRate);

    bool isOn() const { return m_maxGain > 1.0f; }
    void apply(float *samples, qsizetype count);
    // The gain given to the last sound.
    float gain() const { return m_gain; }

private:
    float m_maxGain;
    float m_target;
    float m_releasePerSample; // log of the level's fall per sample
    qsizetype m_frame;
    float m_level = 0.0f; // the loudest 10 ms lately, RMS
    float m_gain = 1.0f;
};

// How the benchmark turns the gain on (maxDb 0: off).
struct QuietGainSettings
{
    float maxDb = 0.0f;
    float targetDbfs = -16.0f;
    float releaseDbPerS = 1.0f;

    // The model as the decoders reach it: with the gain on, every stream made from it gets a
    // gain of its own on the sound it is given, so only the spotter hears the raised voice
    // (the voice detector hears the room as it is). The game's decoder knows nothing of it.
    std::shared_ptr<SpotterModel> shaped(const std::shared_ptr<SpotterModel> &model) const;
};
} // namespace speech
