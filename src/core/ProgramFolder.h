#pragma once

#include <QString>

// The folder of the executable, where the installation data lies: command sets, the picture
// index and pictures, fonts, the speech library and model. Tests use a folder of their own.
class ProgramFolder
{
public:
    explicit ProgramFolder(QString path) : m_path(std::move(path)) {}
    // The folder of the running executable.
    static ProgramFolder ofExecutable();

    const QString &path() const { return m_path; }
    // path() + "/" + relative
    QString file(const QString &relative) const;

private:
    QString m_path;
};
