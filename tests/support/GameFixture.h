// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The world a screen test needs, built afresh for each test: a program folder in a
// temporary directory, recorded message boxes, the real browser hand-off (tests catch it
// with a URL handler), and a game whose only recogniser hears typed text.

#include "DataFixture.h"
#include "app/Game.h"
#include "core/SoundEffects.h"
#include "help/Shell.h"
#include "ui/ImageControl.h"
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
    explicit GameFixture(const QStringList &recognisers = {u"TextEngine 中文 (Mandarin)"_s}, Settings given = {})
        : settings(given)
    {
        folder.addDefaultCommandSets();
        game = std::make_unique<Game>(folder.folder(), settings, Game::Outlets{boxes, shell, sounds});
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
    T *get(const QString &name)
    {
        return qobject_cast<T *>(screens().find(name));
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
    // A click on a picture of a screen, as the mouse gives it.
    void click(const QString &screen, const QString &picture)
    {
        Screen *s = get(screen);
        QVERIFY2(s, qPrintable(screen + u" is not loaded"_s));
        QWidget *target = s->image(picture);
        QVERIFY2(target, qPrintable(picture + u" is not on "_s + screen));
        QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(target->width() / 2, target->height() / 2));
    }
    // The screens on view.
    QStringList visible()
    {
        QStringList out;
        for (const QString &name : screens().loaded()) {
            if (screens().find(name)->isVisible())
                out << name;
        }
        return out;
    }
    // Lets unloaded screens go.
    static void flush() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    ProgramFolderFixture folder;
    Settings settings;
    RecordingMessages boxes;
    DesktopShell shell;
    RecordingSounds sounds;
    std::unique_ptr<Game> game;

private:
    speech::TextEngine *m_engine = nullptr;
};
