// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/SoundEffects.h"

#include "speech/audio/SoundPlayer.h"
#include "speech/audio/WavFile.h"

// The game's sounds through the desktop's sound output.
class ChimeSounds : public SoundEffects
{
public:
    ChimeSounds();
    void playUnderstood() override;

private:
    speech::SoundPlayer m_player;
    speech::wav::Sound m_understood;
};
