// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/MessageSink.h"

// The game's message boxes: modal, with an OK button.
class ModalMessages : public MessageSink
{
public:
    void show(const QString &text, const QString &title, Icon icon) override;
};
