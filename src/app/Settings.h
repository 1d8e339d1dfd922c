#pragma once

#include <QString>
#include <QStringList>

// What a parent may set: a line in the settings file of the user's config folder
// (~/.config/miraduoka/miraduoka.ini: "sounds=false"), or an option on the command line,
// which wins.
struct Settings
{
    bool sounds = true;

    // Reads the file (writing it with the defaults when there is none, so a parent finds
    // the line to change) and then the command line. Ends the program with a usage note
    // on an unknown option, as command-line programs do.
    static Settings load(const QStringList &arguments);
};
