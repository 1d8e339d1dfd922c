// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>

// Where the installation data lies: the folder of the executable (command sets, the picture
// index and pictures, fonts, the speech library and model), and a folder of the user's own
// with the same layout (~/.local/share/miraduoka), whose files replace the program folder's
// files of the same name. Tests use folders of their own.
class ProgramFolder
{
public:
    explicit ProgramFolder(QString path, QString userPath = QString());
    // The folder of the running executable, with the user's folder over it.
    static ProgramFolder ofExecutable();
    // The user's folder of the running user: ~/.local/share/miraduoka.
    static QString userFolder();
    // $XDG_DATA_HOME or $XDG_CONFIG_HOME where it is an absolute path, else ~/.local/share or
    // ~/.config: the XDG rules call a relative value invalid, to be ignored (it would mean a
    // different folder for every folder the game is started from).
    static QString dataHome();
    static QString configHome();

    const QString &path() const { return m_path; }
    const QString &userPath() const { return m_userPath; }

    // The user's file where there is one under that name (whatever it is), else the program
    // folder's: path() + "/" + relative.
    QString file(const QString &relative) const;
    // The first of these names that is there, the user's folder before the program folder;
    // the program folder's first name when none is.
    QString firstOf(const QStringList &relatives) const;
    // The program folder's own file, never the user's: for the parts the game runs (the
    // speech library), which a data folder must not replace.
    QString programFile(const QString &relative) const;
    // The entries of a folder (relative, "" for the top) in either place, each name once: the
    // program folder's in name order, then the user's own that the program folder lacks.
    // Linear in the number of entries, also for a user's folder of 100,000 files.
    QStringList entries(const QString &relativeFolder = QString()) const;
    // The entries of one place only.
    QStringList programEntries(const QString &relativeFolder = QString()) const;
    QStringList userEntries(const QString &relativeFolder = QString()) const;

private:
    QString m_path;
    QString m_userPath;
};
