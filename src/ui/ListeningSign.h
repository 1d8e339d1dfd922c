// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Mascot.h"

#include <QElapsedTimer>
#include <QHash>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QWidget>

class ParentNotes;
class QLabel;

namespace speech {
class SpeechService;
}

// The mascot in the corner of the speech screens shows a child that the game listens:
// asleep while there is no microphone, awake and breathing while it listens, growing and
// talking along while someone speaks, puzzled with a big "?" when speech was no word of the
// screens, and swelling with a grin and stars when a word was understood. It rests over the
// artwork's logo and grows up and to the right into the free meadow of its area, which the
// designs keep clear of every command.
//
// A click (or a tap) on the face opens a note for the parent: what the game hears, what is
// missing, and what it found wrong with its pictures and words. The note stays until the
// next click. An orange mark on the face says there is something to read.
class ListeningSign : public QWidget
{
    Q_OBJECT
public:
    // restingFace: where the face rests, in the sign's own coordinates (the logo under it).
    ListeningSign(QWidget *stage, speech::SpeechService &service, ParentNotes &notes, const QRect &restingFace);
    ~ListeningSign() override;

    enum class Mood { Asleep, Awake, Hearing, Puzzled, Happy };
    Mood mood() const;
    // What the note says now.
    QString note() const;
    bool isNoteOpen() const;
    // The face as it is drawn now, in the sign's coordinates.
    QRectF faceBox() const;

    // A level above this is someone speaking.
    static constexpr float SpeakingLevel = 0.25f;
    // How long the puzzled and the happy face last.
    static constexpr int MomentMs = 2000;
    // Pictures a second while something moves; none at all while asleep.
    static constexpr int FramesPerSecond = 25;
    static constexpr int BreathingFramesPerSecond = 8;
    // How far the face grows, at most, from its rest: as far as its area allows, up to this.
    static constexpr qreal LargestScale = 2.6;

    // Held down this long, the face opens the parent's page instead of the note.
    static constexpr int HoldMs = 2000;

Q_SIGNALS:
    // The face was held down for HoldMs.
    void held();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setListening(bool listening);
    void setLevel(float level);
    void showMoment(Mood mood);
    void setDeviceNote(const QString &note);
    void nextFrame();
    void updateAnimation();
    void openNote();
    void closeNote();
    qreal targetScale() const;
    qreal largestScale() const;
    mascot::Look look() const;
    const QPixmap &face(const mascot::Look &look);

    ParentNotes &m_notes;
    const QRect m_rest;
    bool m_listening = false;
    float m_level = 0;
    Mood m_moment = Mood::Awake; // Puzzled or Happy while m_momentTimer runs
    QString m_deviceNote;
    QTimer m_momentTimer;
    QTimer m_frames;
    QTimer m_hold;
    QElapsedTimer m_clock;
    qint64 m_momentStartedMs = 0;
    qreal m_scale = 1;
    QRect m_painted; // what the last picture covered
    QHash<int, QPixmap> m_faces; // by look, at the largest size
    QPointer<QLabel> m_noteBubble;
};
