// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/VoiceOutput.h"
#include "speech/audio/SoundPlayer.h"

#include <QObject>

// The family's recorded words through the desktop's sound output.
class VoicePlayer : public QObject, public VoiceOutput
{
    Q_OBJECT
public:
    explicit VoicePlayer(QObject *parent = nullptr);
    ~VoicePlayer() override;

    void playVoice(const QList<float> &samples) override;
    void stopVoice() override;

private:
    speech::SoundPlayer m_player;
};
