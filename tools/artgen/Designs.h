// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/Result.h"

#include <QList>
#include <QRect>
#include <QString>

// What the artwork takes from the screens' design files (the same files the game reads):
// the words to paint and where they go.

// A command word with a hot area: the highlight picture shown over it, and where.
struct CommandPicture
{
    QString word; // lines separated by '\n'
    QString file;
    QRect rect;
};

// A word painted straight onto the background, the ink of its letters filling area.
struct PaintedItem
{
    QString word;
    QRect area;
};

// A line of words painted into box.
struct PaintedLine
{
    QString text;
    QRectF box;
};

struct HelpParagraph
{
    QString lead; // a short heading run in
    QString body;
    bool signature = false;
};

struct ScreenArt
{
    QString name;
    QString file;    // the background picture
    QString drawing; // the SVG of data/art it is painted on
    QList<CommandPicture> buttons;
    QList<CommandPicture> links; // lines of text on banners, opening a web page
    QList<PaintedItem> items;
};

struct Designs
{
    ScreenArt menu;
    PaintedLine title;
    PaintedLine slogan;
    QList<ScreenArt> scenes;
    ScreenArt help;
    QString heading;
    QString subheading;
    QList<HelpParagraph> paragraphs;
};

// The main menu's, the scenes' and the help page's design files; the reason when one is
// missing, broken or lacks something the artwork needs.
Result<Designs> readDesigns(const QString &menuFile, const QString &scenesFile, const QString &helpFile);
