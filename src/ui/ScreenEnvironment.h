// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Navigation.h"
#include "core/MessageSink.h"
#include "core/ParentNotes.h"
#include "core/ProgramFolder.h"

namespace speech {
class SpeechService;
}

// What the game gives every screen: where its data lies, the shared recogniser, where its
// message boxes and the parent's notes go, and the way to other screens.
struct ScreenEnvironment
{
    ProgramFolder folder;
    speech::SpeechService &speech;
    MessageSink &messages;
    ParentNotes &notes;
    Navigation &navigation;
};
