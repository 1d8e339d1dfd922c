// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "speech/ScreenSpeech.h"
#include "ui/Screen.h"

// The main menu: the screen the game starts with, and its hub. Its words open the three
// scenes and the help screen, or end the game; it keeps listening while it is hidden.
class Form1 : public Screen
{
    Q_OBJECT
public:
    explicit Form1(const ScreenEnvironment &environment, QWidget *parent = nullptr);

    void Form_Load() override;
    void Form_Unload() override;

    // Where the main menu's speech meets its commands.
    void RC_Recognition(const QString &text);

    // Command-set position of the main menu.
    static constexpr int CommandSetPosition = 0;

private:
    void open(const QString &target);

    speech::ScreenSpeech m_speech;
    QStringList m_screensItOpens;
};
