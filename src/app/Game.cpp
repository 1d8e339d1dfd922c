// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Game.h"

#include "AppLog.h"
#include "ChimeSounds.h"
#include "CommandLine.h"
#include "DataCheck.h"
#include "Form1.h"
#include "ModalMessages.h"
#include "TypedWords.h"
#include "core/SoundEffects.h"
#include "help/HelpForm.h"
#include "help/Shell.h"
#include "scenes/SceneForm.h"
#include "speech/TextEngine.h"
#include "speech/kws/DefaultRecognizers.h"
#include "ui/BrushFace.h"

#include <QApplication>
#include <QFileInfo>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

QStringList screenNames()
{
    QStringList names{u"Form1"_s};
    for (const scenes::Scene &scene : scenes::all())
        names << scene.design.name;
    names << u"help"_s;
    return names;
}

} // namespace

Game::Game(const ProgramFolder &folder, const Settings &settings, Outlets outlets, QObject *parent)
    : QObject(parent), m_folder(folder), m_settings(settings), m_outlets(outlets),
      m_screens(screenNames(), [this](const QString &name) { return createScreen(name); })
{
    connect(&m_screens, &ScreenRegistry::lastScreenUnloaded, this, &Game::over);
    // One soft sound for every word understood, whichever screen it went to.
    connect(&m_speech, &speech::SpeechService::heard, this, &Game::chime);
    // Remarks about the words go to the parent; those about the microphone only to the log,
    // as the listening sign shows them where a parent points at it.
    connect(&m_speech, &speech::SpeechService::notice, &m_notes, &ParentNotes::add);
    connect(&m_speech, &speech::SpeechService::deviceNotice, this, [](const QString &note) {
        qCInfo(lcGame, "%s", qUtf8Printable(note));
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

int Game::run(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const CommandLine line = CommandLine::parse(QFileInfo(QString::fromLocal8Bit(argv[0])).fileName(), arguments);
    if (line.task == CommandLine::Task::Print) {
        std::fputs(line.text.toLocal8Bit().constData(), line.toErrorStream ? stderr : stdout);
        return line.exitCode;
    }
    if (line.task == CommandLine::Task::Check) {
        QCoreApplication app(argc, argv);
        return checkData(line.checkFolder);
    }

    QApplication app(argc, argv);
    app.setApplicationDisplayName(applicationTitle());
    // Wayland desktops match the window to its menu entry and icon by this name.
    QGuiApplication::setDesktopFileName(u"io.github.miraduoka.Miraduoka"_s);
    // Screens hide and show one another; the game ends when the last one is unloaded.
    app.setQuitOnLastWindowClosed(false);

    QStringList notes;
    Settings settings = Settings::fromFile(Settings::defaultFile(), &notes);
    for (const QString &note : std::as_const(notes))
        qCWarning(lcGame, "%s", qUtf8Printable(note));
    if (line.sounds)
        settings.sounds = *line.sounds;

    ModalMessages messages;
    DesktopShell shell;
    ChimeSounds sounds;
    Game game(ProgramFolder::ofExecutable(), settings, {messages, shell, sounds});
    QObject::connect(&game, &Game::over, &app, &QApplication::quit, Qt::QueuedConnection);
    game.listenWith(line.typed ? Ears::Typed : Ears::Microphone);
    game.start();
    return app.exec();
}

void Game::listenWith(Ears ears)
{
    if (ears == Ears::Typed) {
        m_speech.installRecognizer(u"键盘输入 中文 (typed Mandarin)"_s, [this] {
            auto engine = std::make_unique<speech::TextEngine>();
            new TypedWords(*engine, engine.get());
            // Typed words are always heard: the sign is awake.
            QMetaObject::invokeMethod(engine.get(), [e = engine.get()] { e->setListening(true); }, Qt::QueuedConnection);
            return engine;
        });
        return;
    }
    // The Mandarin keyword spotter with the microphone; without it the game is played by mouse.
    const Result<> installed = speech::installDefaultRecognizers(m_speech, m_folder.path());
    if (!installed)
        m_notes.add(installed.problem());
}

void Game::start()
{
    m_screens.show(u"Form1"_s);
}

void Game::chime()
{
    if (!m_settings.sounds)
        return;
    // A laptop's speaker is next to its microphone: the game must not hear its own chime.
    m_speech.ignoreOwnSound(SoundEffects::UnderstoodMs);
    m_outlets.sounds.playUnderstood();
}

Screen *Game::createScreen(const QString &name)
{
    // A click or a tap on a word chimes as the word said does.
    Screen *screen = makeScreen(name);
    if (screen)
        connect(screen, &Screen::commandClicked, this, &Game::chime);
    return screen;
}

Screen *Game::makeScreen(const QString &name)
{
    const ScreenEnvironment environment{m_folder, m_speech, m_outlets.messages, m_notes, m_screens};
    if (name == u"Form1")
        return new Form1(environment);
    if (name == u"help")
        return new HelpForm(environment, m_outlets.shell);
    for (const scenes::Scene &scene : scenes::all()) {
        if (scene.design.name == name)
            return new SceneForm(scene, environment);
    }
    return nullptr;
}
