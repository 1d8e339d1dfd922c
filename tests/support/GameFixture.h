#pragma once

// The world a screen test needs, built afresh for each test: a program folder in a
// temporary directory, recorded message boxes, the real browser hand-off (tests catch it
// with a URL handler), and a game whose only recogniser hears typed text.

#include "DataFixture.h"
#include "app/Game.h"
#include "core/SoundEffects.h"
#include "help/Shell.h"
#include "speech/TextEngine.h"

#include <QCoreApplication>
#include <QTest>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

// The game's sounds, counted instead of played.
class RecordingSounds : public SoundEffects
{
public:
    void playUnderstood() override { ++understood; }
    int understood = 0;
};

class GameFixture
{
public:
    // The recognisers to install, by description (none: a machine without speech).
    explicit GameFixture(const QStringList &recognisers = {u"TextEngine 中文 (Mandarin)"_s})
    {
        folder.addDefaultCommandSets();
        game = std::make_unique<Game>(folder.folder(), boxes, shell, sounds);
        game->screens().setFullScreen(false);
        for (const QString &d : recognisers) {
            game->speech().installRecognizer(d, [this] {
                auto e = std::make_unique<speech::TextEngine>();
                m_engine = e.get();
                return e;
            });
        }
    }
    ~GameFixture()
    {
        game.reset();
        flush();
    }

    ScreenRegistry &screens() { return game->screens(); }
    template<typename T = Screen>
    T *get(ScreenId id)
    {
        return qobject_cast<T *>(screens().find(id));
    }
    speech::TextEngine *engine()
    {
        game->speech().engine();
        return m_engine;
    }
    // The child says a phrase: heard exactly if it is live, as a false recognition if not.
    void say(const QString &text)
    {
        if (engine())
            engine()->say(text);
    }
    // Lets unloaded screens go.
    static void flush() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    ProgramFolderFixture folder;
    RecordingMessages boxes;
    DesktopShell shell;
    RecordingSounds sounds;
    std::unique_ptr<Game> game;

private:
    speech::TextEngine *m_engine = nullptr;
};
