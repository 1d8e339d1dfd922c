// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "ScreenRegistry.h"
#include "Settings.h"
#include "core/ParentNotes.h"
#include "core/PracticeLog.h"
#include "core/ProgramFolder.h"
#include "speech/SpeechService.h"

#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>

class MessageSink;
class Shell;
class SoundEffects;
class VoiceOutput;

namespace speech {
class AudioSource;
}

// The game: owns the shared recogniser and the screens, hands every screen what it needs,
// and keeps the parent's notes, which the listening sign shows. Game::run() is the program;
// tests make a Game of their own with recording parts and recognisers that hear text.
class Game : public QObject
{
    Q_OBJECT
public:
    // Where the game's boxes, links and sounds go.
    struct Outlets
    {
        MessageSink &messages;
        Shell &shell;
        SoundEffects &sounds;
    };
    Game(const ProgramFolder &folder, const Settings &settings, Outlets outlets, QObject *parent = nullptr);
    ~Game() override;

    // The whole program: reads the command line and the settings, and plays until the game
    // is over (or checks the data, or prints its help). Returns the exit status.
    static int run(int argc, char *argv[]);

    speech::SpeechService &speech() { return m_speech; }
    ScreenRegistry &screens() { return m_screens; }
    ParentNotes &notes() { return m_notes; }
    const ProgramFolder &folder() const { return m_folder; }

    enum class Ears { Microphone, Typed };
    // Installs the recogniser: the Mandarin keyword spotter on the microphone, or typed lines
    // on standard input. Without its parts the game says so and is played by mouse.
    void listenWith(Ears ears);

    // Loads and shows the main menu.
    void start();

    // The notes of the parent's own files checked again: what is fixed leaves, what is new
    // comes. Runs whenever a screen opens and shortly after a file of the parent's folder
    // changes; the settings' notes are given once, as the settings are read once.
    void recheckNotes();
    void setSettingsNotes(const QStringList &notes);
    // Past this many problems of the parent's files, the rest are summed up in one note.
    static constexpr int MostCheckNotes = 5;
    // Where the family's recorded words are played; none: they are not played.
    void setVoiceOutput(VoiceOutput *voice) { m_voice = voice; }
    // The microphone the parent's page records with (by default the desktop's, through the
    // same sound server code as the game's ears).
    using Microphone = std::function<std::unique_ptr<speech::AudioSource>()>;
    void setMicrophone(Microphone microphone) { m_microphone = std::move(microphone); }
    // The family's recordings (voices/ of the user's folder) and the practice record.
    QString voicesFolder() const;
    QString practiceFile() const;

    // Opens the parent's page over the screen the parent was on, and goes back to it.
    void openParentPage(const QString &from);
    void closeParentPage();

Q_SIGNALS:
    // The last screen was unloaded.
    void over();

private:
    Screen *createScreen(const QString &name);
    void watchUsersFolder();
    // An item word's pictures were shown on a scene: its practice line, and the family's voice.
    void itemShown(const QString &scene, const QString &word, bool said);
    void playVoiceOf(const QString &word);
    Screen *makeScreen(const QString &name);
    void chime();

    ProgramFolder m_folder;
    Settings m_settings;
    Outlets m_outlets;
    ParentNotes m_notes;
    // Screens hold contexts on the service: it goes after them.
    speech::SpeechService m_speech;
    ScreenRegistry m_screens;
    QFileSystemWatcher m_watcher;
    QTimer m_recheckSoon;
    VoiceOutput *m_voice = nullptr;
    Microphone m_microphone;
    QTimer m_voiceAfterChime;
    QList<float> m_waitingVoice;
    QString m_pageReturnsTo;
};
