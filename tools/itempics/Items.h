// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Shot.h"

#include <QList>
#include <QString>
#include <QStringList>

// One word of the game and how its nine pictures are made.
struct Item
{
    int number;
    QString word;
    Placement place;
    QString scenes;    // backgrounds used in turn by pictures that name none
    QStringList shots; // nine picture entries, see parseShot()
};

const QList<Item> &items();
