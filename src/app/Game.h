// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "ScreenRegistry.h"
#include "Settings.h"
#include "core/ParentNotes.h"
#include "core/ProgramFolder.h"
#include "speech/SpeechService.h"

#include <QObject>

class MessageSink;
class Shell;
class SoundEffects;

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

Q_SIGNALS:
    // The last screen was unloaded.
    void over();

private:
    Screen *createScreen(const QString &name);
    Screen *makeScreen(const QString &name);
    void chime();

    ProgramFolder m_folder;
    Settings m_settings;
    Outlets m_outlets;
    ParentNotes m_notes;
    // Screens hold contexts on the service: it goes after them.
    speech::SpeechService m_speech;
    ScreenRegistry m_screens;
};
