// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>

namespace speech {

// The token table of a keyword model (tokens.txt: one "token number" a line), checked before
// the speech library sees it. The library reads whatever pairs it can and ends the whole
// process when a keyword it is set up with has a token the table lacks; a table that passes
// here, and holds every token of those keywords, cannot do that.
class ModelTokens
{
public:
    // Reads and checks the file; a file that is no regular file or larger than MaxFileBytes
    // is refused unread.
    static ModelTokens read(const QString &path);
    static ModelTokens parse(const QByteArray &text);

    // Why the table cannot be handed to the library (empty when it can): a line that is not
    // a token and its number, a token or a number given twice, numbers that are not 0 to
    // N-1, no tokens at all.
    const QString &problem() const { return m_problem; }
    bool isUsable() const { return m_problem.isEmpty(); }

    // The tokens among these that the table lacks.
    QStringList missing(const QStringList &tokens) const;
    // The sounds of the model: every token but the blank, start/end, unknown and the
    // disambiguation symbols (<...> and #n). Empty for an unusable table.
    const QSet<QString> &sounds() const { return m_sounds; }
    // The text as read, for the library (only meaningful when usable).
    const QByteArray &text() const { return m_text; }

    static constexpr qint64 MaxFileBytes = 4 * 1024 * 1024;

private:
    QString m_problem;
    QSet<QString> m_tokens;
    QSet<QString> m_sounds;
    QByteArray m_text;
};

} // namespace speech
