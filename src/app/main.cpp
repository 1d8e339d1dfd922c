// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Game.h"
#include "GameHeap.h"

int main(int argc, char *argv[])
{
    useGameHeap();
    return Game::run(argc, argv);
}
