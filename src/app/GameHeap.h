// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#ifdef __GLIBC__
#include <malloc.h>
#endif

// How the game's process keeps its memory; set first thing in main(), before any thread starts,
// so that it holds for every one of them (the benchmark's listening game does the same).
inline void useGameHeap()
{
#ifdef __GLIBC__
    // Every thread (the spotter's, the second way's loader, the picture and drawing pools,
    // Qt's own) would otherwise get a heap of its own, each keeping what its work freed. With
    // two heaps, which thread got which decided the listening peak at 1920 x 1080 (130 or
    // 137 MB, run by run); with one it is 130-131, and the threads hardly ever allocate at once.
    mallopt(M_ARENA_MAX, 1);
    // A picture of a screen's size, freed, goes back to the system. (By default the first one
    // freed raises the size above which memory is asked of the system to its own, and the
    // pictures after it stay in the heap: a scene opened and left at 1920 x 1080 left the
    // game at 169 MB rather than 156.)
    mallopt(M_MMAP_THRESHOLD, 1024 * 1024);
#endif
}
