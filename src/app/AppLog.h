#pragma once

#include <QLoggingCategory>

// miraduoka.game: start-up, screens opened and closed, settings.
Q_DECLARE_LOGGING_CATEGORY(lcGame)
