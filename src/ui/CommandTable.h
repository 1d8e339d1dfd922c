// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QString>

#include <functional>

// A screen's commands: each row a word, the hot area and highlight over the word where it is
// painted, and what to do. A spoken word and a click on its picture run the same row.
class CommandTable
{
public:
    // Some commands differ between the word said and the picture clicked.
    enum class Origin { Said, Clicked };
    using Action = std::function<void(Origin)>;
    struct Row
    {
        QString word;
        QString hotArea;   // empty for a word that is only said
        QString highlight;
        Action action;
    };

    void add(Row row) { m_rows.append(std::move(row)); }
    const QList<Row> &rows() const { return m_rows; }

    // Runs every row whose word is exactly this text (no trimming, no folding), in table
    // order; false when none matched.
    bool run(const QString &text, Origin origin) const
    {
        bool matched = false;
        const QList<Row> rows = m_rows; // an action may change the table
        for (const Row &row : rows) {
            if (row.word == text) {
                matched = true;
                row.action(origin);
            }
        }
        return matched;
    }

private:
    QList<Row> m_rows;
};
