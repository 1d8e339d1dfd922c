#pragma once

#include "Mascot.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

namespace speech {
class SpeechService;
}

// The mascot in the corner of the speech screens shows a child that the game listens:
// asleep while there is no microphone, awake and quietly breathing while it listens, talking
// along while someone speaks, puzzled for a moment when speech was no word of the screens,
// and smiling when a word was understood. Pointing at it (or clicking it) shows the parent
// what is wrong, in a bubble that does not stop the game.
class ListeningSign : public QWidget
{
    Q_OBJECT
public:
    ListeningSign(QWidget *stage, speech::SpeechService &service);

    enum class Mood { Asleep, Awake, Hearing, Puzzled, Happy };
    Mood mood() const;
    // What the bubble says now.
    QString note() const;

    // A level above this is someone speaking.
    static constexpr float SpeakingLevel = 0.25f;
    // How long the puzzled and the happy face last.
    static constexpr int MomentMs = 1200;
    // The breathing and talking pictures a second; none at all while asleep.
    static constexpr int FramesPerSecond = 10;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void setListening(bool listening);
    void setLevel(float level);
    void showMoment(Mood mood);
    void setDeviceNote(const QString &note);
    void updateAnimation();
    void showNote();
    mascot::Look look() const;

    bool m_listening = false;
    float m_level = 0;
    Mood m_moment = Mood::Awake; // Puzzled or Happy while m_momentTimer runs
    QString m_deviceNote;
    QTimer m_momentTimer;
    QTimer m_frames;
    QElapsedTimer m_clock;
};
