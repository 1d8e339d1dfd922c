#pragma once

#include <QString>

// Where the screens' message boxes go. The game shows modal boxes; tests record them.
class MessageSink
{
public:
    enum class Icon { None, Critical };

    virtual ~MessageSink() = default;
    // An OK-only box. An empty title means the application's title.
    virtual void show(const QString &text, const QString &title, Icon icon) = 0;

    static MessageSink &current();
    // Installs a sink (not owned); nullptr restores the modal boxes.
    static void install(MessageSink *sink);
};

// The title of boxes that do not have one of their own.
QString applicationTitle();
