// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The whole way from a word said in the room to the screen that answers it: a private
// PulseAudio whose "microphone" hears what is played into it, the real microphone source,
// keyword spotter, speech service and game, and a clock at every hand-over.

#include "Corpus.h"

#include "speech/kws/KeywordSpotterEngine.h"

#include <QList>
#include <QString>

class PrivatePulse;
struct pa_simple;

namespace bench {

// One word said into the room and where its time went, in milliseconds from the moment its
// last sound was played.
struct LiveTiming
{
    QString said;
    QString heard;       // empty when nothing came
    double device = 0;   // until the sample reached the spotter's thread
    double decoder = 0;  // until the spotter decided
    double delivery = 0; // until the GUI thread had it
    double screen = 0;   // until the screen had painted its answer
    double total() const { return device + decoder + delivery + screen; }
};

// A word of the script and the voice it is said in.
struct LiveWord
{
    QString word;
    Clip clip;
};

// Plays the script into the room, one word after another over the room's own tone, to a
// game started on its main menu. The script walks the menus: a scene's name, some of its
// items, then 返回.
QList<LiveTiming> runLiveRoom(PrivatePulse &pulse, const speech::KeywordSpotterConfig &config,
                              const QString &programDir, const QList<LiveWord> &script,
                              const QList<float> &roomTone);

// Plays sound into the room with a small buffer; for each clip, the steady-clock time in
// nanoseconds at which its sample `mark` was played (-1 on failure).
class RoomSpeaker
{
public:
    explicit RoomSpeaker(const QString &server);
    ~RoomSpeaker();
    bool isOpen() const { return m_stream != nullptr; }
    qint64 play(const QList<float> &samples, qsizetype mark);

private:
    pa_simple *m_stream = nullptr;
};

} // namespace bench
