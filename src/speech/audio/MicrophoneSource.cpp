// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "MicrophoneSource.h"

#include "PulseClient.h"
#include "Resampler.h"
#include "speech/Samples.h"
#include "speech/SpeechLog.h"

#include <pulse/pulseaudio.h>

#include <QMetaObject>

using namespace Qt::StringLiterals;

namespace speech {

namespace {

QString noMicrophoneMessage()
{
    return u"没有找到麦克风。请接上麦克风，游戏会自动开始听。"_s;
}

QString lostMicrophoneMessage()
{
    return u"麦克风断开了。重新接上后游戏会接着听。"_s;
}

QString cannotOpenMessage()
{
    return u"麦克风打不开（也许别的程序正在用它）。"_s;
}

using PulseLock = pulse::Lock;

} // namespace

MicrophoneSource::MicrophoneSource(QObject *parent) : AudioSource(parent)
{
    m_watch.setInterval(WatchIntervalMs);
    connect(&m_watch, &QTimer::timeout, this, &MicrophoneSource::watch);
}

MicrophoneSource::~MicrophoneSource()
{
    stop();
    if (m_loop) {
        pa_threaded_mainloop_stop(m_loop);
        pa_threaded_mainloop_free(m_loop);
    }
}

void MicrophoneSource::start()
{
    m_wanted = true;
    m_watch.start();
    if (!m_context)
        connectToServer();
    else
        lookForMicrophone();
}

void MicrophoneSource::stop()
{
    m_wanted = false;
    m_watch.stop();
    closeStream();
    closeContext();
}

void MicrophoneSource::watch()
{
    if (!m_wanted || m_stream)
        return;
    if (!m_context)
        connectToServer();
    else
        lookForMicrophone();
}

// ---- the server --------------------------------------------------------------------------

void MicrophoneSource::connectToServer()
{
    if (!m_loop) {
        m_loop = pa_threaded_mainloop_new();
        if (!m_loop || pa_threaded_mainloop_start(m_loop) < 0) {
            report(noMicrophoneMessage());
            return;
        }
    }
    PulseLock lock(m_loop);
    m_context = pulse::connectContext(m_loop, &MicrophoneSource::contextStateChanged, this);
    if (!m_context)
        report(noMicrophoneMessage());
}

void MicrophoneSource::contextStateChanged(pa_context *context, void *self)
{
    auto *source = static_cast<MicrophoneSource *>(self);
    switch (pa_context_get_state(context)) {
    case PA_CONTEXT_READY:
        pa_context_set_subscribe_callback(
            context,
            [](pa_context *c, pa_subscription_event_type_t event, uint32_t index, void *s) {
                sourceEvent(c, int(event), index, s);
            },
            self);
        pa_operation_unref(pa_context_subscribe(
            context, pa_subscription_mask_t(PA_SUBSCRIPTION_MASK_SOURCE | PA_SUBSCRIPTION_MASK_SERVER), nullptr, nullptr));
        QMetaObject::invokeMethod(source, &MicrophoneSource::lookForMicrophone, Qt::QueuedConnection);
        break;
    case PA_CONTEXT_FAILED:
    case PA_CONTEXT_TERMINATED:
        QMetaObject::invokeMethod(source, &MicrophoneSource::serverLost, Qt::QueuedConnection);
        break;
    default:
        break;
    }
}

void MicrophoneSource::sourceEvent(pa_context *, int, quint32, void *self)
{
    // A microphone came, went or became the default: look again if none is heard.
    QMetaObject::invokeMethod(static_cast<MicrophoneSource *>(self), &MicrophoneSource::lookForMicrophone,
                              Qt::QueuedConnection);
}

void MicrophoneSource::serverLost()
{
    const bool wasHeard = m_listening;
    closeStream();
    closeContext();
    if (!m_wanted)
        return;
    // The watch connects again once a server answers.
    if (wasHeard) {
        qCInfo(lcAudio, "the sound server went away, and with it the microphone %s", m_microphone.constData());
        reportLost();
    } else {
        report(noMicrophoneMessage());
    }
}

void MicrophoneSource::closeContext()
{
    m_looking = false;
    if (!m_context)
        return;
    PulseLock lock(m_loop);
    pa_context_set_state_callback(m_context, nullptr, nullptr);
    pa_context_set_subscribe_callback(m_context, nullptr, nullptr);
    pa_context_disconnect(m_context);
    pa_context_unref(m_context);
    m_context = nullptr;
}

// ---- the microphone ----------------------------------------------------------------------

void MicrophoneSource::lookForMicrophone()
{
    if (!m_wanted || m_stream || m_looking || !m_context)
        return;
    PulseLock lock(m_loop);
    if (pa_context_get_state(m_context) != PA_CONTEXT_READY)
        return;
    m_looking = true;
    m_seen.clear();
    m_defaultSource.clear();
    // The server's default source first, then every source it has.
    pa_operation_unref(pa_context_get_server_info(
        m_context,
        [](pa_context *context, const pa_server_info *info, void *self) {
            auto *source = static_cast<MicrophoneSource *>(self);
            source->m_defaultSource = info && info->default_source_name ? QByteArray(info->default_source_name)
                                                                        : QByteArray();
            pa_operation_unref(pa_context_get_source_info_list(
                context,
                [](pa_context *, const pa_source_info *info, int last, void *self) {
                    auto *source = static_cast<MicrophoneSource *>(self);
                    if (info) {
                        source->m_seen.append({QByteArray(info->name),
                                               QByteArray(info->description ? info->description : info->name),
                                               info->monitor_of_sink != PA_INVALID_INDEX, info->sample_spec.rate,
                                               info->sample_spec.channels});
                    }
                    if (last) {
                        QMetaObject::invokeMethod(
                            source, [source, seen = source->m_seen, defaultName = source->m_defaultSource] {
                                source->chooseMicrophone(seen, defaultName);
                            },
                            Qt::QueuedConnection);
                    }
                },
                self));
        },
        this));
}

void MicrophoneSource::chooseMicrophone(const QList<Candidate> &sources, const QByteArray &defaultName)
{
    m_looking = false;
    // The server may have gone while it was listing.
    if (!m_wanted || m_stream || !m_context)
        return;
    const Candidate *choice = nullptr;
    for (const Candidate &c : sources) {
        if (c.monitor)
            continue;
        if (!choice || c.name == defaultName)
            choice = &c;
    }
    if (!choice) {
        report(noMicrophoneMessage());
        return;
    }
    openStream(*choice);
}

void MicrophoneSource::openStream(const Candidate &microphone)
{
    PulseLock lock(m_loop);
    // The microphone's own rate and channels, as floats; this side mixes and resamples.
    pa_sample_spec spec;
    spec.format = PA_SAMPLE_FLOAT32LE;
    spec.rate = std::clamp<quint32>(microphone.rate, 8000, 192000);
    spec.channels = std::clamp<quint8>(microphone.channels, 1, PA_CHANNELS_MAX);
    pa_channel_map map;
    pa_channel_map_init_extend(&map, spec.channels, PA_CHANNEL_MAP_DEFAULT);
    m_stream = pa_stream_new(m_context, "听孩子说话", &spec, &map);
    if (!m_stream) {
        report(cannotOpenMessage());
        return;
    }
    m_channels = spec.channels;
    m_microphone = '"' + microphone.description + "\" (" + microphone.name + ')';
    auto resampler = Resampler::create(int(spec.rate), SampleRate);
    if (!resampler) {
        pa_stream_unref(m_stream);
        m_stream = nullptr;
        report(cannotOpenMessage());
        return;
    }
    m_resampler = std::move(resampler).value();
    pa_stream_set_state_callback(
        m_stream,
        [](pa_stream *stream, void *self) {
            auto *source = static_cast<MicrophoneSource *>(self);
            switch (pa_stream_get_state(stream)) {
            case PA_STREAM_READY:
                QMetaObject::invokeMethod(source, &MicrophoneSource::streamReady, Qt::QueuedConnection);
                break;
            case PA_STREAM_FAILED:
            case PA_STREAM_TERMINATED:
                QMetaObject::invokeMethod(source, &MicrophoneSource::streamLost, Qt::QueuedConnection);
                break;
            default:
                break;
            }
        },
        this);
    pa_stream_set_read_callback(
        m_stream,
        [](pa_stream *stream, size_t, void *self) {
            auto *source = static_cast<MicrophoneSource *>(self);
            const void *data = nullptr;
            size_t bytes = 0;
            while (pa_stream_readable_size(stream) > 0 && pa_stream_peek(stream, &data, &bytes) == 0 && bytes > 0) {
                // A hole (data lost by the server) is skipped: it has no sound to hear.
                if (data)
                    source->deliver(static_cast<const float *>(data), bytes / sizeof(float));
                pa_stream_drop(stream);
            }
        },
        this);
    pa_buffer_attr attributes;
    attributes.maxlength = uint32_t(-1);
    attributes.tlength = attributes.prebuf = attributes.minreq = uint32_t(-1);
    attributes.fragsize = uint32_t(pa_usec_to_bytes(pa_usec_t(FragmentMs) * 1000, &spec));
    // Not moved to another source when this one goes: that would be a loudspeaker's monitor
    // at best. It is reported, and the next microphone is looked for.
    const auto flags = pa_stream_flags_t(PA_STREAM_ADJUST_LATENCY | PA_STREAM_DONT_MOVE);
    if (pa_stream_connect_record(m_stream, microphone.name.constData(), &attributes, flags) < 0) {
        pa_stream_set_state_callback(m_stream, nullptr, nullptr);
        pa_stream_set_read_callback(m_stream, nullptr, nullptr);
        pa_stream_unref(m_stream);
        m_stream = nullptr;
        m_resampler.reset();
        report(cannotOpenMessage());
    }
}

void MicrophoneSource::deliver(const float *frames, size_t count)
{
    const qsizetype frameCount = qsizetype(count) / m_channels;
    if (frameCount == 0 || !m_resampler)
        return;
    QList<float> mono(frameCount);
    for (qsizetype i = 0; i < frameCount; ++i) {
        double sum = 0;
        for (int c = 0; c < m_channels; ++c)
            sum += double(frames[i * m_channels + c]);
        mono[i] = saneSample(sum / m_channels);
    }
    const QList<float> out = m_resampler->process(mono);
    if (!out.isEmpty())
        Q_EMIT samplesReady(out);
}

void MicrophoneSource::streamReady()
{
    if (!m_stream)
        return;
    // Problems are new again once a microphone works.
    m_notices.forget();
    if (m_heardBefore)
        qCInfo(lcAudio, "a microphone is back: hearing again from %s", m_microphone.constData());
    else
        qCInfo(lcAudio, "hearing from the microphone %s", m_microphone.constData());
    m_heardBefore = true;
    setListening(true);
}

void MicrophoneSource::streamLost()
{
    if (!m_stream || !m_context)
        return;
    {
        // When the server itself is going, serverLost() says so.
        PulseLock lock(m_loop);
        if (pa_context_get_state(m_context) != PA_CONTEXT_READY)
            return;
    }
    const bool wasHeard = m_listening;
    closeStream();
    if (!m_wanted)
        return;
    if (wasHeard) {
        qCInfo(lcAudio, "the microphone %s went away", m_microphone.constData());
        reportLost();
    } else {
        report(cannotOpenMessage());
    }
    // Another microphone may be there.
    lookForMicrophone();
}

void MicrophoneSource::closeStream()
{
    if (m_stream) {
        PulseLock lock(m_loop);
        pa_stream_set_state_callback(m_stream, nullptr, nullptr);
        pa_stream_set_read_callback(m_stream, nullptr, nullptr);
        pa_stream_disconnect(m_stream);
        pa_stream_unref(m_stream);
        m_stream = nullptr;
        m_resampler.reset();
    }
    setListening(false);
}

void MicrophoneSource::setListening(bool listening)
{
    if (m_listening.exchange(listening) != listening)
        Q_EMIT listeningChanged(listening);
}

void MicrophoneSource::reportLost()
{
    report(lostMicrophoneMessage());
    // That says it all: no second remark while it stays away or cannot be opened again.
    m_notices.markSaid(noMicrophoneMessage());
    m_notices.markSaid(cannotOpenMessage());
}

void MicrophoneSource::report(const QString &message)
{
    if (m_notices.firstTime(message))
        Q_EMIT problem(message);
}

} // namespace speech
