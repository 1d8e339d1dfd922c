#pragma once

#include <QObject>
#include <QPointer>

#include <array>
#include <functional>

#include "ui/Screen.h"

// The five screens of the game, by their design names.
enum class ScreenId { Form1, Form2, Form3, form4, help };

// Form semantics of the screens: each exists at most once; showing a screen that is not
// loaded loads it first (its whole load handler runs before show returns); unloading runs
// the unload handler and destroys the screen. When no screen is loaded any more, the game
// is over.
class ScreenRegistry : public QObject
{
    Q_OBJECT
public:
    using Factory = std::function<Screen *(ScreenId)>;

    static ScreenRegistry &instance();
    void setFactory(Factory factory) { m_factory = std::move(factory); }

    Screen *find(ScreenId id) const { return m_screens[index(id)]; }
    bool isLoaded(ScreenId id) const { return find(id) != nullptr; }
    bool anyLoaded() const;

    Screen *load(ScreenId id);
    void show(ScreenId id);
    void hide(ScreenId id);
    void unload(ScreenId id);
    // Unloads everything (tests and the process end).
    void unloadAll();

    // Whether screens are shown full screen (the game) or at their own size (tests).
    void setFullScreen(bool fullScreen) { m_fullScreen = fullScreen; }

Q_SIGNALS:
    void lastScreenUnloaded();

private:
    static size_t index(ScreenId id) { return size_t(id); }
    std::array<QPointer<Screen>, 5> m_screens;
    Factory m_factory;
    bool m_fullScreen = true;
};
