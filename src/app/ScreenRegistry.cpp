// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ScreenRegistry.h"

#include "AppLog.h"

ScreenRegistry::ScreenRegistry(QStringList names, Factory factory, QObject *parent)
    : QObject(parent), m_names(std::move(names)), m_factory(std::move(factory))
{
}

ScreenRegistry::~ScreenRegistry()
{
    for (const QPointer<Screen> &s : std::as_const(m_screens))
        delete s.data();
    for (const QPointer<Screen> &s : std::as_const(m_leaving))
        delete s.data();
}

bool ScreenRegistry::anyLoaded() const
{
    return !loaded().isEmpty();
}

QStringList ScreenRegistry::loaded() const
{
    QStringList out;
    for (const QString &name : m_names) {
        if (isLoaded(name))
            out << name;
    }
    return out;
}

Screen *ScreenRegistry::load(const QString &name)
{
    if (Screen *s = find(name))
        return s;
    if (!m_names.contains(name)) {
        qCWarning(lcGame, "there is no screen called \"%s\"", qUtf8Printable(name));
        return nullptr;
    }
    Screen *s = m_factory(name);
    if (!s)
        return nullptr;
    m_screens.insert(name, s);
    // A window manager's close button leaves the screen as its exit would.
    connect(s, &Screen::closeRequested, this, [this] { unloadAll(); });
    s->Form_Load();
    return s;
}

void ScreenRegistry::show(const QString &name)
{
    Screen *s = load(name);
    // The load handler may have unloaded the screen again.
    if (!s || find(name) != s)
        return;
    if (m_fullScreen) {
        s->showFullScreenOnScreen();
    } else {
        s->show();
        s->raise();
    }
    qCDebug(lcGame, "shown: %s", qUtf8Printable(name));
    Q_EMIT shown(name);
}

void ScreenRegistry::hide(const QString &name)
{
    if (Screen *s = find(name)) {
        s->hide();
        s->letGoOfPaintedCopies();
    }
}

void ScreenRegistry::unload(const QString &name)
{
    Screen *s = find(name);
    if (!s)
        return;
    m_screens.remove(name);
    s->Form_Unload();
    s->hide();
    s->letGoOfPaintedCopies();
    // The screen may be unloading itself from one of its own handlers.
    m_leaving.removeAll(nullptr);
    m_leaving.append(s);
    s->deleteLater();
    qCDebug(lcGame, "unloaded: %s", qUtf8Printable(name));
    if (!anyLoaded())
        Q_EMIT lastScreenUnloaded();
}

void ScreenRegistry::unloadAll()
{
    const QStringList names = loaded();
    for (auto it = names.crbegin(); it != names.crend(); ++it)
        unload(*it);
}
