// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Game.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

int main(int argc, char *argv[])
{
#ifdef __GLIBC__
    // Every thread (the spotter's, the second way's loader, the picture and drawing pools,
    // Qt's own) would otherwise get a heap of its own, each keeping what its work freed.
    // Set before any thread starts, so that it holds for every one of them.
    mallopt(M_ARENA_MAX, 2);
#endif
    return Game::run(argc, argv);
}
