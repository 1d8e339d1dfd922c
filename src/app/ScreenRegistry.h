#pragma once

#include "ui/Navigation.h"
#include "ui/Screen.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <array>
#include <functional>


// Form semantics of the screens: each exists at most once; showing a screen that is not
// loaded loads it first (its whole load handler runs before show returns); unloading runs
// the unload handler and destroys the screen. When no screen is loaded any more, the game
// is over.
class ScreenRegistry : public QObject, public Navigation
{
    Q_OBJECT
public:
    using Factory = std::function<Screen *(ScreenId)>;

    explicit ScreenRegistry(Factory factory, QObject *parent = nullptr);
    ~ScreenRegistry() override;

    Screen *find(ScreenId id) const { return m_screens[index(id)]; }
    bool isLoaded(ScreenId id) const { return find(id) != nullptr; }
    bool anyLoaded() const;

    void show(ScreenId id) override;
    void hide(ScreenId id) override;
    void unload(ScreenId id) override;
    // Unloads everything, scenes and help first, as the game's end does.
    void unloadAll();

    // Whether screens are shown full screen (the game) or at their own size (tests).
    void setFullScreen(bool fullScreen) { m_fullScreen = fullScreen; }

Q_SIGNALS:
    void lastScreenUnloaded();

private:
    Screen *load(ScreenId id);
    static size_t index(ScreenId id) { return size_t(id); }

    Factory m_factory;
    std::array<QPointer<Screen>, 5> m_screens;
    QList<QPointer<Screen>> m_leaving; // unloaded, destroyed once their handlers have returned
    bool m_fullScreen = true;
};
