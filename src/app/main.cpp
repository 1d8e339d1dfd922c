#include "ChimeSounds.h"
#include "Game.h"
#include "ModalMessages.h"
#include "Settings.h"
#include "core/NoticeFilter.h"
#include "help/Shell.h"
#include "speech/SpeechError.h"
#include "speech/kws/DefaultRecognizers.h"

#include <QApplication>
#include <QMessageBox>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    app.setApplicationDisplayName(applicationTitle());
    // Wayland desktops match the window to its menu entry and icon by this name.
    QGuiApplication::setDesktopFileName(u"io.github.miraduoka.Miraduoka"_s);
    // Screens hide and show one another; the game ends when the last one is unloaded.
    app.setQuitOnLastWindowClosed(false);
    const Settings settings = Settings::load(app.arguments());

    ModalMessages messages;
    DesktopShell shell;
    ChimeSounds sounds;
    Game game(ProgramFolder::ofExecutable(), messages, shell, sounds);
    game.setSoundsOn(settings.sounds);
    QObject::connect(&game, &Game::over, &app, &QApplication::quit, Qt::QueuedConnection);

    // Remarks for the parent go to the log once. Those about the microphone are shown by
    // the listening sign, where a parent points at it; the others in a box that does not
    // stop the child.
    NoticeFilter logged;
    const auto log = [&logged](const QString &note) {
        if (logged.firstTime(note))
            qWarning("%s", qUtf8Printable(note));
    };
    const auto tellParent = [&log](const QString &note) {
        log(note);
        auto *box = new QMessageBox(QMessageBox::Information, applicationTitle(), note, QMessageBox::Ok);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setModal(false);
        box->show();
    };
    NoticeFilter shown;
    QObject::connect(&game.speech(), &speech::SpeechService::notice, &app, [&](const QString &note) {
        if (shown.firstTime(note))
            tellParent(note);
    });
    QObject::connect(&game.speech(), &speech::SpeechService::deviceNotice, &app, log);

    // The Mandarin keyword spotter with the microphone; without it the game is played by mouse.
    try {
        speech::installDefaultRecognizers(game.speech(), game.folder().path());
    } catch (const speech::SpeechError &e) {
        tellParent(e.message());
    }
    game.start();
    return app.exec();
}
