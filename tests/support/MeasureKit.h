// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What the benchmarks measure the game with: the memory a process holds, and a screen of a
// family's size drawn off screen.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QSize>
#include <QString>

namespace testkit {

// A field of the process's status in kB: "VmHWM:" (the peak so far) or "VmRSS:" (now); this
// process by default. -1 where it cannot be read.
inline qint64 memoryKb(const char *field = "VmHWM:", qint64 pid = 0)
{
    QFile status(pid > 0 ? QStringLiteral("/proc/%1/status").arg(pid) : QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qsizetype(qstrlen(field))).trimmed().split(' ').front().toLongLong();
    }
    return -1;
}

// The QT_QPA_PLATFORM for Qt's off-screen platform with one screen of that many pixels, its
// description written into the folder; the platform's own small screen where it cannot be.
inline QByteArray offscreenPlatform(const QString &folder, QSize pixels)
{
    QFile screen(QDir(folder).filePath(QStringLiteral("screen.json")));
    const QByteArray description = QStringLiteral(
        R"({"screens": [{"name": "bench", "x": 0, "y": 0, "width": %1, "height": %2, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                                       .arg(pixels.width())
                                       .arg(pixels.height())
                                       .toUtf8();
    if (!screen.open(QIODevice::WriteOnly) || screen.write(description) != description.size())
        return "offscreen";
    return "offscreen:configfile=" + QFile::encodeName(screen.fileName());
}

} // namespace testkit
