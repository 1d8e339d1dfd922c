#pragma once

#include "ScreenRegistry.h"

// Makes the screen of the given id (not yet loaded).
Screen *createScreen(ScreenId id);
