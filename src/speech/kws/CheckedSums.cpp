// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "CheckedSums.h"

#include "core/DataFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QSaveFile>
#include <QSet>

#include <algorithm>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace speech {

namespace {

struct Cache
{
    QMutex mutex;
    bool pathSet = false;
    QString path;
    bool read = false;
    QSet<QByteArray> entries; // one line each: path, size, times, inode, sum
};

Cache &cache()
{
    static auto *c = new Cache; // outlives every loader
    return *c;
}

QString defaultFile()
{
    // The XDG rules: a relative value is invalid and ignored.
    QString base = qEnvironmentVariable("XDG_CACHE_HOME");
    if (base.isEmpty() || QDir::isRelativePath(base)) {
        const QString home = QDir::homePath();
        if (home.isEmpty() || QDir::isRelativePath(home) || home == u"/")
            return QString();
        base = home + u"/.cache"_s;
    }
    return base + u"/miraduoka/checked-sums"_s;
}

// The file's identity now: what a change to it would change. Empty when it is no regular file.
QByteArray identity(const QString &path, qint64 size, const QByteArray &sha256)
{
    struct stat st{};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size != size)
        return {};
    return QFile::encodeName(QFileInfo(path).absoluteFilePath()).toPercentEncoding() + ' ' + QByteArray::number(qint64(st.st_size))
        + ' ' + QByteArray::number(qint64(st.st_mtim.tv_sec)) + '.' + QByteArray::number(qint64(st.st_mtim.tv_nsec)) + ' '
        + QByteArray::number(qint64(st.st_ctim.tv_sec)) + '.' + QByteArray::number(qint64(st.st_ctim.tv_nsec)) + ' '
        + QByteArray::number(quint64(st.st_dev)) + ':' + QByteArray::number(quint64(st.st_ino)) + ' ' + sha256;
}

void readCache(Cache &c)
{
    if (c.read)
        return;
    c.read = true;
    if (c.path.isEmpty())
        return;
    const DataFile::Contents contents = DataFile::read(c.path, 64 * 1024);
    if (!contents.ok())
        return;
    for (const QByteArray &line : contents.bytes.split('\n')) {
        if (!line.isEmpty())
            c.entries.insert(line);
    }
}

void remember(Cache &c, const QByteArray &entry)
{
    c.entries.insert(entry);
    if (c.path.isEmpty() || !QDir().mkpath(QFileInfo(c.path).absolutePath()))
        return;
    QSaveFile out(c.path);
    if (!out.open(QIODevice::WriteOnly))
        return; // a cache that cannot be written only costs the time it saves
    QList<QByteArray> lines(c.entries.cbegin(), c.entries.cend());
    std::sort(lines.begin(), lines.end());
    // A few files at a time; an old entry names a file as it was and is harmless.
    while (lines.size() > 64)
        lines.removeFirst();
    out.write(lines.join('\n') + '\n');
    out.commit();
}

} // namespace

QString checkedSumsFile()
{
    Cache &c = cache();
    QMutexLocker lock(&c.mutex);
    if (!c.pathSet) {
        c.path = defaultFile();
        c.pathSet = true;
    }
    return c.path;
}

void setCheckedSumsFile(const QString &path)
{
    Cache &c = cache();
    QMutexLocker lock(&c.mutex);
    c.path = path;
    c.pathSet = true;
    c.read = false;
    c.entries.clear();
}

bool hasSha256(const QString &path, qint64 size, const QByteArray &sha256, QString *why)
{
    checkedSumsFile();
    Cache &c = cache();
    const QByteArray before = identity(path, size, sha256);
    {
        QMutexLocker lock(&c.mutex);
        readCache(c);
        if (!before.isEmpty() && c.entries.contains(before))
            return true;
    }
    const DataFile::Contents contents = DataFile::read(path, size);
    if (!contents.ok() || contents.size != size) {
        if (why) {
            *why = !contents.ok() && !contents.reason.isEmpty() ? contents.reason
                                                                 : u"%1 bytes rather than %2"_s.arg(contents.size).arg(size);
        }
        return false;
    }
    if (QCryptographicHash::hash(contents.bytes, QCryptographicHash::Sha256).toHex() != sha256) {
        if (why)
            *why = u"its SHA-256 differs"_s;
        return false;
    }
    // Remembered only when nothing changed while it was read.
    if (!before.isEmpty() && identity(path, size, sha256) == before) {
        QMutexLocker lock(&c.mutex);
        remember(c, before);
    }
    return true;
}

} // namespace speech
