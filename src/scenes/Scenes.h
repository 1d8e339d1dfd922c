// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "ui/Design.h"

#include <QList>
#include <QString>

namespace scenes {

// An item word of a scene: what the child says (and the label shows), what is looked up in
// the picture index, and whether the pictures come before the label.
struct ItemRow
{
    QString spoken;
    QString lookedUp;
    bool picturesFirst = false;
    QRect area; // where the word is painted: the ink of its letters
};

// A picture-word scene as Scenes.json describes it: its design (whose commands are the three
// every scene has: exit, return, help), the command set it listens with, and its items in
// the order they are painted, each with the place its word is painted.
struct Scene
{
    design::Screen design;
    int commandSetPosition = 0;
    // The help picture of one scene hides the scene before the help screen shows.
    bool helpClickHidesFirst = false;
    QList<ItemRow> items;
};

// The scenes from a Scenes.json document; the reason when it is not one.
Result<QList<Scene>> fromJson(const QJsonObject &document);
// The game's three scenes: animals, plants, man-made objects.
const QList<Scene> &all();

} // namespace scenes
