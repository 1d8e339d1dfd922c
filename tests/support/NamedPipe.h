// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// A named pipe where a data file belongs. A reader that opens it would wait for a writer for
// good; while one of these lives, a writer comes by every 100 ms and leaves at once, so such
// a reader gets an empty file and the test fails instead of hanging.

#include <QFile>
#include <QString>
#include <QTest>

#include <atomic>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

class NamedPipe
{
public:
    explicit NamedPipe(const QString &path) : m_path(QFile::encodeName(path))
    {
        QFile::remove(path);
        if (mkfifo(m_path.constData(), 0644) != 0)
            qFatal("cannot make the named pipe %s", m_path.constData());
        m_writer = std::thread([this] {
            while (!m_done) {
                // Succeeds only while somebody waits to read.
                const int fd = ::open(m_path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0)
                    ::close(fd);
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
        });
    }
    ~NamedPipe()
    {
        m_done = true;
        m_writer.join();
        ::unlink(m_path.constData());
    }
    NamedPipe(const NamedPipe &) = delete;
    NamedPipe &operator=(const NamedPipe &) = delete;

private:
    QByteArray m_path;
    std::atomic<bool> m_done{false};
    std::thread m_writer;
};
