#include "ProgramFolder.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;

ProgramFolder ProgramFolder::ofExecutable()
{
    return ProgramFolder(QCoreApplication::applicationDirPath());
}

QString ProgramFolder::file(const QString &relative) const
{
    return m_path + u'/' + relative;
}
