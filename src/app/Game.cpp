#include "Game.h"

#include "ScreenRegistry.h"
#include "Screens.h"
#include "speech/SpeechService.h"

#include <QApplication>

int runGame(QApplication &app)
{
    // Screens hide and show one another; the game ends when the last one is unloaded.
    app.setQuitOnLastWindowClosed(false);
    ScreenRegistry &screens = ScreenRegistry::instance();
    screens.setFactory(createScreen);
    QObject::connect(&screens, &ScreenRegistry::lastScreenUnloaded, &app, &QApplication::quit,
                     Qt::QueuedConnection);
    screens.show(ScreenId::Form1);
    const int status = app.exec();
    speech::SpeechService::instance().reset();
    return status;
}
