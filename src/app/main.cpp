// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Game.h"

int main(int argc, char *argv[])
{
    return Game::run(argc, argv);
}
