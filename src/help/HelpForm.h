#pragma once

#include "ui/Screen.h"

#include <QVariant>

// The help and links screen: advice for parents, links to web pages, return and exit.
// It has no speech of its own.
class HelpForm : public Screen
{
    Q_OBJECT
public:
    explicit HelpForm(QWidget *parent = nullptr);

    // The two web addresses behind the links.
    static QString homePageAddress();
    static QString secondSiteAddress();

    // Highlight k and hot area 10 + k run command k: links 1 to 7, return 8, exit 9.
    void ShellOpen(QString &operation, const QVariant &target, const QVariant &parameters,
                   const QVariant &directory, qint32 &showCommand);

protected:
    void runCommand(int command) override;

private:
    void openLink(const QString &address);
    void returnToMenu();
    void exitGame();
};
