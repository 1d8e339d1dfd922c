// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Shot.h"

#include <QImage>

constexpr int TileWidth = 109;
constexpr int TileHeight = 120;

// Sets the picture on its card the way the shot asks and returns the finished tile.
QImage composeTile(const QImage &picture, const Shot &shot, Placement place, Scene scene, quint32 seed);
