// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "speech/AudioSource.h"

#include <QList>
#include <QString>
#include <QTimer>


namespace speech {

// Sound from a WAV file (see wav::read), for tests and tools, delivered as a microphone
// delivers it.
class WavFileSource : public AudioSource
{
    Q_OBJECT
public:
    explicit WavFileSource(const QString &path, QObject *parent = nullptr);

    // At once by default (tests and tools want results quickly); paced, it comes in 20 ms
    // pieces as fast as a microphone would give them.
    void setPaced(bool paced) { m_paced = paced; }

    // Reads the file, then delivers it and says finished(). A file that cannot be read
    // gives problem() and finished().
    void start() override;
    void stop() override;

private:
    void deliverNext();

    QString m_path;
    bool m_paced = false;
    QList<float> m_samples;
    qsizetype m_next = 0;
    QTimer m_timer{this}; // a child, so that it moves along to the source's thread
    qint64 m_startedMs = 0;
};

} // namespace speech
