// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Recorder.h"

#include "speech/Loudness.h"
#include "speech/SpeechLog.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace speech {

namespace {
constexpr qsizetype FrameSamples = AudioSource::SampleRate / 50; // 20 ms
// A frame this far above the quietest one heard is voice (a raised voice in a quiet room is
// 30 dB above it, a word said at arm's length still 15).
constexpr double VoiceAboveFloorDb = 15;
constexpr double QuietestVoiceDbfs = -50;
QString noMicrophone()
{
    return u"没有找到麦克风，录不了音。请接上麦克风，在桌面的声音设置里选好它，再录一次。"_s;
}

} // namespace

Recorder::Recorder(std::unique_ptr<AudioSource> source, QObject *parent) : QObject(parent), m_source(std::move(source))
{
    m_countIn.setSingleShot(true);
    m_noSound.setSingleShot(true);
    m_noSound.setInterval(NoSoundMs);
    connect(&m_countIn, &QTimer::timeout, this, [this] {
        m_state = State::Taking;
        Q_EMIT speakNow();
    });
    connect(&m_noSound, &QTimer::timeout, this, [this] {
        if (m_heardAnything)
            return;
        if (!m_sourceProblem.isEmpty())
            qCInfo(lcAudio, "nothing to record: %s", qUtf8Printable(m_sourceProblem));
        fail(noMicrophone());
    });
    if (m_source) {
        connect(m_source.get(), &AudioSource::samplesReady, this, &Recorder::onSamples);
        connect(m_source.get(), &AudioSource::problem, this, [this](const QString &message) { m_sourceProblem = message; });
        connect(m_source.get(), &AudioSource::finished, this, [this] {
            if (m_state == State::Taking)
                finish();
        });
    }
}

Recorder::~Recorder()
{
    closeSource();
}

void Recorder::start(int countInMs)
{
    if (!m_source) {
        fail(noMicrophone());
        return;
    }
    m_take.clear();
    m_pending.clear();
    m_heardAnything = m_voiceSeen = false;
    m_floorDb = 0;
    m_peakDb = -120;
    m_quietSamples = 0;
    m_state = countInMs > 0 ? State::CountIn : State::Taking;
    m_noSound.start();
    m_source->start();
    if (countInMs > 0)
        m_countIn.start(countInMs);
    else
        Q_EMIT speakNow();
}

void Recorder::stop()
{
    if (m_state != State::Idle)
        finish();
}

void Recorder::cancel()
{
    m_state = State::Idle;
    closeSource();
}

void Recorder::closeSource()
{
    m_countIn.stop();
    m_noSound.stop();
    if (m_source)
        m_source->stop();
}

void Recorder::onSamples(const QList<float> &samples)
{
    if (samples.isEmpty() || m_state == State::Idle)
        return;
    m_heardAnything = true;
    if (m_state != State::Taking)
        return;
    m_take += samples;
    m_pending += samples;
    float loudest = 0;
    while (m_pending.size() >= FrameSamples) {
        const double db = loudness::dbfs(loudness::power(m_pending.constData(), FrameSamples));
        m_pending.remove(0, FrameSamples);
        m_floorDb = std::min(m_floorDb, db);
        m_peakDb = std::max(m_peakDb, db);
        const bool voice = db > QuietestVoiceDbfs && db > m_floorDb + VoiceAboveFloorDb;
        if (voice) {
            m_voiceSeen = true;
            m_quietSamples = 0;
        } else if (m_voiceSeen) {
            m_quietSamples += FrameSamples;
        }
        loudest = std::max(loudest, float(std::clamp((db + 60) / 50, 0.0, 1.0)));
    }
    Q_EMIT level(loudest);
    const qsizetype pause = qsizetype(PauseAfterVoiceMs) * AudioSource::SampleRate / 1000;
    const qsizetype most = qsizetype(MaxTakeMs) * AudioSource::SampleRate / 1000;
    if ((m_voiceSeen && m_quietSamples >= pause) || m_take.size() >= most)
        finish();
}

void Recorder::finish()
{
    m_state = State::Idle;
    closeSource();
    qCDebug(lcAudio, "recorded %lld ms, loudest %.1f dBFS", qlonglong(m_take.size() * 1000 / AudioSource::SampleRate), m_peakDb);
    Q_EMIT finished(m_take);
}

void Recorder::fail(const QString &reason)
{
    m_state = State::Idle;
    closeSource();
    Q_EMIT failed(reason);
}

} // namespace speech
