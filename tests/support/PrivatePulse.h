// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A PulseAudio server of our own, for the microphone tests and the benchmark: a null sink
// named "feed" is the room, a source remapped from its monitor is the microphone (sound
// programs do not take monitors for microphones), and whatever is played into the sink is
// what the microphone hears.
class PrivatePulse
{
public:
    PrivatePulse();
    ~PrivatePulse();

    // Starts the server with an empty room; false (with a reason) when PulseAudio is not
    // there or does not come up. Clients find it through serverAddress() (PULSE_SERVER).
    bool start(QString *error);
    // Kills the server, as a crash or a log-out would.
    void stop();
    bool isRunning() const { return m_server.state() != QProcess::NotRunning; }
    QString serverAddress() const;

    // A microphone of that rate and channel count, as a USB headset brings one.
    bool plugMicrophone(int rate = 16000, int channels = 1);
    bool unplugMicrophone();
    bool hasMicrophone() const { return !m_microphoneModule.isEmpty(); }

    // Plays a WAV file into the room and returns when it has been played.
    bool play(const QString &wavPath);

private:
    bool pactl(const QStringList &arguments, QString *output = nullptr);

    QTemporaryDir m_dir;
    QProcess m_server;
    QString m_microphoneModule;
};
