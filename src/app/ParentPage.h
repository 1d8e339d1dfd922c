// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/PracticeLog.h"
#include "speech/AudioSource.h"
#include "speech/audio/VoiceClip.h"
#include "ui/Screen.h"

#include <QHash>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>

class QAbstractButton;
class QButtonGroup;
class QLabel;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class VoiceOutput;

namespace speech {
class Recorder;
}

// The grown-up's page, which a child does not open by chance (the listening sign held for two
// seconds, or Ctrl+P): what the game has to tell the parent, what the child practised in the
// last seven days, and the family's own recordings of the item words. Used with the mouse
// alone; 返回 or Esc goes back to the game. While it is open no screen listens for commands,
// so a word said while recording is only recorded.
class ParentPage : public Screen
{
    Q_OBJECT
public:
    using MicrophoneFactory = std::function<std::unique_ptr<speech::AudioSource>()>;
    struct Parts
    {
        QString practiceFile;
        bool practiceOn = true;
        QString voicesFolder;
        VoiceOutput *voice = nullptr;
        MicrophoneFactory microphone;
    };

    ParentPage(const ScreenEnvironment &environment, Parts parts, QWidget *parent = nullptr);
    ~ParentPage() override;

    void Form_Load() override;
    void Form_Unload() override;

    enum class Part { Notes, Week, Voices };
    void showPart(Part part);
    Part part() const;

    // The word whose recording the page works on, picked on the recordings part.
    void pickWord(const QString &word);
    QString pickedWord() const { return m_word; }
    bool isRecording() const;
    // What the page says under the recordings: recording, kept, no microphone...
    QString status() const;
    // What the notes part and the week part say, as text.
    QString notesText() const;
    QString weekText() const;
    const PracticeWeek &week() const { return m_week; }

    // The scene's word on the main menu (动物 for the animals scene): how the page and the
    // practice record name it.
    static QString sceneWord(const QString &sceneName);

    // How the count-in goes: three beats, then the parent speaks.
    static constexpr int CountInBeatMs = 600;
    static constexpr int CountInBeats = 3;

Q_SIGNALS:
    // 返回 or Esc.
    void returnRequested();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QWidget *makeNotesPart();
    QWidget *makeWeekPart();
    QWidget *makeVoicesPart();
    void refreshNotes();
    void refreshWeek();
    void refreshWords();
    void refreshButtons();
    void setStatus(const QString &text, bool trouble = false);
    void record();
    void tookWord(const QList<float> &take);
    void keep();
    void playExisting();
    void deleteRecording();
    void clearPractice();
    QString recordingOf(const QString &word) const;

    Parts m_parts;
    PracticeWeek m_week;
    PracticeLog::Reading m_reading;
    QString m_word;
    speech::voice::Clip m_take; // the take heard back, until kept or done again
    std::unique_ptr<speech::Recorder> m_recorder;
    QTimer m_countIn;
    int m_beatsLeft = 0;
    bool m_clearAsked = false;

    QStackedWidget *m_stack = nullptr;
    QButtonGroup *m_tabs = nullptr;
    QLabel *m_notes = nullptr;
    QWidget *m_chart = nullptr;
    QLabel *m_weekSummary = nullptr;
    QList<QLabel *> m_sceneWeeks;
    QPushButton *m_clear = nullptr;
    QButtonGroup *m_wordButtons = nullptr;
    QHash<QString, QPushButton *> m_wordButton;
    QLabel *m_bigWord = nullptr;
    QLabel *m_status = nullptr;
    QProgressBar *m_level = nullptr;
    QPushButton *m_record = nullptr;
    QPushButton *m_play = nullptr;
    QPushButton *m_delete = nullptr;
    QPushButton *m_keep = nullptr;
    QPushButton *m_again = nullptr;
};
