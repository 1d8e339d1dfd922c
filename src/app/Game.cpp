#include "Game.h"

#include "Form1.h"
#include "core/SoundEffects.h"
#include "help/HelpForm.h"
#include "scenes/SceneForm.h"
#include "ui/BrushFace.h"

Game::Game(const ProgramFolder &folder, MessageSink &messages, Shell &shell, SoundEffects &sounds, QObject *parent)
    : QObject(parent), m_folder(folder), m_messages(messages), m_shell(shell), m_sounds(sounds),
      m_screens([this](ScreenId id) { return createScreen(id); })
{
    connect(&m_screens, &ScreenRegistry::lastScreenUnloaded, this, &Game::over);
    // One soft sound for every word understood, whichever screen it went to.
    connect(&m_speech, &speech::SpeechService::heard, this, [this] {
        if (m_soundsOn)
            m_sounds.playUnderstood();
    });
    // Without the brush face the big word is written in Kai: no reason to stop the game.
    brushface::load(m_folder.file(QString::fromLatin1(brushface::FileName)));
}

Game::~Game()
{
    // The screens go first, while the service they listen on is still there.
    m_screens.disconnect(this);
    m_screens.unloadAll();
}

void Game::start()
{
    m_screens.show(ScreenId::Form1);
}

Screen *Game::createScreen(ScreenId id)
{
    const ScreenEnvironment environment{m_folder, m_speech, m_messages, m_screens};
    switch (id) {
    case ScreenId::Form1:
        return new Form1(environment);
    case ScreenId::Form2:
        return new SceneForm(scenes::animals(), environment);
    case ScreenId::Form3:
        return new SceneForm(scenes::plants(), environment);
    case ScreenId::form4:
        return new SceneForm(scenes::manMadeObjects(), environment);
    case ScreenId::help:
        return new HelpForm(environment, m_shell);
    }
    return nullptr;
}
