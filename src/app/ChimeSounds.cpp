// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ChimeSounds.h"

#include "AppLog.h"

#include <QFile>
#include <QtEndian>

using namespace Qt::StringLiterals;

namespace {

// The sound soundgen made, compiled in: a WAV of 16-bit mono samples. Its samples and rate;
// none for a file of any other kind.
std::pair<QByteArray, int> pcm16Mono(const QByteArray &file)
{
    if (file.size() < 12 || !file.startsWith("RIFF") || file.mid(8, 4) != "WAVE")
        return {};
    int rate = 0;
    for (qsizetype at = 12; at + 8 <= file.size();) {
        const QByteArray id = file.mid(at, 4);
        const qsizetype size = qFromLittleEndian<quint32>(file.constData() + at + 4);
        const qsizetype body = at + 8;
        if (size > file.size() - body)
            return {};
        if (id == "fmt " && size >= 16) {
            const char *f = file.constData() + body;
            const bool pcm16 = qFromLittleEndian<quint16>(f) == 1 && qFromLittleEndian<quint16>(f + 2) == 1
                && qFromLittleEndian<quint16>(f + 14) == 16;
            if (!pcm16)
                return {};
            rate = int(qFromLittleEndian<quint32>(f + 4));
        } else if (id == "data" && rate > 0) {
            return {file.mid(body, size), rate};
        }
        at = body + size + (size & 1);
    }
    return {};
}

} // namespace

ChimeSounds::ChimeSounds()
{
    QFile file(u":/sounds/understood.wav"_s);
    if (file.open(QIODevice::ReadOnly))
        std::tie(m_understood, m_understoodRate) = pcm16Mono(file.readAll());
    if (m_understood.isEmpty())
        qCWarning(lcGame, "the sound of a word understood is missing or not 16-bit mono");
}

void ChimeSounds::playUnderstood()
{
    m_player.play(m_understood, m_understoodRate, 0.6);
}
