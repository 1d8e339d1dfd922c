// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// `miraduoka --record 老虎`: what the parent's page does for one word, in a terminal. A
// count-in, the word recorded from the microphone, trimmed and brought to the game's
// loudness, played back; then keep it, do it again, or (when the word has one already)
// delete the recording. Returns the exit status: 0 when a recording was kept or deleted.
int recordInTerminal(const QString &word, const QString &voicesFolder);
