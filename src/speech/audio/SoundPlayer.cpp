// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "SoundPlayer.h"

#include "PulseClient.h"
#include "speech/SpeechLog.h"

#include <pulse/pulseaudio.h>

#include <algorithm>

namespace speech {

SoundPlayer::SoundPlayer()
{
    m_loop = pa_threaded_mainloop_new();
    if (m_loop && pa_threaded_mainloop_start(m_loop) < 0) {
        pa_threaded_mainloop_free(m_loop);
        m_loop = nullptr;
    }
    if (!m_loop) {
        qCWarning(lcAudio, "no sound can be played: the sound server's client could not start");
        return;
    }
    // Connected at once, so that the first chime is not late.
    pulse::Lock lock(m_loop);
    connectToServer();
}

SoundPlayer::~SoundPlayer()
{
    if (!m_loop)
        return;
    {
        pulse::Lock lock(m_loop);
        dropStream();
        if (m_context) {
            pa_context_set_state_callback(m_context, nullptr, nullptr);
            pa_context_disconnect(m_context);
            pa_context_unref(m_context);
            m_context = nullptr;
        }
    }
    pa_threaded_mainloop_stop(m_loop);
    pa_threaded_mainloop_free(m_loop);
}

void SoundPlayer::play(const QList<float> &samples, int rate, double volume)
{
    if (!m_loop || samples.isEmpty() || rate <= 0 || rate > int(PA_RATE_MAX))
        return;
    pulse::Lock lock(m_loop);
    dropStream();
    m_sound = samples;
    m_rate = rate;
    m_volume = std::clamp(volume, 0.0, 1.0);
    const pa_context_state_t state = m_context ? pa_context_get_state(m_context) : PA_CONTEXT_FAILED;
    if (state == PA_CONTEXT_READY)
        startStream();
    else if (!PA_CONTEXT_IS_GOOD(state))
        connectToServer(); // the sound plays once it answers
}

void SoundPlayer::stop()
{
    if (!m_loop)
        return;
    pulse::Lock lock(m_loop);
    dropStream();
}

void SoundPlayer::connectToServer()
{
    if (m_context) {
        pa_context_set_state_callback(m_context, nullptr, nullptr);
        pa_context_unref(m_context);
    }
    m_context = pulse::connectContext(m_loop, &SoundPlayer::contextStateChanged, this);
}

void SoundPlayer::contextStateChanged(pa_context *context, void *self)
{
    auto *player = static_cast<SoundPlayer *>(self);
    switch (pa_context_get_state(context)) {
    case PA_CONTEXT_READY:
        if (!player->m_sound.isEmpty() && !player->m_stream)
            player->startStream();
        break;
    case PA_CONTEXT_FAILED:
    case PA_CONTEXT_TERMINATED:
        // The stream went with the server; the next sound connects again.
        player->dropStream();
        break;
    default:
        break;
    }
}

void SoundPlayer::startStream()
{
    const pa_sample_spec spec{PA_SAMPLE_FLOAT32NE, uint32_t(m_rate), 1};
    m_stream = pa_stream_new(m_context, "米拉多卡", &spec, nullptr);
    if (!m_stream) {
        m_sound.clear();
        return;
    }
    pa_stream_set_state_callback(m_stream, &SoundPlayer::streamStateChanged, this);
    // The sound is handed over as the server asks for it, and drained after its end, so that
    // a chime shorter than the server's buffer is played out too.
    m_written = 0;
    pa_stream_set_write_callback(m_stream, &SoundPlayer::streamWants, this);
    pa_cvolume volume;
    pa_cvolume_set(&volume, 1, pa_sw_volume_from_linear(m_volume));
    // A chime must come with the word it answers: a short latency, where the server's default
    // is made for music.
    pa_buffer_attr buffer;
    buffer.maxlength = uint32_t(-1);
    buffer.tlength = uint32_t(pa_usec_to_bytes(LatencyMs * PA_USEC_PER_MSEC, &spec));
    buffer.prebuf = uint32_t(-1);
    buffer.minreq = uint32_t(-1);
    buffer.fragsize = uint32_t(-1);
    if (pa_stream_connect_playback(m_stream, nullptr, &buffer, PA_STREAM_ADJUST_LATENCY, &volume, nullptr) < 0)
        dropStream();
}

void SoundPlayer::streamStateChanged(pa_stream *stream, void *self)
{
    auto *player = static_cast<SoundPlayer *>(self);
    if (stream != player->m_stream)
        return;
    if (pa_stream_get_state(stream) == PA_STREAM_FAILED) {
        qCInfo(lcAudio, "a sound could not be played: %s", pa_strerror(pa_context_errno(pa_stream_get_context(stream))));
        player->dropStream();
    }
}

void SoundPlayer::streamWants(pa_stream *stream, size_t bytes, void *self)
{
    auto *player = static_cast<SoundPlayer *>(self);
    const qsizetype left = player->m_sound.size() - player->m_written;
    if (stream != player->m_stream || left <= 0)
        return;
    const qsizetype n = std::min(left, qsizetype(bytes / sizeof(float)));
    pa_stream_write(stream, player->m_sound.constData() + player->m_written, size_t(n) * sizeof(float), nullptr, 0,
                    PA_SEEK_RELATIVE);
    player->m_written += n;
    if (player->m_written == player->m_sound.size()) {
        if (pa_operation *drain = pa_stream_drain(stream, nullptr, nullptr))
            pa_operation_unref(drain);
    }
}

void SoundPlayer::dropStream()
{
    m_sound.clear();
    if (!m_stream)
        return;
    pa_stream_set_state_callback(m_stream, nullptr, nullptr);
    pa_stream_set_write_callback(m_stream, nullptr, nullptr);
    pa_stream_disconnect(m_stream);
    pa_stream_unref(m_stream);
    m_stream = nullptr;
}

} // namespace speech
