// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Game.h"

#include "AppLog.h"
#include "ChimeSounds.h"
#include "CommandLine.h"
#include "DataCheck.h"
#include "Form1.h"
#include "ModalMessages.h"
#include "OwnPictures.h"
#include "ParentPage.h"
#include "TerminalRecording.h"
#include "TypedWords.h"
#include "VoicePlayer.h"
#include "core/SoundEffects.h"
#include "core/VoiceOutput.h"
#include "help/HelpForm.h"
#include "help/Shell.h"
#include "scenes/SceneForm.h"
#include "speech/TextEngine.h"
#include "speech/audio/MicrophoneSource.h"
#include "speech/audio/VoiceClip.h"
#include "speech/kws/DefaultRecognizers.h"
#include "ui/BrushFace.h"
#include "ui/ListeningSign.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QShortcut>

#include <algorithm>
#include <array>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

const QString ParentPageName = u"parent"_s;
// The output of the sound server starts a little after it is asked to play.
constexpr int PlaybackLatencyMs = 250;

QStringList screenNames()
{
    QStringList names{u"Form1"_s};
    for (const scenes::Scene &scene : scenes::all())
        names << scene.design.name;
    names << u"help"_s << ParentPageName;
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
    m_microphone = [] { return std::make_unique<speech::MicrophoneSource>(); };
    m_voiceAfterChime.setSingleShot(true);
    connect(&m_voiceAfterChime, &QTimer::timeout, this, [this] {
        if (!m_voice || m_waitingVoice.isEmpty())
            return;
        // Like the chime: the game must not hear its own playback as the child's speech.
        const int ms = int(qint64(m_waitingVoice.size()) * 1000 / speech::voice::Rate);
        m_speech.ignoreOwnSound(ms + PlaybackLatencyMs);
        m_voice->playVoice(m_waitingVoice);
        m_waitingVoice.clear();
    });
    // A parent who fixes a file while the game runs sees the note go; one who breaks one sees
    // it come. A save is often several changes in a row: they are taken together.
    m_recheckSoon.setSingleShot(true);
    m_recheckSoon.setInterval(300);
    connect(&m_recheckSoon, &QTimer::timeout, this, &Game::recheckNotes);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, &m_recheckSoon, qOverload<>(&QTimer::start));
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, &m_recheckSoon, qOverload<>(&QTimer::start));
    connect(&m_screens, &ScreenRegistry::shown, this, &Game::recheckNotes);

    // Without the brush face the big word is written in Kai: no reason to stop the game. One
    // that is there and cannot be used (a pipe, a damaged file) is a parent's to fix.
    const QString face = m_folder.file(QString::fromLatin1(brushface::FileName));
    if (const Result<> loaded = brushface::load(face); !loaded) {
        qCInfo(lcGame, "%s", qUtf8Printable(loaded.problem()));
        if (QFileInfo(face).exists() || QFileInfo(face).isSymLink())
            m_notes.set(u"font"_s, loaded.problem());
    }
}

Game::~Game()
{
    // The screens go first, while the service they listen on is still there.
    m_screens.disconnect(this);
    m_screens.unloadAll();
}

int Game::run(int argc, char *argv[])
{
    // The XDG rules: a relative home is invalid and ignored. The game's own files already do
    // so; taken out of the environment, it is ignored by every library too (the sound server's
    // client would make its folder under the one the game was started from).
    for (const char *variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"}) {
        if (qEnvironmentVariableIsSet(variable) && !QDir::isAbsolutePath(qEnvironmentVariable(variable)))
            qunsetenv(variable);
    }
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const CommandLine line = CommandLine::parse(QFileInfo(QString::fromLocal8Bit(argv[0])).fileName(), arguments);
    if (line.task == CommandLine::Task::Print) {
        std::fputs(line.text.toLocal8Bit().constData(), line.toErrorStream ? stderr : stdout);
        return line.exitCode;
    }
    if (line.task == CommandLine::Task::Check) {
        // The brush font is tried as the game loads it, which takes a GUI application; no
        // window opens, so no display is needed.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        QGuiApplication app(argc, argv);
        return checkData(line.checkFolder);
    }
    if (line.task == CommandLine::Task::Record) {
        QCoreApplication app(argc, argv);
        return recordInTerminal(line.recordWord, ProgramFolder::userFolder() + u"/voices"_s);
    }

    if (line.task == CommandLine::Task::AddPictures) {
        QCoreApplication app(argc, argv);
        const ownpictures::Outcome added = ownpictures::add(ProgramFolder::ofExecutable(), line.pictureWord, line.pictureFiles);
        std::fputs(added.report.toLocal8Bit().constData(), added.status == 2 ? stderr : stdout);
        return added.status;
    }

    QApplication app(argc, argv);
    app.setApplicationDisplayName(applicationTitle());
    // Wayland desktops match the window to its menu entry and icon by this name.
    QGuiApplication::setDesktopFileName(u"io.github.miraduoka.Miraduoka"_s);
    // Screens hide and show one another; the game ends when the last one is unloaded.
    app.setQuitOnLastWindowClosed(false);

    QStringList notes;
    Settings settings = Settings::fromFile(Settings::defaultFile(), &notes);
    if (line.sounds)
        settings.sounds = *line.sounds;

    ModalMessages messages;
    DesktopShell shell;
    ChimeSounds sounds;
    VoicePlayer voice;
    Game game(ProgramFolder::ofExecutable(), settings, {messages, shell, sounds});
    game.setSettingsNotes(notes);
    game.setVoiceOutput(&voice);
    QObject::connect(&game, &Game::over, &app, &QApplication::quit, Qt::QueuedConnection);
    game.listenWith(line.typed ? Ears::Typed : Ears::Microphone);
    game.start();
    return app.exec();
}

