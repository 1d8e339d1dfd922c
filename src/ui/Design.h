// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/Result.h"

#include <QJsonObject>
#include <QList>
#include <QRect>
#include <QSize>
#include <QString>

// A screen's fixed design, read from a JSON file that lives beside the screen: its window
// title, its stage and background, its controls in stacking order (bottom first), and its
// commands. Positions are stage pixels.
namespace design {

enum class Kind {
    Image,         // lightweight picture: hot area, highlight or picture slot
    PictureBox,    // a hidden picture buffer
    Label,         // a word display
    HiddenList,    // file list, list box, combo box: kept as data, never shown
    ListeningSign, // the mascot that shows the child the game is listening
};

struct Control
{
    QString name;
    Kind kind = Kind::Image;
    QRect rect;
    bool visibleAtLoad = true;
    QString picture; // resource name under :/art/, or empty
    QJsonObject extra; // what a kind of control needs beyond these
};

// A command of the screen: the word painted on the stage (or only said), the hot area over
// it and the highlight shown while the pointer is there (none for a word that is only said),
// and what the screen does: its own action name, with the screen or web address it needs.
struct Command
{
    QString word;
    QString hotArea;
    QString highlight;
    QString action;
    QString screen;
    QString address;
};

struct Screen
{
    QString name;  // how other screens ask for this one
    QString title; // the window's title
    QString stageName;
    QString background;
    QList<Control> controls;
    QList<Command> commands;
    // Moving onto a hot area hides the other highlights too.
    bool oneHighlightAtATime = false;
    // Everything else the file says, for the screen itself to read.
    QJsonObject extra;

    const Control *control(const QString &name) const;
};

inline constexpr int StageWidth = 1024;
inline constexpr int StageHeight = 768;

// A rectangle written as [left, top, width, height].
Result<QRect> rectOf(const QJsonValue &value);
// A design from its JSON object; the reason when a field is missing or wrong, or a command
// names a control the design does not have.
Result<Screen> fromJson(const QJsonObject &object);
// The commands of a JSON array, as in a design.
Result<QList<Command>> commandsFromJson(const QJsonValue &array);
// A JSON object compiled into the program (":/designs/..."). The program's own designs are
// checked by the tests, so a broken one stops the program at once.
QJsonObject builtIn(const QString &resource);
Screen builtInScreen(const QString &resource);

} // namespace design
