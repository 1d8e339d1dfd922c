#pragma once

#include "ScreenRegistry.h"
#include "core/ProgramFolder.h"
#include "speech/SpeechService.h"

#include <QObject>

class MessageSink;
class Shell;

// The game: owns the shared recogniser and the screens, and hands every screen what it
// needs. The program (or a test) installs the recognisers, starts the game on its main
// menu, and stops when it is over.
class Game : public QObject
{
    Q_OBJECT
public:
    Game(const ProgramFolder &folder, MessageSink &messages, Shell &shell, QObject *parent = nullptr);
    ~Game() override;

    speech::SpeechService &speech() { return m_speech; }
    ScreenRegistry &screens() { return m_screens; }
    const ProgramFolder &folder() const { return m_folder; }

    // Loads and shows the main menu.
    void start();

Q_SIGNALS:
    // The last screen was unloaded.
    void over();

private:
    Screen *createScreen(ScreenId id);

    ProgramFolder m_folder;
    MessageSink &m_messages;
    Shell &m_shell;
    // Screens hold contexts on the service: it goes after them.
    speech::SpeechService m_speech;
    ScreenRegistry m_screens;
};
