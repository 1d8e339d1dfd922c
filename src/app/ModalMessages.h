#pragma once

#include "core/MessageSink.h"

// The game's message boxes: modal, with an OK button.
class ModalMessages : public MessageSink
{
public:
    void show(const QString &text, const QString &title, Icon icon) override;
};
