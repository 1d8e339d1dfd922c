// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "ui/Screen.h"

#include <QTimer>
#include <QVariant>

class Shell;

// The help and links screen: advice for parents, links to web pages, return and exit. It
// has no speech of its own, but shows the listening sign; speech it cannot act on lights up
// 返回, the way back.
class HelpForm : public Screen
{
    Q_OBJECT
public:
    HelpForm(const ScreenEnvironment &environment, Shell &shell, QWidget *parent = nullptr);

private:
    void returnToMenu();
    ImageControl *returnHighlight() const;
    // Where the screen meets the shell: the browser needs neither parameters, a directory nor
    // a window to show, only the operation and the address.
    void ShellOpen(const QString &operation, const QString &address);

    Shell &m_shell;
    QTimer m_wayBack;
};
