// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// Hands a web page to the desktop: the help screen's links open in the default browser.
class Shell
{
public:
    virtual ~Shell() = default;
    virtual void openWebPage(const QString &address) = 0;
};

// The desktop's default browser (QDesktopServices). Only http and https addresses with a
// host are handed on: a link is never a file or a program to start. A browser that cannot
// be started is not reported.
class DesktopShell : public Shell
{
public:
    void openWebPage(const QString &address) override;
};

// Whether an address may be handed to the browser: http and https only, with a host.
bool isWebAddress(const QString &address);
