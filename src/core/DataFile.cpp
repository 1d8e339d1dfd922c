// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "DataFile.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace DataFile {

namespace {

QString systemWords(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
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

Contents refused(Contents::Refusal refusal, const QString &reason, qint64 size = 0)
{
    Contents c;
    c.refusal = refusal;
    c.reason = reason;
    c.size = size;
    return c;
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

private:
    int m_fd;
};

} // namespace

Contents read(const QString &path, qint64 maxBytes)
{
    const QByteArray name = QFile::encodeName(path);
    // Looked at before opening: opening a device may already do something.
    struct stat before;
    if (::stat(name.constData(), &before) != 0)
        return refused(Contents::Refusal::CannotOpen, systemWords(errno));
    if (!S_ISREG(before.st_mode))
        return refused(Contents::Refusal::NotAFile, whatItIs(before.st_mode));

    // Without blocking, and looked at again: the path may have been replaced in between.
    const Descriptor fd(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0)
        return refused(Contents::Refusal::CannotOpen, systemWords(errno));
    struct stat opened;
    if (::fstat(fd.get(), &opened) != 0)
        return refused(Contents::Refusal::CannotOpen, systemWords(errno));
    if (!S_ISREG(opened.st_mode))
        return refused(Contents::Refusal::NotAFile, whatItIs(opened.st_mode));
    if (opened.st_size > maxBytes)
        return refused(Contents::Refusal::TooLarge, QString(), opened.st_size);

    // One byte more than allowed shows a file that grew while it was read.
    Contents c;
    c.bytes.resize(qsizetype(opened.st_size) + 1);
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
            return refused(Contents::Refusal::CannotOpen, systemWords(errno));
        if (n == 0)
            break;
        filled += n;
    }
    c.bytes.truncate(filled);
    c.size = filled;
    return c;
}

bool isSafeToRead(const QString &path)
{
    struct stat info;
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return true; // absent (or out of reach): opening it fails at once
    return S_ISREG(info.st_mode);
}

} // namespace DataFile
