// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>

struct pa_context;
struct pa_stream;
struct pa_threaded_mainloop;

namespace speech {

// The game's sounds on the desktop's loudspeakers, through the sound server's client library,
// as the microphone is heard (libpulse; PipeWire speaks it too): mono at the sound's own
// rate. Without a server nothing is heard and the game goes on; the next sound looks for
// one again.
class SoundPlayer
{
public:
    SoundPlayer();
    ~SoundPlayer();
    SoundPlayer(const SoundPlayer &) = delete;
    SoundPlayer &operator=(const SoundPlayer &) = delete;

    // Plays at once, in place of whatever this player was playing; volume from 0 to 1. A sound
    // given before the server has answered plays when it does.
    void play(const QList<float> &samples, int rate, double volume = 1.0);
    void stop();

private:
    // The server's buffer for a sound, from its being given to its being heard.
    static constexpr int LatencyMs = 40;

    // With the client library's lock held.
    void connectToServer();
    void startStream();
    void dropStream();
    static void contextStateChanged(pa_context *context, void *self);
    static void streamStateChanged(pa_stream *stream, void *self);
    static void streamWants(pa_stream *stream, size_t bytes, void *self);

    pa_threaded_mainloop *m_loop = nullptr;
    pa_context *m_context = nullptr;
    pa_stream *m_stream = nullptr;
    // The sound playing, or waiting for the server (while there is no stream).
    QList<float> m_sound;
    qsizetype m_written = 0; // samples of it, to the server
    int m_rate = 0;
    double m_volume = 1;
};

} // namespace speech
