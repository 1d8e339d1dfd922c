// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "HelpForm.h"

#include "Shell.h"
#include "speech/SpeechService.h"
#include "ui/ImageControl.h"
#include "ui/ListeningSign.h"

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
    // The page has no speech of its own; the menu's words work here. Anything else said gets
    // the sign's "?", and 返回 lights up to show the child the way back.
    m_wayBack.setSingleShot(true);
    m_wayBack.setInterval(ListeningSign::MomentMs);
    connect(&m_wayBack, &QTimer::timeout, this, [this] {
        if (ImageControl *back = returnHighlight())
            back->setVisible(false);
    });
    connect(&environment.speech, &speech::SpeechService::heardNothingKnown, this, [this] {
        ImageControl *back = returnHighlight();
        if (!isVisible() || !back)
            return;
        back->setVisible(true);
        m_wayBack.start();
    });
}

ImageControl *HelpForm::returnHighlight() const
{
    for (const CommandTable::Row &row : commands().rows()) {
        if (row.word == u"返回")
            return image(row.highlight);
    }
    return nullptr;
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
