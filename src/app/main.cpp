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
    // Set before any thread starts, so that it holds for every one of them. With two heaps,
    // which thread got which decided the listening peak at 1920 x 1080 (130 or 137 MB, run
    // by run); with one it is 130-131, and the threads hardly ever allocate at once.
    mallopt(M_ARENA_MAX, 1);
#endif
    return Game::run(argc, argv);
}
