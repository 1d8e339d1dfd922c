// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/Result.h"

#include "Scene.h"

#include <QList>
#include <QPointF>
#include <QString>
#include <optional>

// How the picture sits on its card.
enum class Placement {
    Stand, // feet on the scene's ground
    Float, // centred: flying, swimming, or a thing shown on its own
    Boat,  // hull a little below the water line
    Bottom // a landscape piece that fills the lower card edge to edge
};

enum class Layout { Full, Face, Near, Small, Pair, Group, Swarm };

// One of the nine pictures of an item, written in the item table as
// "source modifiers...", e.g. "noto:tiger flip grass" or "draw:gourd.2 tilt".
struct Shot
{
    QString prefix;  // icon set, or "draw" for one of our own drawings (data/art/items)
    QString name;
    int variant = 0; // drawings come in numbered variants: name-N.svg
    QList<std::pair<QString, QString>> swaps; // SVG colour replacements
    QString paint;   // colours for a one-colour silhouette
    int hue = 0;
    Layout layout = Layout::Full;
    QPointF focus{0.5, 0.4};
    bool flip = false;
    double tilt = 0;
    std::optional<Scene> scene;
    std::optional<Placement> place;
};

Result<Shot> parseShot(const QString &text);
