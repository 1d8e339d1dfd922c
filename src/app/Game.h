#pragma once

class QApplication;

// Starts the game on its main menu and runs it until the last screen is unloaded.
// The speech recognisers must be installed before.
int runGame(QApplication &app);
