#include "HelpForm.h"

#include "Shell.h"
#include "app/ScreenRegistry.h"

using namespace Qt::StringLiterals;

HelpForm::HelpForm(QWidget *parent) : Screen(design::help(), parent) {}

QString HelpForm::homePageAddress()
{
    return u"https://miraduoka.github.io/"_s;
}

QString HelpForm::secondSiteAddress()
{
    return u"https://k2-fsa.github.io/sherpa/onnx/kws/index.html"_s;
}

void HelpForm::runCommand(int command)
{
    switch (command) {
    case 1: case 2: case 3: case 4: case 5: case 7:
        openLink(homePageAddress());
        break;
    case 6:
        openLink(secondSiteAddress());
        break;
    case 8:
        returnToMenu();
        break;
    case 9:
        exitGame();
        break;
    }
}

void HelpForm::openLink(const QString &address)
{
    QString operation = u"open"_s;
    qint32 showCommand = 1;
    ShellOpen(operation, address, 0, 0, showCommand);
}

void HelpForm::ShellOpen(QString &operation, const QVariant &target, const QVariant &parameters,
                         const QVariant &directory, qint32 &showCommand)
{
    const quintptr desktop = GetDesktopWindow();
    Shell::current().execute(desktop, operation, valueText(target), valueText(parameters),
                             valueText(directory), showCommand);
}

void HelpForm::returnToMenu()
{
    ScreenRegistry &screens = ScreenRegistry::instance();
    screens.hide(ScreenId::help);
    screens.show(ScreenId::Form1);
    screens.unload(ScreenId::help);
}

void HelpForm::exitGame()
{
    ScreenRegistry &screens = ScreenRegistry::instance();
    screens.unload(ScreenId::Form1);
    screens.unload(ScreenId::help);
}
