// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QSet>
#include <QStringList>

// What the game has to tell a parent and not the child: a picture that cannot be read, words
// that cannot be heard, a recogniser that is missing. Each goes to the log every time it
// happens and is kept once, for the listening sign's note; nothing stops the game.
//
// A note stands under a key that names its problem: setting the key again replaces the text,
// and clearing it takes the note away once the problem is fixed. The pictures of the index
// entry N stand under "999/N", whoever finds the problem (a scene showing them, the game's
// own check), so that one entry makes one note. Notes given without a key are keyed by their
// own text.
class ParentNotes : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // A note keyed by its own text; it stays until cleared by that text.
    void add(const QString &note);
    // The note for a problem; an empty text clears it.
    void set(const QString &key, const QString &text);
    void clear(const QString &key);
    // Clears every note whose key starts with the prefix and is not in keep: what a check of
    // one kind no longer finds.
    void clearOthers(const QString &prefix, const QSet<QString> &keep);
    bool has(const QString &key) const;
    const QStringList &keys() const { return m_keys; }
    static QString entryKey(const QString &folderNumber) { return QStringLiteral("999/") + folderNumber; }

    // The texts, oldest first.
    const QStringList &notes() const { return m_notes; }

    // The largest number of notes kept: a game left running for days must not grow without
    // end. Past it the oldest go.
    static constexpr qsizetype MostNotes = 20;

Q_SIGNALS:
    // A note that was not there before.
    void added(const QString &note);
    // Any change: a note added, replaced or gone.
    void changed();

private:
    void remove(qsizetype at);

    QStringList m_keys;
    QStringList m_notes; // the same order as the keys
};
