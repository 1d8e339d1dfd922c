// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ChimeSounds.h"

#include <QUrl>

using namespace Qt::StringLiterals;

ChimeSounds::ChimeSounds()
{
    m_understood.setSource(QUrl(u"qrc:/sounds/understood.wav"_s));
    m_understood.setVolume(0.6f);
}

void ChimeSounds::playUnderstood()
{
    m_understood.play();
}
