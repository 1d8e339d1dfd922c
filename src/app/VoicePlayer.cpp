// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "VoicePlayer.h"

#include "speech/audio/VoiceClip.h"

#include <QtEndian>

#include <algorithm>
#include <cmath>

VoicePlayer::VoicePlayer(QObject *parent) : QObject(parent) {}

VoicePlayer::~VoicePlayer()
{
    stopVoice();
}

void VoicePlayer::playVoice(const QList<float> &samples)
{
    QByteArray pcm(samples.size() * qsizetype(sizeof(qint16)), Qt::Uninitialized);
    for (qsizetype i = 0; i < samples.size(); ++i)
        qToLittleEndian(qint16(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767)), pcm.data() + 2 * i);
    m_player.play(pcm, speech::voice::Rate);
}

void VoicePlayer::stopVoice()
{
    m_player.stop();
}
