#include "Game.h"
#include "ModalMessages.h"
#include "core/NoticeFilter.h"
#include "help/Shell.h"
#include "speech/SpeechError.h"
#include "speech/kws/DefaultRecognizers.h"

#include <QApplication>

using namespace Qt::StringLiterals;
#include <QMessageBox>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    app.setApplicationDisplayName(applicationTitle());
    // Wayland desktops match the window to its menu entry and icon by this name.
    QGuiApplication::setDesktopFileName(u"io.github.miraduoka.Miraduoka"_s);
    // Screens hide and show one another; the game ends when the last one is unloaded.
    app.setQuitOnLastWindowClosed(false);

    ModalMessages messages;
    DesktopShell shell;
    Game game(ProgramFolder::ofExecutable(), messages, shell);
    QObject::connect(&game, &Game::over, &app, &QApplication::quit, Qt::QueuedConnection);

    // Remarks about the microphone or the words, for the parent, without stopping the child.
    NoticeFilter shown;
    const auto tellParent = [&shown](const QString &note) {
        qWarning("%s", qUtf8Printable(note));
        if (!shown.firstTime(note))
            return;
        auto *box = new QMessageBox(QMessageBox::Information, applicationTitle(), note, QMessageBox::Ok);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setModal(false);
        box->show();
    };
    QObject::connect(&game.speech(), &speech::SpeechService::notice, &app, tellParent);

    // The Mandarin keyword spotter with the microphone; without it the game is played by mouse.
    try {
        speech::installDefaultRecognizers(game.speech(), game.folder().path());
    } catch (const speech::SpeechError &e) {
        tellParent(e.message());
    }
    game.start();
    return app.exec();
}
