// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Result.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

// What the child practised: one line a shown word, appended to a plain tab-separated file a
// parent can open in a spreadsheet (~/.local/share/miraduoka/practice.tsv):
//   2027-01-03T15:14:16+01:00 <tab> 动物 <tab> 老虎 <tab> said
// The game only ever appends; a hand-edited, cut-short or huge file is read as far as it goes
// and never rewritten. Nothing of it leaves the computer.
class PracticeLog
{
public:
    enum class Way { Said, Clicked };

    struct Entry
    {
        QDateTime when;
        QString screen;
        QString word;
        Way way = Way::Said;
    };

    struct Reading
    {
        QList<Entry> entries;   // oldest first
        int unreadLines = 0;    // lines that are no practice line (a parent's own, one cut short)
        bool onlyTheEnd = false; // the file was larger than MaxReadBytes: its last part was read
        QString problem;        // why the file could not be read at all; empty otherwise
    };

    explicit PracticeLog(QString path);
    // The running user's file, in the XDG data home.
    static QString defaultFile();
    const QString &path() const { return m_path; }

    // One line at the end of the file (made with its folder when missing). A file that cannot
    // be written gives the reason; the caller makes it a note and plays on.
    Result<> append(const Entry &entry) const;
    Result<> append(const QString &screen, const QString &word, Way way) const;

    // The practice lines, at most the last MaxReadBytes of the file.
    Reading read() const;
    static Reading parse(const QByteArray &text, bool fromTheMiddle);

    // Starts an empty record; the old one stays beside it as practice.tsv.old, in case the
    // button was pressed by mistake. The reason when it cannot.
    Result<> clear() const;

    static QString wayName(Way way) { return way == Way::Said ? QStringLiteral("said") : QStringLiteral("clicked"); }
    static constexpr qint64 MaxReadBytes = 10 * 1024 * 1024;
    // The first line of a new file, for a spreadsheet's columns.
    static constexpr const char *Heading = "time\tscreen\tword\thow";

private:
    QString m_path;
};

// The last seven days of a record.
struct PracticeWeek
{
    struct Counts
    {
        int said = 0;
        int clicked = 0;
        int total() const { return said + clicked; }
    };
    QDate firstDay;           // six days before lastDay
    QDate lastDay;            // today
    QList<int> perDay;        // seven counts, firstDay first
    QHash<QString, Counts> byWord; // over the seven days
    // Every word ever said in the record, whenever it was.
    QHash<QString, int> everSaid;

    Counts counts(const QString &word) const { return byWord.value(word); }
    bool neverSaid(const QString &word) const { return !everSaid.contains(word); }
    int total() const;

    static PracticeWeek of(const QList<PracticeLog::Entry> &entries, const QDate &today);
};
