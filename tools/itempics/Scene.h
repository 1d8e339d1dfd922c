// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QPainter>
#include <QString>

// Soft backgrounds a picture is set on. Plain paper colours first, then little scenes.
enum class Scene {
    Cream, Pink, Mint, Blue, Lilac, Lemon, Peach,
    Sky, Sunset, Grass, Meadow, Savanna, Desert, Forest, Jungle, Mountain,
    Sea, Dusk, Underwater, Beach, Pond, Ice, Field, Garden, Table, Road, Wall, Rain, Night, Space,
};

// Where a standing thing puts its feet, as a fraction of the card height; 0 when the
// scene has no ground and the picture simply floats in the middle.
struct SceneInfo
{
    double ground = 0;
};

bool sceneFromName(QStringView name, Scene *scene);
SceneInfo paintScene(QPainter &p, const QRectF &card, Scene scene, quint32 seed);
