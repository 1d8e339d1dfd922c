// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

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
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u"/miraduoka"_s;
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

QStringList ProgramFolder::entries(const QString &relativeFolder) const
{
    const auto filters = QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot;
    QStringList names = QDir(joined(m_path, relativeFolder)).entryList(filters, QDir::Name);
    if (!m_userPath.isEmpty()) {
        for (const QString &name : QDir(joined(m_userPath, relativeFolder)).entryList(filters, QDir::Name)) {
            if (!names.contains(name))
                names << name;
        }
    }
    return names;
}
