#include "app/MessageSink.h"
#include "app/ScreenRegistry.h"
#include "app/Screens.h"
#include "speech/SpeechService.h"

#include <QApplication>
#include <QMessageBox>
#include <QSet>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    app.setApplicationDisplayName(applicationTitle());
    // Screens hide and show one another; the game ends when the last one is unloaded.
    app.setQuitOnLastWindowClosed(false);

    speech::SpeechService &speech = speech::SpeechService::instance();
    // Remarks about the microphone or the words, for the parent, without stopping the child.
    QObject::connect(&speech, &speech::SpeechService::notice, &app, [](const QString &message) {
        static QSet<QString> shown;
        qWarning("%s", qUtf8Printable(message));
        if (shown.contains(message))
            return;
        shown.insert(message);
        auto *box = new QMessageBox(QMessageBox::Information, applicationTitle(), message, QMessageBox::Ok);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setModal(false);
        box->show();
    });

    ScreenRegistry &screens = ScreenRegistry::instance();
    screens.setFactory(createScreen);
    QObject::connect(&screens, &ScreenRegistry::lastScreenUnloaded, &app, &QApplication::quit,
                     Qt::QueuedConnection);
    screens.show(ScreenId::Form1);
    const int status = app.exec();
    speech.reset();
    return status;
}
