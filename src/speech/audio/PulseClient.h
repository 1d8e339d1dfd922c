// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <pulse/context.h>
#include <pulse/thread-mainloop.h>

// The game as a client of the desktop's sound server (libpulse), for the microphone and the
// loudspeakers alike.
namespace speech::pulse {

// Holds the client library's lock for a scope, on any thread but the library's own.
class Lock
{
public:
    explicit Lock(pa_threaded_mainloop *loop) : m_loop(loop) { pa_threaded_mainloop_lock(m_loop); }
    ~Lock() { pa_threaded_mainloop_unlock(m_loop); }
    Lock(const Lock &) = delete;
    Lock &operator=(const Lock &) = delete;

private:
    pa_threaded_mainloop *m_loop;
};

// A context named as the game, connecting to the server the desktop runs (never one of its
// own), that reports its states to stateChanged; null when it cannot even try. With the lock
// held.
pa_context *connectContext(pa_threaded_mainloop *loop, pa_context_notify_cb_t stateChanged, void *userdata);

} // namespace speech::pulse
