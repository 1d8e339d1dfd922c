// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "ui/Navigation.h"
#include "ui/Screen.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>

// The screens of the game by name, each loaded at most once: showing a screen that is not
// loaded loads it first (its whole load handler runs before show returns); unloading runs
// the unload handler and destroys the screen. When no screen is loaded any more, the game is
// over.
class ScreenRegistry : public QObject, public Navigation
{
    Q_OBJECT
public:
    // Makes the screen of that name; null for a name it does not know.
    using Factory = std::function<Screen *(const QString &name)>;

    ScreenRegistry(QStringList names, Factory factory, QObject *parent = nullptr);
    ~ScreenRegistry() override;

    Screen *find(const QString &name) const { return m_screens.value(name); }
    bool isLoaded(const QString &name) const { return find(name) != nullptr; }
    bool anyLoaded() const;
    // The names of the loaded screens, in the order the game knows them.
    QStringList loaded() const;

    void show(const QString &name) override;
    void hide(const QString &name) override;
    void unload(const QString &name) override;
    // Unloads everything, the first screen (the main menu) last.
    void unloadAll() override;

    // Whether screens are shown full screen (the game) or at their own size (tests).
    void setFullScreen(bool fullScreen) { m_fullScreen = fullScreen; }

Q_SIGNALS:
    void shown(const QString &name);
    void lastScreenUnloaded();

private:
    Screen *load(const QString &name);

    QStringList m_names;
    Factory m_factory;
    QMap<QString, QPointer<Screen>> m_screens;
    QList<QPointer<Screen>> m_leaving; // unloaded, destroyed once their handlers have returned
    bool m_fullScreen = true;
};
