#include "app/MessageSink.h"
#include "app/Game.h"
#include "speech/SpeechService.h"
#include "speech/kws/DefaultRecognizers.h"

#include <QApplication>
#include <QMessageBox>
#include <QSet>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    app.setApplicationDisplayName(applicationTitle());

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

    // The Mandarin keyword spotter with the microphone, when its model is beside the game.
    speech::installDefaultRecognizers(speech);
    return runGame(app);
}
