// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QObject>
#include <QString>

namespace speech {

// Where the recogniser's sound comes from: the microphone in the game, WAV files in tests
// and tools. Delivers 16 kHz mono samples in [-1, 1].
class AudioSource : public QObject
{
    Q_OBJECT
public:
    static constexpr int SampleRate = 16000;

    using QObject::QObject;
    ~AudioSource() override = default;

    virtual void start() = 0;
    virtual void stop() = 0;

Q_SIGNALS:
    void samplesReady(const QList<float> &samples);
    // A finite source (a file) has delivered everything.
    void finished();
    // Parent-readable, once per cause (for example: no microphone found).
    void problem(const QString &message);
    // A live source (a microphone) began or stopped hearing the room.
    void listeningChanged(bool listening);
};

} // namespace speech
