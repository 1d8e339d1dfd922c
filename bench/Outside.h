// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/MessageSink.h"
#include "core/SoundEffects.h"
#include "help/Shell.h"

#include <QTextStream>

// The world outside the game while it is measured: no boxes, no browser, no sounds.

class BenchMessages : public MessageSink
{
public:
    // A loud sink prints what a box would have said; the idle probe's output is parsed, so
    // it stays quiet.
    explicit BenchMessages(bool loud) : m_loud(loud) {}
    void show(const QString &text, const QString &, Icon) override
    {
        if (m_loud)
            QTextStream(stdout) << "  (message box: " << text << ')' << Qt::endl;
    }

private:
    bool m_loud;
};

class NoBrowser : public Shell
{
public:
    void openWebPage(const QString &) override {}
};

class NoSounds : public SoundEffects
{
public:
    void playUnderstood() override {}
};
