// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QSet>
#include <QFileInfo>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Anything under the name counts, also a link to nowhere: it replaces the program's file and
// fails as it would.
bool isThere(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

QString joined(const QString &folder, const QString &relative)
{
    return relative.isEmpty() ? folder : folder + u'/' + relative;
}

} // namespace

ProgramFolder::ProgramFolder(QString path, QString userPath) : m_path(std::move(path)), m_userPath(std::move(userPath)) {}

ProgramFolder ProgramFolder::ofExecutable()
{
    return ProgramFolder(QCoreApplication::applicationDirPath(), userFolder());
}

QString ProgramFolder::userFolder()
{
    return dataHome() + u"/miraduoka"_s;
}

namespace {

QString xdgHome(const char *variable, const QString &fallback)
{
    const QString value = qEnvironmentVariable(variable);
    if (!value.isEmpty() && QDir::isAbsolutePath(value))
        return QDir::cleanPath(value);
    return QDir::homePath() + u'/' + fallback;
}

} // namespace

QString ProgramFolder::dataHome()
{
    return xdgHome("XDG_DATA_HOME", u".local/share"_s);
}

QString ProgramFolder::configHome()
{
    return xdgHome("XDG_CONFIG_HOME", u".config"_s);
}

QString ProgramFolder::file(const QString &relative) const
{
    if (!m_userPath.isEmpty()) {
        const QString own = joined(m_userPath, relative);
        if (isThere(own))
            return own;
    }
    return joined(m_path, relative);
}

QString ProgramFolder::firstOf(const QStringList &relatives) const
{
    for (const QString &folder : {m_userPath, m_path}) {
        if (folder.isEmpty())
            continue;
        for (const QString &relative : relatives) {
            if (isThere(joined(folder, relative)))
                return joined(folder, relative);
        }
    }
    return joined(m_path, relatives.value(0));
}

QString ProgramFolder::programFile(const QString &relative) const
{
    return joined(m_path, relative);
}

namespace {

// Every name of a folder, unsorted: QDir's own sorting stats every entry.
QStringList namesIn(const QString &folder)
{
    QStringList names;
    QDirIterator it(folder, QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        names << it.fileName();
    }
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

QStringList ProgramFolder::programEntries(const QString &relativeFolder) const
{
    return namesIn(joined(m_path, relativeFolder));
}

QStringList ProgramFolder::userEntries(const QString &relativeFolder) const
{
    return m_userPath.isEmpty() ? QStringList() : namesIn(joined(m_userPath, relativeFolder));
}

QStringList ProgramFolder::entries(const QString &relativeFolder) const
{
    QStringList names = programEntries(relativeFolder);
    const QSet<QString> known(names.cbegin(), names.cend());
    for (const QString &name : userEntries(relativeFolder)) {
        if (!known.contains(name))
            names << name;
    }
    return names;
}
