#pragma once

// The five screens of the game, by their design names.
enum class ScreenId { Form1, Form2, Form3, form4, help };

// How a screen opens, hides and closes screens (its own included) without knowing who keeps
// them. Showing a screen that is not loaded loads it first: its whole load handler runs
// before show() returns. Unloading runs the unload handler; the game ends when no screen is
// loaded any more.
class Navigation
{
public:
    virtual ~Navigation() = default;
    virtual void show(ScreenId id) = 0;
    virtual void hide(ScreenId id) = 0;
    virtual void unload(ScreenId id) = 0;
};
