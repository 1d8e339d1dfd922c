#include "ScreenRegistry.h"

#include "ui/Screen.h"

ScreenRegistry::ScreenRegistry(Factory factory, QObject *parent) : QObject(parent), m_factory(std::move(factory)) {}

ScreenRegistry::~ScreenRegistry()
{
    for (const QPointer<Screen> &s : std::as_const(m_screens))
        delete s.data();
    for (const QPointer<Screen> &s : std::as_const(m_leaving))
        delete s.data();
}

bool ScreenRegistry::anyLoaded() const
{
    return std::any_of(m_screens.cbegin(), m_screens.cend(), [](const QPointer<Screen> &s) { return !s.isNull(); });
}

Screen *ScreenRegistry::load(ScreenId id)
{
    if (Screen *s = find(id))
        return s;
    Screen *s = m_factory(id);
    m_screens[index(id)] = s;
    // A window manager's close button leaves the screen as its exit would.
    connect(s, &Screen::closeRequested, this, [this, id] { unload(id); });
    s->Form_Load();
    return s;
}

void ScreenRegistry::show(ScreenId id)
{
    Screen *s = load(id);
    // The load handler may have unloaded the screen again.
    if (find(id) != s)
        return;
    if (m_fullScreen) {
        s->showFullScreenOnScreen();
    } else {
        s->show();
        s->raise();
    }
}

void ScreenRegistry::hide(ScreenId id)
{
    if (Screen *s = find(id))
        s->hide();
}

void ScreenRegistry::unload(ScreenId id)
{
    Screen *s = find(id);
    if (!s)
        return;
    m_screens[index(id)] = nullptr;
    s->Form_Unload();
    s->hide();
    // The screen may be unloading itself from one of its own handlers.
    m_leaving.removeAll(nullptr);
    m_leaving.append(s);
    s->deleteLater();
    if (!anyLoaded())
        Q_EMIT lastScreenUnloaded();
}

void ScreenRegistry::unloadAll()
{
    for (ScreenId id : {ScreenId::Form2, ScreenId::Form3, ScreenId::form4, ScreenId::help, ScreenId::Form1})
        unload(id);
}
