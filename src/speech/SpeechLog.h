// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QLoggingCategory>

// The speech layer's logs: QT_LOGGING_RULES="miraduoka.speech.debug=true" shows everything.
Q_DECLARE_LOGGING_CATEGORY(lcSpeech) // miraduoka.speech: command sets, recognisers, words heard
Q_DECLARE_LOGGING_CATEGORY(lcAudio)  // miraduoka.audio: the microphone and sound files
