#include "ScenesLog.h"

Q_LOGGING_CATEGORY(lcScenes, "miraduoka.scenes", QtInfoMsg)
