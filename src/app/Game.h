#pragma once

#include "ScreenRegistry.h"
#include "core/ProgramFolder.h"
#include "speech/SpeechService.h"

#include <QObject>

class MessageSink;
class Shell;
class SoundEffects;

// The game: owns the shared recogniser and the screens, and hands every screen what it
// needs. The program (or a test) installs the recognisers, starts the game on its main
// menu, and stops when it is over.
class Game : public QObject
{
    Q_OBJECT
public:
    Game(const ProgramFolder &folder, MessageSink &messages, Shell &shell, SoundEffects &sounds,
         QObject *parent = nullptr);
    ~Game() override;

    speech::SpeechService &speech() { return m_speech; }
    ScreenRegistry &screens() { return m_screens; }
    const ProgramFolder &folder() const { return m_folder; }

    // Loads and shows the main menu.
    void start();

    // A parent may switch the little sounds off.
    void setSoundsOn(bool on) { m_soundsOn = on; }

Q_SIGNALS:
    // The last screen was unloaded.
    void over();

private:
    Screen *createScreen(ScreenId id);

    ProgramFolder m_folder;
    MessageSink &m_messages;
    Shell &m_shell;
    SoundEffects &m_sounds;
    bool m_soundsOn = true;
    // Screens hold contexts on the service: it goes after them.
    speech::SpeechService m_speech;
    ScreenRegistry m_screens;
};
