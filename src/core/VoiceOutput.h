// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>

// Where the family's recorded words are played: the loudspeakers in the game, a list in the
// tests. Sound is 16 kHz mono in [-1, 1].
class VoiceOutput
{
public:
    virtual ~VoiceOutput() = default;
    // Plays at once, in place of whatever it was playing.
    virtual void playVoice(const QList<float> &samples) = 0;
    virtual void stopVoice() = 0;
};
