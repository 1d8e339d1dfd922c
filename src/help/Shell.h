#pragma once

#include <QString>
#include <QVariant>

// Hands a target to the desktop: the help screen's links open in the default browser.
class Shell
{
public:
    virtual ~Shell() = default;
    // The shell's "open" call: owner window, operation, file, parameters, directory, show
    // command. Only the operation "open" on an http or https address does anything here.
    virtual void execute(quintptr ownerWindow, const QString &operation, const QString &file,
                         const QString &parameters, const QString &directory, int showCommand) = 0;

    static Shell &current();
    // Installs a shell (not owned); nullptr restores the desktop's.
    static void install(Shell *shell);
};

// The owner window handed to the shell: the desktop (there is no such handle here).
quintptr GetDesktopWindow();

// Turns a value into text the way the shell arguments are prepared: a number 0 becomes "0".
QString valueText(const QVariant &value);

// Whether an address may be handed to the browser: http and https only.
bool isWebAddress(const QString &address);
