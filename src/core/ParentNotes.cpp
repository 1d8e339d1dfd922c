// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ParentNotes.h"

#include <QLoggingCategory>

namespace {
// Keeps the parent's notes in two parallel lists, where one index stands for a note's key and its
// text. add goes through set, which logs, stores and then signals; clear and clearOthers take
// notes out through remove, which keeps the lists in step, and signal only when something went.
Q_LOGGING_CATEGORY(lcNotes, "miraduoka.notes", QtInfoMsg)
}

void ParentNotes::add(const QString &note)
{
    set(note, note);
}

void ParentNotes::set(const QString &key, const QString &text)
{
    if (text.isEmpty()) {
        clear(key);
        return;
    }
    const qsizetype at = m_keys.indexOf(key);
    if (at >= 0 && m_notes.at(at) == text)
        return;
    qCWarning(lcNotes, "%s", qUtf8Printable(text));
    if (at >= 0) {
        // A replaced text keeps its place, and so its age when the oldest must go.
        m_notes[at] = text;
    } else {
        if (m_notes.size() == MostNotes) {
            m_keys.removeFirst();
            m_notes.removeFirst();
        }
        m_keys << key;
        m_notes << text;
    }
    // Sent for a replaced text as well, once both lists are up to date.
    Q_EMIT added(text);
    Q_EMIT changed();
}

void ParentNotes::clear(const QString &key)
{
    const qsizetype at = m_keys.indexOf(key);
    if (at < 0)
        return;
    qCInfo(lcNotes, "no longer: %s", qUtf8Printable(m_notes.at(at)));
    remove(at);
    Q_EMIT changed();
}

void ParentNotes::clearOthers(const QString &prefix, const QSet<QString> &keep)
{
    bool any = false;
    // Backwards, so that a removal does not shift the entries still to be checked.
    for (qsizetype i = m_keys.size() - 1; i >= 0; --i) {
        if (m_keys.at(i).startsWith(prefix) && !keep.contains(m_keys.at(i))) {
            qCInfo(lcNotes, "no longer: %s", qUtf8Printable(m_notes.at(i)));
            remove(i);
            any = true;
        }
    }
    if (any)
        Q_EMIT changed();
}

bool ParentNotes::has(const QString &key) const
{
    return m_keys.contains(key);
}

void ParentNotes::remove(qsizetype at)
{
    m_keys.removeAt(at);
    m_notes.removeAt(at);
}
