// The game with typed words instead of a microphone: each line on standard input is heard
// as a spoken phrase.

#include "app/ChimeSounds.h"
#include "app/Game.h"
#include "app/Settings.h"
#include "app/ModalMessages.h"
#include "help/Shell.h"
#include "speech/TextEngine.h"

#include <QApplication>
#include <QSocketNotifier>

#include <unistd.h>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    app.setApplicationDisplayName(applicationTitle());
    app.setQuitOnLastWindowClosed(false);

    const Settings settings = Settings::load(app.arguments());
    ModalMessages messages;
    DesktopShell shell;
    ChimeSounds sounds;
    Game game(ProgramFolder::ofExecutable(), messages, shell, sounds);
    game.setSoundsOn(settings.sounds);
    QObject::connect(&game, &Game::over, &app, &QApplication::quit, Qt::QueuedConnection);

    speech::TextEngine *engine = nullptr;
    game.speech().installRecognizer(u"键盘输入 中文 (typed Mandarin)"_s, [&engine] {
        auto e = std::make_unique<speech::TextEngine>();
        engine = e.get();
        // Typed words are always heard: the mascot is awake.
        QMetaObject::invokeMethod(e.get(), [e = e.get()] { e->setListening(true); }, Qt::QueuedConnection);
        return e;
    });

    // Reads whatever has arrived and hears every complete line of it: lines written together
    // arrive together, and none may wait for the next write. The last line needs no line end.
    QByteArray pending;
    const auto hear = [&engine](const QByteArray &line) {
        const QString phrase = QString::fromUtf8(line).trimmed();
        if (engine && !phrase.isEmpty())
            engine->say(phrase);
    };
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char buffer[4096];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) {
            input.setEnabled(false);
            hear(pending);
            pending.clear();
            return;
        }
        pending.append(buffer, n);
        for (qsizetype end; (end = pending.indexOf('\n')) >= 0;) {
            hear(pending.left(end));
            pending.remove(0, end + 1);
        }
    });

    game.start();
    return app.exec();
}
