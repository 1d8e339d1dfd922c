#include "ScreenRegistry.h"

#include "ui/Screen.h"

ScreenRegistry &ScreenRegistry::instance()
{
    static ScreenRegistry registry;
    return registry;
}

bool ScreenRegistry::anyLoaded() const
{
    for (const auto &s : m_screens) {
        if (s)
            return true;
    }
    return false;
}

Screen *ScreenRegistry::load(ScreenId id)
{
    if (Screen *s = find(id))
        return s;
    Screen *s = m_factory(id);
    m_screens[index(id)] = s;
    connect(s, &Screen::closeRequested, this, [this, id] { unload(id); });
    s->Form_Load();
    return s;
}

void ScreenRegistry::show(ScreenId id)
{
    Screen *s = load(id);
    // The load handler may have unloaded the screen again.
    if (!s || find(id) != s)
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
    s->deleteLater();
    if (!anyLoaded())
        Q_EMIT lastScreenUnloaded();
}

void ScreenRegistry::unloadAll()
{
    for (ScreenId id : {ScreenId::Form2, ScreenId::Form3, ScreenId::form4, ScreenId::help, ScreenId::Form1})
        unload(id);
}
