#pragma once

#include "ui/Screen.h"

#include <QVariant>

class Shell;

// The help and links screen: advice for parents, links to web pages, return and exit.
// It has no speech of its own.
class HelpForm : public Screen
{
    Q_OBJECT
public:
    HelpForm(const ScreenEnvironment &environment, Shell &shell, QWidget *parent = nullptr);

    // The two web addresses behind the links.
    static QString homePageAddress();
    static QString secondSiteAddress();

    // The six titles and the invitation open web pages; return and exit.
    void runCommand(const QString &word, Origin origin) override;

private:
    void openHomePage();
    void openSecondSite();
    void returnToMenu();
    void exitGame();
    // Where the screen meets the shell, with the platform call's arguments.
    void ShellOpen(QString &operation, const QVariant &target, const QVariant &parameters,
                   const QVariant &directory, qint32 &showCommand);

    Shell &m_shell;
};
