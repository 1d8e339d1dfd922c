// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "HelpForm.h"

#include "Shell.h"

#include <QLoggingCategory>

using namespace Qt::StringLiterals;

namespace {
Q_LOGGING_CATEGORY(lcHelp, "miraduoka.help", QtInfoMsg)
}

HelpForm::HelpForm(const ScreenEnvironment &environment, Shell &shell, QWidget *parent)
    : Screen(design::builtInScreen(u":/designs/Help.json"_s), environment, parent), m_shell(shell)
{
    for (const design::Command &command : design().commands) {
        if (command.action == u"link")
            addCommand(command, [this, address = command.address](Origin) { ShellOpen(u"open"_s, address); });
        else if (command.action == u"return")
            addCommand(command, [this](Origin) { returnToMenu(); });
        else if (command.action == u"exit")
            addCommand(command, [this](Origin) { navigation().unloadAll(); });
        else
            qCWarning(lcHelp, "the help screen has no action \"%s\"", qUtf8Printable(command.action));
    }
}

void HelpForm::ShellOpen(const QString &operation, const QString &address)
{
    // The page stays as it is; whether the browser came up is not reported.
    if (operation == u"open")
        m_shell.openWebPage(address);
}

void HelpForm::returnToMenu()
{
    navigation().hide(name());
    navigation().show(u"Form1"_s);
    navigation().unload(name());
}
