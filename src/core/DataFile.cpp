// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "DataFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QLoggingCategory>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace DataFile {

namespace {

Q_LOGGING_CATEGORY(lcData, "miraduoka.data", QtInfoMsg)

QString systemWords(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QString plainWords(int error)
{
    switch (error) {
    case ENOENT:
        return u"文件不存在"_s;
    case ENOTDIR:
        return u"路径里有一段不是文件夹"_s;
    case EACCES:
    case EPERM:
        return u"没有读取权限"_s;
    case ELOOP:
        return u"链接绕成了圈"_s;
    case ENAMETOOLONG:
        return u"路径太长"_s;
    case EIO:
        return u"磁盘读不出来"_s;
    default:
        return u"读不出来"_s;
    }
}

QString whatItIs(mode_t mode)
{
    if (S_ISFIFO(mode))
        return u"这不是普通文件，而是命名管道"_s;
    if (S_ISDIR(mode))
        return u"这是文件夹，不是文件"_s;
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return u"这不是普通文件，而是设备"_s;
    if (S_ISSOCK(mode))
        return u"这不是普通文件，而是套接字"_s;
    return u"这不是普通文件"_s;
}

Contents refused(Contents::Refusal refusal, const QString &reason, qint64 size = 0, const QString &plain = QString())
{
    Contents c;
    c.refusal = refusal;
    c.reason = reason;
    c.plainReason = plain.isEmpty() ? reason : plain;
    if (refusal == Contents::Refusal::TooLarge)
        c.plainReason = u"文件太大（%1 KB）"_s.arg((size + 1023) / 1024);
    c.size = size;
    return c;
}

Contents failed(const QString &path, int error)
{
    qCInfo(lcData, "%s cannot be read: %s", qUtf8Printable(path), std::strerror(error));
    return refused(Contents::Refusal::CannotOpen, systemWords(error), 0, plainWords(error));
}

class Descriptor
{
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int get() const { return m_fd; }
    void reset(int fd)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }

private:
    int m_fd;
};

// Opens the path when it is a regular file of at most maxBytes, checked before opening and
// again after; the descriptor is the caller's.
Contents openChecked(const QString &path, qint64 maxBytes, Descriptor &fd)
{
    const QByteArray name = QFile::encodeName(path);
    // Looked at before opening: opening a device may already do something.
    struct stat before;
    if (::stat(name.constData(), &before) != 0)
        return failed(path, errno);
    if (!S_ISREG(before.st_mode))
        return refused(Contents::Refusal::NotAFile, whatItIs(before.st_mode));

    // Without blocking, and looked at again: the path may have been replaced in between.
    fd.reset(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0)
        return failed(path, errno);
    struct stat opened;
    if (::fstat(fd.get(), &opened) != 0)
        return failed(path, errno);
    if (!S_ISREG(opened.st_mode))
        return refused(Contents::Refusal::NotAFile, whatItIs(opened.st_mode));
    if (opened.st_size > maxBytes)
        return refused(Contents::Refusal::TooLarge, QString(), opened.st_size);
    Contents c;
    c.size = opened.st_size;
    return c;
}

} // namespace

Contents look(const QString &path, qint64 maxBytes)
{
    Descriptor fd(-1);
    return openChecked(path, maxBytes, fd);
}

Contents read(const QString &path, qint64 maxBytes)
{
    Descriptor fd(-1);
    const Contents checked = openChecked(path, maxBytes, fd);
    if (!checked.ok())
        return checked;

    // One byte more than allowed shows a file that grew while it was read.
    Contents c;
    c.bytes.resize(qsizetype(checked.size) + 1);
    qsizetype filled = 0;
    for (;;) {
        if (filled == c.bytes.size()) {
            if (filled > maxBytes)
                return refused(Contents::Refusal::TooLarge, QString(), filled);
            c.bytes.resize(std::min<qsizetype>(qsizetype(maxBytes) + 1, filled * 2 + 4096));
        }
        const ssize_t n = ::read(fd.get(), c.bytes.data() + filled, size_t(c.bytes.size() - filled));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return failed(path, errno);
        if (n == 0)
            break;
        filled += n;
    }
    c.bytes.truncate(filled);
    c.size = filled;
    return c;
}

Result<> write(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Unbuffered, so that a write that fails is seen by the write itself and not lost in the
    // flush on closing, after which the part written would be renamed into place.
    QSaveFile file(path);
    const auto failed = [&](const QString &detail) {
        qCWarning(lcData, "%s cannot be written: %s", qUtf8Printable(path), qUtf8Printable(detail));
        file.cancelWriting();
        return Result<>::failure(u"%1 没能写进去（磁盘可能满了，或者文件夹不让写），原来的文件没有动"_s.arg(path));
    };
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return failed(file.errorString());
    if (file.write(bytes) != bytes.size() || !file.flush())
        return failed(file.errorString());
    if (!file.commit())
        return failed(file.errorString());
    // What was renamed into place must be what was written.
    const Contents check = read(path, bytes.size() + 1);
    if (!check.ok() || check.bytes != bytes) {
        qCWarning(lcData, "%s did not keep what was written", qUtf8Printable(path));
        QFile::remove(path);
        return Result<>::failure(u"%1 写进去又读出来不一样（磁盘可能满了），已经删掉"_s.arg(path));
    }
    return {};
}

bool isSafeToRead(const QString &path)
{
    struct stat info;
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return true; // absent (or out of reach): opening it fails at once
    return S_ISREG(info.st_mode);
}

} // namespace DataFile
