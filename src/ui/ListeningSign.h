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

// The mascot in the corner of every screen shows a child whether the game listens, large
// enough to be read from the sofa: while the speech parts load it looks up with a ring of
// dots going round; while it cannot hear (no microphone, no recogniser) it is pale and its
// headset's microphone is crossed out in red, and nothing moves; while it listens it is
// bright, breathes, and green rings go out from it; it grows and talks along while someone
// speaks, is puzzled with a big "?" when speech was no word of the screen, and swells with a
// grin and stars when a word was understood. It rests in the lower left corner and grows
// along the bottom to the right into the meadow of its area; it lies under every command of
// the screen, so it never takes a click meant for a word.
//
// A click (or a tap) on the face opens a note for the parent: what the game hears, what is
// missing, and what it found wrong with its pictures and words. The note fits the stage and
// scrolls; it stays until the next click. An orange mark on the face says there is
// something to read.
class ListeningSign : public QWidget
{
    Q_OBJECT
public:
    // restingFace: where the face rests, in the sign's own coordinates.
    ListeningSign(QWidget *stage, speech::SpeechService &service, ParentNotes &notes, const QRect &restingFace);
    ~ListeningSign() override;

    enum class Mood { Loading, CannotHear, Awake, Hearing, Puzzled, Happy };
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
    // How long the speech parts may take to load before the sign stops waiting for them.
    static constexpr int LoadingMs = 20000;
    // Pictures a second while something moves; none at all while it cannot hear.
    static constexpr int FramesPerSecond = 25;
    static constexpr int BreathingFramesPerSecond = 4;
    // How far the face grows, at most, from its rest: as far as its area allows, up to this.
    static constexpr qreal LargestScale = 2.2;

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
    const QPixmap &face(const mascot::Look &look, bool pale, qreal deviceScale);
    bool loading() const;

    speech::SpeechService &m_service;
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
    QPointer<QWidget> m_noteBubble;
    QPointer<QLabel> m_noteText;
    QPointF m_dragFrom; // where a drag of the note's text began (y) and the box's scroll then
};
