// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Form1.h"

#include "AppLog.h"

using namespace Qt::StringLiterals;

Form1::Form1(const ScreenEnvironment &environment, QWidget *parent)
    : Screen(design::builtInScreen(u":/designs/MainMenu.json"_s), environment, parent),
      m_speech(environment.speech, environment.messages, CommandSetPosition)
{
    for (const design::Command &command : design().commands) {
        if (command.action == u"open") {
            addCommand(command, [this, target = command.screen](Origin) { open(target); });
            m_screensItOpens << command.screen;
        } else if (command.action == u"exit") {
            addCommand(command, [this](Origin) { navigation().unloadAll(); });
        } else {
            qCWarning(lcGame, "the main menu has no action \"%s\"", qUtf8Printable(command.action));
        }
    }
    m_screensItOpens.removeDuplicates();
    connect(&m_speech, &speech::ScreenSpeech::recognized, this, &Form1::RC_Recognition);
}

void Form1::Form_Load()
{
    m_speech.fillCommandSetList(environment().folder);
    m_speech.setUp();
}

void Form1::Form_Unload()
{
    m_speech.shutDown();
}

void Form1::RC_Recognition(const QString &text)
{
    runCommand(text, Origin::Said);
}

void Form1::open(const QString &target)
{
    // The menu also listens while a scene or the help screen is in front: the screen it opens
    // takes the place of that one, so that no screen is left behind when the child leaves.
    navigation().show(target);
    for (const QString &other : std::as_const(m_screensItOpens)) {
        if (other != target)
            navigation().unload(other);
    }
    navigation().hide(name());
}
