// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/Result.h"

#include <QString>

namespace speech {

class SpeechService;

// The description the game's recogniser is listed under.
QString keywordSpotterDescription();

// Installs the Mandarin keyword spotter, listening to the default microphone, from the parts
// in the program folder (lib/, models/kws-zh/, models/pinyin-zh.txt). When a part is missing,
// damaged or of the wrong version it installs nothing and gives a parent-readable reason:
// the screens then say that speech is missing and work by mouse.
Result<> installDefaultRecognizers(SpeechService &service, const QString &programFolder);

} // namespace speech
