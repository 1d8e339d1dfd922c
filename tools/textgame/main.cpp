#include "app/Game.h"
#include "speech/SpeechService.h"
#include "speech/TextEngine.h"

#include <QApplication>
#include <QSocketNotifier>

#include <cstdio>
#include <unistd.h>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);

    speech::TextEngine *engine = nullptr;
    speech::SpeechService &service = speech::SpeechService::instance();
    service.installRecognizer(u"键盘输入 中文 (typed Mandarin)"_s, [&engine] {
        auto e = std::make_unique<speech::TextEngine>();
        engine = e.get();
        return e;
    });

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char line[256];
        if (!fgets(line, sizeof line, stdin)) {
            input.setEnabled(false);
            return;
        }
        const QString phrase = QString::fromUtf8(line).trimmed();
        if (engine && !phrase.isEmpty())
            engine->say(phrase);
    });

    return runGame(app);
}
