// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "QuietVoiceGain.h"

#include "speech/Loudness.h"

#include <QHash>
#include <QMutex>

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

namespace {

// The library's entry points are plain functions: the gains live here, one per stream.
struct Shaping
{
    QMutex mutex;
    const SherpaOnnxApi *real = nullptr;
    SherpaOnnxApi shaped;
    QuietGainSettings settings;
    QHash<const SherpaOnnxOnlineStream *, std::shared_ptr<QuietVoiceGain>> gains;
    std::vector<float> buffer;
};

Shaping &shaping()
{
    static auto *s = new Shaping;
    return *s;
}

void acceptShaped(const SherpaOnnxOnlineStream *stream, int32_t rate, const float *samples, int32_t count)
{
    Shaping &s = shaping();
    QMutexLocker lock(&s.mutex);
    std::shared_ptr<QuietVoiceGain> &gain = s.gains[stream];
    if (!gain)
        gain = std::make_shared<QuietVoiceGain>(s.settings.maxDb, s.settings.targetDbfs, s.settings.releaseDbPerS, rate);
    s.buffer.assign(samples, samples + count);
    gain->apply(s.buffer.data(), count);
    s.real->acceptWaveform(stream, rate, s.buffer.data(), count);
}

void destroyShaped(const SherpaOnnxOnlineStream *stream)
{
    Shaping &s = shaping();
    QMutexLocker lock(&s.mutex);
    s.gains.remove(stream);
    s.real->destroyOnlineStream(stream);
}

} // namespace

std::shared_ptr<SpotterModel> QuietGainSettings::shaped(const std::shared_ptr<SpotterModel> &model) const
{
    if (maxDb <= 0)
        return model;
    Shaping &s = shaping();
    QMutexLocker lock(&s.mutex);
    s.real = &model->api();
    s.shaped = model->api();
    s.shaped.acceptWaveform = &acceptShaped;
    s.shaped.destroyOnlineStream = &destroyShaped;
    s.settings = *this;
    return SpotterModel::through(model, s.shaped);
}

} // namespace speech
