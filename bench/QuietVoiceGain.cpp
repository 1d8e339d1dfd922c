// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "QuietVoiceGain.h"

#include "speech/Loudness.h"

#include <algorithm>
#include <cmath>

namespace speech {

namespace {
float fromDb(float db) { return std::pow(10.0f, db / 20.0f); }
} // namespace

QuietVoiceGain::QuietVoiceGain(float maxGainDb, float targetDbfs, float releaseDbPerSecond, int sampleRate)
    : m_maxGain(maxGainDb > 0 ? fromDb(maxGainDb) : 1.0f), m_target(fromDb(targetDbfs)),
      m_releasePerSample(-std::max(releaseDbPerSecond, 0.0f) / 20.0f * std::log(10.0f) / float(sampleRate)),
      m_frame(std::max(sampleRate / 100, 1))
{
}

void QuietVoiceGain::apply(float *samples, qsizetype count)
{
    if (!isOn())
        return;
    for (qsizetype at = 0; at < count; at += m_frame) {
        const qsizetype n = std::min(m_frame, count - at);
        const float rms = float(std::sqrt(loudness::power(samples + at, n)));
        m_level = std::max(rms, m_level * std::exp(m_releasePerSample * float(n)));
        m_gain = std::clamp(m_target / std::max(m_level, 1e-9f), 1.0f, m_maxGain);
        if (m_gain > 1.0f) {
            for (qsizetype i = 0; i < n; ++i)
                samples[at + i] = std::clamp(samples[at + i] * m_gain, -1.0f, 1.0f);
        }
    }
}

} // namespace speech
