// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QSet>
#include <QString>

// Lets each parent-readable notice through once: a child should not be interrupted again
// and again by the same remark about the microphone or the words.
class NoticeFilter
{
public:
    // True the first time a notice is seen (since the last forget()).
    bool firstTime(const QString &notice);
    // Counts a notice as said without saying it.
    void markSaid(const QString &notice) { m_said.insert(notice); }
    // Every notice may be said again (a cause went away and may come back).
    void forget() { m_said.clear(); }

private:
    QSet<QString> m_said;
};
