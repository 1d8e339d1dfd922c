// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/NoticeFilter.h"
#include "speech/AudioSource.h"

#include <QByteArray>
#include <QList>
#include <QTimer>

#include <atomic>
#include <memory>

struct pa_context;
struct pa_stream;
struct pa_threaded_mainloop;

namespace speech {

class Resampler;

// The desktop's microphone, through the sound server's own client library (libpulse; PipeWire
// speaks it too), delivered as 16 kHz mono. A missing or vanished microphone, or a sound
// server that goes away, is reported once and never stops the game: the source keeps
// looking, and starts listening by itself when a server and a microphone are there again,
// whatever comes back first. Monitors of loudspeakers are never taken for microphones.
class MicrophoneSource : public AudioSource
{
    Q_OBJECT
public:
    explicit MicrophoneSource(QObject *parent = nullptr);
    ~MicrophoneSource() override;

    void start() override;
    void stop() override;

    bool isListening() const { return m_listening; }

    // How often to look again while no microphone is heard (the server also says when
    // sources come and go, when it is there to say it).
    static constexpr int WatchIntervalMs = 1000;
    // The server hands sound over in pieces this long: short, for a quick answer.
    static constexpr int FragmentMs = 20;

private:
    // A source the server offers, as seen from its own thread.
    struct Candidate
    {
        QByteArray name;
        QByteArray description; // as the desktop's sound settings show it
        bool monitor = false;
        quint32 rate = 0;
        quint8 channels = 0;
    };

    // On this object's thread.
    void watch();
    void connectToServer();
    void lookForMicrophone();
    void chooseMicrophone(const QList<Candidate> &sources, const QByteArray &defaultName);
    void openStream(const Candidate &microphone);
    void streamReady();
    void streamLost();
    void serverLost();
    void closeStream();
    void closeContext();
    void setListening(bool listening);
    void report(const QString &message);
    void reportLost();

    // On the sound server client's thread, with its lock held.
    static void contextStateChanged(pa_context *context, void *self);
    static void sourceEvent(pa_context *context, int event, quint32 index, void *self);
    void deliver(const float *frames, size_t count);

    pa_threaded_mainloop *m_loop = nullptr;
    pa_context *m_context = nullptr;
    pa_stream *m_stream = nullptr;
    int m_channels = 1;
    std::unique_ptr<Resampler> m_resampler;
    QList<Candidate> m_seen;     // filled while the server lists its sources
    QByteArray m_defaultSource;
    bool m_looking = false;      // a listing of sources is under way
    bool m_wanted = false;
    std::atomic<bool> m_listening = false;
    QByteArray m_microphone;     // its description and name, for the log
    bool m_heardBefore = false;
    QTimer m_watch{this}; // a child, so that it moves along to the source's thread
    NoticeFilter m_notices;
};

} // namespace speech
