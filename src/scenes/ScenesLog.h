#pragma once

#include <QLoggingCategory>

// miraduoka.scenes: the picture index and the pictures.
Q_DECLARE_LOGGING_CATEGORY(lcScenes)
