// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QStringList>

// What the game has to tell a parent and not the child: a picture that cannot be read, words
// that cannot be heard, a recogniser that is missing. Each goes to the log every time it
// happens and is kept once, for the listening sign's note; nothing stops the game.
class ParentNotes : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    void add(const QString &note);
    const QStringList &notes() const { return m_notes; }

Q_SIGNALS:
    // A note that was not there before.
    void added(const QString &note);

private:
    QStringList m_notes;
};
