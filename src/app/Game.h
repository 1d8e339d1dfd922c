#pragma once

#include "ScreenRegistry.h"
#include "Settings.h"
#include "core/NoticeFilter.h"
#include "core/ProgramFolder.h"
#include "speech/SpeechService.h"

#include <QObject>

class MessageSink;
class Shell;
class SoundEffects;

// The game: owns the shared recogniser and the screens, hands every screen what it needs,
// and carries the parent's notices to the log and the screen. Game::run() is the program;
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
    const ProgramFolder &folder() const { return m_folder; }

    enum class Ears { Microphone, Typed };
    // Installs the recogniser: the Mandarin keyword spotter on the microphone, or typed lines
    // on standard input. Without its parts the game says so and is played by mouse.
    void listenWith(Ears ears);

    // Loads and shows the main menu.
    void start();

    // A remark for the parent: in the log every time, on the screen once.
    void tellParent(const QString &note);

Q_SIGNALS:
    // The last screen was unloaded.
    void over();

private:
    Screen *createScreen(const QString &name);

    ProgramFolder m_folder;
    Settings m_settings;
    Outlets m_outlets;
    NoticeFilter m_told;
    // Screens hold contexts on the service: it goes after them.
    speech::SpeechService m_speech;
    ScreenRegistry m_screens;
};
