// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>

namespace speech {

// Whether the file at that path is a regular file of that size whose SHA-256 is that sum
// (hex). Reading 30 MB of speech libraries and models and summing them took a large part of
// the time to hearing at every start, so a file found good is remembered in the user's cache
// folder with its size, times and inode: unchanged since (a rewrite, a copy or a touch
// changes its change time, which no program can set back), it is not read again. `why` gets
// the reason it is not.
bool hasSha256(const QString &path, qint64 size, const QByteArray &sha256, QString *why = nullptr);

// Where the sums found good are kept (empty: nowhere, as with a relative XDG_CACHE_HOME);
// the tests point it elsewhere.
QString checkedSumsFile();
void setCheckedSumsFile(const QString &path);

} // namespace speech
