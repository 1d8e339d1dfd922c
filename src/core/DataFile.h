// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>

#include "Result.h"

// The files a parent may replace in the program folder (the picture index, pictures,
// command sets, the speech model's tokens, the pinyin table) are read only when they are
// regular files. A named pipe or a device in their place would block the reader for good,
// or never end: such a path is refused with a reason and never opened.
namespace DataFile {

struct Contents
{
    enum class Refusal { None, CannotOpen, NotAFile, TooLarge };

    QByteArray bytes;
    Refusal refusal = Refusal::None;
    // Parent-readable: the system's own words ("No such file or directory"), or what stands
    // at the path instead of a file.
    QString reason;
    // The same in plain Chinese for a parent's note, without the system's English words
    // ("文件不存在", "没有读取权限"); those go to the log.
    QString plainReason;
    qint64 size = 0; // of the file, also when it is too large

    bool ok() const { return refusal == Refusal::None; }
};

// Reads the whole file when it is a regular file of at most maxBytes; otherwise nothing is
// read. Never waits on the file.
Contents read(const QString &path, qint64 maxBytes);
// The same checks, without reading: what read() would refuse, or the file's size.
Contents look(const QString &path, qint64 maxBytes);

// Writes a whole file safely: beside it first, renamed over it only when every byte is on
// the disk, so that a failure (a full disk) leaves the old file, or none, never a part of
// one. The failure comes in parent-readable words; the system's go to the log.
Result<> write(const QString &path, const QByteArray &bytes);

// Whether a file that is read when it exists can be read without waiting: the path is
// absent or a regular file. For readers that open the file themselves (settings).
bool isSafeToRead(const QString &path);

} // namespace DataFile
