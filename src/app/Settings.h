// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/Result.h"

#include <QString>
#include <QStringList>

// What a parent may set: lines in the settings file ("sounds=off") or options on the command
// line, which win. The program reads ~/.config/miraduoka/miraduoka.ini; tests give a file of
// their own.
struct Settings
{
    bool sounds = true;
    // practice=off: no record of the words the child was shown (practice.tsv).
    bool practice = true;

    // The file's settings over the defaults. A file that is not there is written with the
    // defaults, so that a parent finds the line to change; a value that means nothing keeps
    // the default and is named in *notes (in Chinese, with the file and line), as is a file that
    // cannot be read or written.
    static Settings fromFile(const QString &path, QStringList *notes = nullptr);
    // $XDG_CONFIG_HOME/miraduoka/miraduoka.ini (a relative value is ignored).
    static QString defaultFile();

    // "yes", "on", "true", "1" and "no", "off", "false", "0", in any letter case; nothing else.
    static Result<bool> parseSwitch(const QString &text);
};
