#include "AppLog.h"

Q_LOGGING_CATEGORY(lcGame, "miraduoka.game", QtInfoMsg)
