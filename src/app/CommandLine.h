// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// What the program was asked to do, read from its command line before any window exists, so
// that --help, --version and --check work without a display.
struct CommandLine
{
    enum class Task { Play, Check, AddPictures, Record, Print };
    Task task = Task::Play;

    bool typed = false;           // typed words instead of a microphone
    std::optional<bool> sounds;   // --sounds or --no-sounds, over the settings file
    QString checkFolder;          // --check [FOLDER]; empty: the folders the game reads
    QString pictureWord;          // --add-pictures WORD FILE...
    QStringList pictureFiles;
    QString recordWord;           // --record WORD: the family's voice for one word

    // For Task::Print: what to print, where, and the exit status.
    QString text;
    bool toErrorStream = false;
    int exitCode = 0;

    // The arguments without the program's own name. The program called miraduoka-typed plays
    // with typed words.
    static CommandLine parse(const QString &programName, const QStringList &arguments);
    static QString helpText(const QString &programName, const QString &settingsFile);
};
