// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "SherpaOnnxApi.h"

#include <QString>

#include <functional>

namespace speech {

// Makes a keyword spotter from the configuration once in a child process and throws it
// away. The speech library ends the process, or crashes, on some damaged models instead of
// failing; a model the build did not check is tried this way before the game loads it.
// Returns why the trial failed, or an empty string when the spotter was made.
QString spotterTrial(const SherpaOnnxApi &api, const SherpaOnnxKeywordSpotterConfig &config);

// The same for any model: `make` loads it with the library and says whether it was taken
// (the voice-activity model, whose loader calls exit() on a model of another kind).
QString modelTrial(const std::function<bool()> &make);

} // namespace speech
