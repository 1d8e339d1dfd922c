// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "SpeechLog.h"

Q_LOGGING_CATEGORY(lcSpeech, "miraduoka.speech", QtInfoMsg)
Q_LOGGING_CATEGORY(lcAudio, "miraduoka.audio", QtInfoMsg)
