// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// How a screen opens, hides and unloads screens (its own included), by their design names,
// without knowing who keeps them. Showing a screen that is not loaded loads it first: its
// whole load handler runs before show() returns. Unloading runs the unload handler; the game
// ends when no screen is loaded any more.
class Navigation
{
public:
    virtual ~Navigation() = default;
    virtual void show(const QString &screen) = 0;
    virtual void hide(const QString &screen) = 0;
    virtual void unload(const QString &screen) = 0;
    // Ends the game: every screen is unloaded.
    virtual void unloadAll() = 0;
};
