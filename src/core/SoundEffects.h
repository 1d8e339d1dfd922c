// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The game's little sounds: the game plays them, tests record them.
class SoundEffects
{
public:
    virtual ~SoundEffects() = default;
    // A word was understood.
    virtual void playUnderstood() = 0;
    // How long that sound lasts (tools/soundgen makes it).
    static constexpr int UnderstoodMs = 560;
};
