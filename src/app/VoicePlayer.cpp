// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "VoicePlayer.h"

#include "speech/audio/VoiceClip.h"

// Plays the family's recorded words through the sound player at the voice clips' common rate, and
// stops the sound on destruction.
VoicePlayer::VoicePlayer(QObject *parent) : QObject(parent) {}

VoicePlayer::~VoicePlayer()
{
    stopVoice();
}

void VoicePlayer::playVoice(const QList<float> &samples)
{
    m_player.play(samples, speech::voice::Rate);
}

void VoicePlayer::stopVoice()
{
    m_player.stop();
}
