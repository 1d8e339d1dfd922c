// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "WavFileSource.h"

#include "WavFile.h"

#include <QDateTime>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace speech {

namespace {
constexpr qsizetype PieceSamples = AudioSource::SampleRate / 50; // 20 ms
} // namespace

WavFileSource::WavFileSource(const QString &path, QObject *parent) : AudioSource(parent), m_path(path)
{
    m_timer.setInterval(20);
    connect(&m_timer, &QTimer::timeout, this, &WavFileSource::deliverNext);
}

void WavFileSource::start()
{
    Result<QList<float>> sound = wav::read(m_path);
    if (!sound) {
        Q_EMIT problem(u"无法读取声音文件：%1"_s.arg(sound.problem()));
        Q_EMIT finished();
        return;
    }
    m_samples = std::move(sound).value();
    m_next = 0;
    if (m_samples.isEmpty()) {
        Q_EMIT finished();
        return;
    }
    if (m_paced) {
        m_startedMs = QDateTime::currentMSecsSinceEpoch();
        m_timer.start();
        return;
    }
    while (m_next < m_samples.size())
        deliverNext();
}

void WavFileSource::stop()
{
    m_timer.stop();
    m_samples.clear();
    m_next = 0;
}

void WavFileSource::deliverNext()
{
    // Paced: catch up with the clock, as a microphone's buffer would.
    qsizetype until = m_next + PieceSamples;
    if (m_paced)
        until = (QDateTime::currentMSecsSinceEpoch() - m_startedMs) * SampleRate / 1000;
    until = std::min(until, m_samples.size());
    while (m_next < until) {
        const qsizetype n = std::min(PieceSamples, until - m_next);
        Q_EMIT samplesReady(m_samples.mid(m_next, n));
        m_next += n;
    }
    if (m_next >= m_samples.size() && !m_samples.isEmpty()) {
        m_timer.stop();
        m_samples.clear();
        m_next = 0;
        Q_EMIT finished();
    }
}

} // namespace speech
