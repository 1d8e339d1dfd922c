// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// Where the screens' message boxes go: modal boxes in the game, a recorder in tests.
class MessageSink
{
public:
    enum class Icon { None, Critical };

    virtual ~MessageSink() = default;
    // An OK-only box. An empty title means the application's title.
    virtual void show(const QString &text, const QString &title, Icon icon) = 0;
};

// The title of boxes that do not have one of their own.
QString applicationTitle();
