// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ChimeSounds.h"

#include "AppLog.h"
#include "speech/audio/WavFile.h"

#include <QFile>

using namespace Qt::StringLiterals;

ChimeSounds::ChimeSounds()
{
    QFile file(u":/sounds/understood.wav"_s);
    const Result<speech::wav::Sound> sound = file.open(QIODevice::ReadOnly)
        ? speech::wav::readAtItsRate(file.readAll(), file.fileName())
        : Result<speech::wav::Sound>::failure(file.fileName() + u": "_s + file.errorString());
    if (sound)
        m_understood = *sound;
    else
        qCWarning(lcGame, "the sound of a word understood cannot be played: %s", qUtf8Printable(sound.problem()));
}

void ChimeSounds::playUnderstood()
{
    m_player.play(m_understood.samples, m_understood.rate, 0.6);
}
