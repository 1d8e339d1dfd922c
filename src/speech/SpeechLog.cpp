#include "SpeechLog.h"

Q_LOGGING_CATEGORY(lcSpeech, "miraduoka.speech", QtInfoMsg)
Q_LOGGING_CATEGORY(lcAudio, "miraduoka.audio", QtInfoMsg)
