// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "speech/AudioSource.h"

#include <QList>
#include <QObject>
#include <QTimer>

#include <memory>

namespace speech {

// Records one word from a sound source (the microphone, through the same sound server code
// as the game's ears): after a short count-in it keeps what it hears until the voice has
// been followed by a pause, or at most MaxTakeMs, and hands over the take as it was heard.
// A source that gives no sound at all is a missing microphone.
class Recorder : public QObject
{
    Q_OBJECT
public:
    explicit Recorder(std::unique_ptr<AudioSource> source, QObject *parent = nullptr);
    ~Recorder() override;

    // Opens the source now and keeps its sound from countInMs on.
    void start(int countInMs);
    // Ends the take early (the parent pressed stop): what was kept is handed over.
    void stop();
    // Ends without a take.
    void cancel();
    bool isRecording() const { return m_state != State::Idle; }

    static constexpr int MaxTakeMs = 5000;
    // The voice is over after this long below its level.
    static constexpr int PauseAfterVoiceMs = 900;
    // No sound at all for this long after start: there is no microphone.
    static constexpr int NoSoundMs = 2500;

Q_SIGNALS:
    // The count-in is over: the parent speaks now.
    void speakNow();
    // How loud it is, 0 to 1, while the take runs.
    void level(float level);
    // The take, 16 kHz mono, as heard.
    void finished(const QList<float> &take);
    // Nothing could be recorded; a parent-readable reason.
    void failed(const QString &reason);

private:
    enum class State { Idle, CountIn, Taking };
    void onSamples(const QList<float> &samples);
    void finish();
    void fail(const QString &reason);
    void closeSource();

    std::unique_ptr<AudioSource> m_source;
    State m_state = State::Idle;
    QList<float> m_take;
    QList<float> m_pending; // a frame's worth not yet measured
    bool m_heardAnything = false;
    bool m_voiceSeen = false;
    double m_floorDb = 0;
    double m_peakDb = -120;
    qsizetype m_quietSamples = 0;
    QString m_sourceProblem;
    QTimer m_countIn;
    QTimer m_noSound;
};

} // namespace speech
