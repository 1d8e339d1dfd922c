// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ParentNotes.h"

#include <QLoggingCategory>

namespace {
Q_LOGGING_CATEGORY(lcNotes, "miraduoka.notes", QtInfoMsg)
}

void ParentNotes::add(const QString &note)
{
    qCWarning(lcNotes, "%s", qUtf8Printable(note));
    if (note.isEmpty() || m_notes.contains(note))
        return;
    // A game left running for days must not grow without end.
    constexpr qsizetype MostNotes = 20;
    if (m_notes.size() == MostNotes)
        m_notes.removeFirst();
    m_notes << note;
    Q_EMIT added(note);
}