void Game::listenWith(Ears ears)
{
    if (ears == Ears::Typed) {
        m_speech.installRecognizer(u"键盘输入 中文 (typed Mandarin)"_s, [] {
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

namespace {

// Where a problem is, as a parent reads it: "~/.local/share/miraduoka/pictext.ini 第 5 行".
QString noteText(const DataProblem &p)
{
    QString file = p.file;
    const QString home = QDir::homePath();
    if (!home.isEmpty() && home != u"/" && file.startsWith(home + u'/'))
        file = u'~' + file.mid(home.size());
    return file + (p.line > 0 ? u" 第 %1 行"_s.arg(p.line) : QString()) + u"："_s + p.text;
}

} // namespace

void Game::setSettingsNotes(const QStringList &notes)
{
    QSet<QString> keep;
    for (qsizetype i = 0; i < notes.size(); ++i) {
        const QString key = u"settings/%1"_s.arg(i);
        m_notes.set(key, notes.at(i));
        keep.insert(key);
    }
    m_notes.clearOthers(u"settings/"_s, keep);
}

void Game::recheckNotes()
{
    m_recheckSoon.stop();
    // Entries that have a note, whoever gave it, are judged again in full: a picture that
    // became readable takes its note away.
    datacheck::IndexScope scope;
    scope.allEntries = false;
    scope.parentsOnly = true;
    scope.decode = false;
    for (const QString &key : m_notes.keys()) {
        if (key.startsWith(u"999/"_s))
            scope.decoded.insert(key.mid(4));
    }
    QList<DataProblem> problems = datacheck::checkIndex(m_folder, scope);
    problems += datacheck::checkUnusedCommandSets(m_folder);
    // What the parent most likely just did comes first: the pictures of an entry, then a line
    // of the index; the words that have no entry at all last.
    const auto rank = [](const DataProblem &p) {
        return p.key.startsWith(u"999/"_s) ? 0 : p.line > 0 ? 1 : p.key.startsWith(u"word:"_s) ? 3 : 2;
    };
    // In one pass, by rank: a parent's index of half a million bad lines is half a million
    // problems, and a sort comparing their keys held the screen for a quarter of a second.
    std::array<QList<DataProblem>, 4> ranked;
    for (DataProblem &p : problems)
        ranked[rank(p)] << std::move(p);
    problems.clear();
    for (QList<DataProblem> &one : ranked)
        problems += std::move(one);

    QSet<QString> keep;
    for (qsizetype i = 0; i < problems.size(); ++i) {
        const DataProblem &p = problems.at(i);
        const bool entry = p.key.startsWith(u"999/"_s);
        if (i == MostCheckNotes && problems.size() > MostCheckNotes + 1) {
            m_notes.set(u"check/more"_s, u"还有 %1 个问题：请运行 miraduoka --check"_s.arg(problems.size() - MostCheckNotes));
            keep.insert(u"check/more"_s);
            // An entry's note stays while its problem does.
            for (qsizetype j = i; j < problems.size(); ++j) {
                if (problems.at(j).key.startsWith(u"999/"_s) && m_notes.has(problems.at(j).key))
                    keep.insert(problems.at(j).key);
            }
            break;
        }
        const QString key = entry ? p.key : u"check/"_s + p.key;
        m_notes.set(key, noteText(p));
        keep.insert(key);
    }
    m_notes.clearOthers(u"check/"_s, keep);
    m_notes.clearOthers(u"999/"_s, keep);
    watchUsersFolder();
}

void Game::watchUsersFolder()
{
    const QString own = m_folder.userPath();
    if (own.isEmpty())
        return;
    // The folders whose names change when a parent adds, removes or renames a file, and the
    // files whose contents matter. Only what is there can be watched; what appears later is
    // seen through its folder.
    QStringList paths{own, own + u"/999"_s, own + u"/fonts"_s, own + u"/pictext.ini"_s};
    // A parent's folder made while the game runs (by --add-pictures) is seen from above.
    if (!QFileInfo::exists(own))
        paths << QFileInfo(own).path();
    const QStringList entries = m_folder.userEntries(u"999"_s);
    // A parent's folder of 100,000 picture folders is not watched one by one.
    if (entries.size() <= 200) {
        for (const QString &name : entries)
            paths << own + u"/999/"_s + name;
    }
    paths.removeIf([this](const QString &path) {
        return m_watcher.files().contains(path) || m_watcher.directories().contains(path) || !QFileInfo::exists(path);
    });
    if (!paths.isEmpty())
        m_watcher.addPaths(paths);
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
    if (name == ParentPageName) {
        auto *page = new ParentPage(environment, {practiceFile(), m_settings.practice, voicesFolder(), m_voice, m_microphone});
        connect(page, &ParentPage::returnRequested, this, &Game::closeParentPage);
        return page;
    }
    Screen *screen = nullptr;
    if (name == u"Form1")
        screen = new Form1(environment);
    else if (name == u"help")
        screen = new HelpForm(environment, m_outlets.shell);
    for (const scenes::Scene &scene : scenes::all()) {
        if (scene.design.name == name) {
            auto *form = new SceneForm(scene, environment);
            connect(form, &SceneForm::itemShown, this, [this, name](const QString &word, bool said) { itemShown(name, word, said); });
            screen = form;
        }
    }
    if (!screen)
        return nullptr;
    // The parent's page opens with what a small child does not do by chance.
    if (ListeningSign *sign = screen->listeningSign())
        connect(sign, &ListeningSign::held, this, [this, name] { openParentPage(name); });
    auto *shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_P), screen);
    connect(shortcut, &QShortcut::activated, this, [this, name] { openParentPage(name); });
    return screen;
}

QString Game::voicesFolder() const
{
    return m_folder.userPath().isEmpty() ? QString() : m_folder.userPath() + u"/voices"_s;
}

QString Game::practiceFile() const
{
    return m_folder.userPath().isEmpty() ? QString() : m_folder.userPath() + u"/practice.tsv"_s;
}

void Game::itemShown(const QString &scene, const QString &word, bool said)
{
    if (m_settings.practice && !practiceFile().isEmpty()) {
        const Result<> written = PracticeLog(practiceFile()).append(ParentPage::sceneWord(scene), word,
                                                                    said ? PracticeLog::Way::Said : PracticeLog::Way::Clicked);
        // A full disk or a read-only home is the parent's to know, never a reason to stop.
        if (!written)
            m_notes.add(written.problem());
    }
    playVoiceOf(word);
}

void Game::playVoiceOf(const QString &word)
{
    if (!m_voice)
        return;
    const QString path = voicesFolder().isEmpty() ? QString() : speech::voice::find(voicesFolder(), word);
    if (path.isEmpty())
        return;
    const Result<speech::voice::Clip> clip = speech::voice::load(path);
    // The parent is told where to find the file.
    const QString where = u"（文件夹 %1）"_s.arg(QDir::toNativeSeparators(voicesFolder()));
    if (!clip) {
        m_notes.add(clip.problem() + where);
        return;
    }
    for (const QString &note : clip->notes)
        m_notes.add(note + where);
    // After the chime, which plays for a word understood.
    m_voice->stopVoice();
    m_waitingVoice = clip->samples;
    m_voiceAfterChime.start(m_settings.sounds ? SoundEffects::UnderstoodMs : 0);
}

void Game::openParentPage(const QString &from)
{
    if (m_screens.isLoaded(ParentPageName))
        return;
    m_pageReturnsTo = from;
    m_voiceAfterChime.stop();
    if (m_voice)
        m_voice->stopVoice();
    m_screens.show(ParentPageName);
    // No screen listens while the page is open: what the parent says is not a command.
    for (const QString &name : m_screens.loaded()) {
        if (name != ParentPageName)
            m_screens.unload(name);
    }
    qCInfo(lcGame, "the parent's page is open");
}

void Game::closeParentPage()
{
    // The main menu listens behind every other screen, as when it opened them.
    const QString back = m_pageReturnsTo.isEmpty() || m_pageReturnsTo == ParentPageName ? u"Form1"_s : m_pageReturnsTo;
    m_screens.show(u"Form1"_s);
    if (back != u"Form1") {
        m_screens.show(back);
        m_screens.hide(u"Form1"_s);
    }
    m_screens.hide(ParentPageName);
    m_screens.unload(ParentPageName);
}
