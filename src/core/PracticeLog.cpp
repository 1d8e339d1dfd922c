// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "PracticeLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <QTimeZone>

using namespace Qt::StringLiterals;

namespace {

// The data files' area: the record is one of the parent's data files.
Q_LOGGING_CATEGORY(lcData, "miraduoka.data", QtInfoMsg)

// A tab or a line break inside a field would shift the parent's columns.
QString field(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        if (c == u'\t' || c == u'\n' || c == u'\r')
            c = u' ';
    }
    return out.trimmed();
}

// The file for the parent's note; the system's own words about it go to the log.
QString fileError(const QFile &file)
{
    qCWarning(lcData, "%s: %s", qUtf8Printable(file.fileName()), qUtf8Printable(file.errorString()));
    return QDir::toNativeSeparators(file.fileName());
}

} // namespace

PracticeLog::PracticeLog(QString path) : m_path(std::move(path)) {}

QString PracticeLog::defaultFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u"/miraduoka/practice.tsv"_s;
}

Result<> PracticeLog::append(const QString &screen, const QString &word, Way way) const
{
    return append({QDateTime::currentDateTime(), screen, word, way});
}

Result<> PracticeLog::append(const Entry &entry) const
{
    const QFileInfo info(m_path);
    if (!QDir().mkpath(info.absolutePath()))
        return Result<>::failure(u"练习记录写不进去：不能建立文件夹 %1"_s.arg(QDir::toNativeSeparators(info.absolutePath())));
    QFile file(m_path);
    const bool isNew = !info.exists() || info.size() == 0;
    QByteArray line;
    if (isNew) {
        line = QByteArray(Heading) + '\n';
    } else if (file.open(QIODevice::ReadOnly)) {
        // A file cut short (or edited) without its last line break: the new line starts on
        // its own line rather than joining the parent's last one.
        if (file.seek(file.size() - 1) && file.read(1) != "\n")
            line = "\n";
        file.close();
    }
    // Local time with its offset from UTC, so that a parent's spreadsheet and a trip abroad
    // both read it right.
    const QDateTime when = entry.when.toOffsetFromUtc(entry.when.offsetFromUtc());
    line += (when.toString(Qt::ISODate) + u'\t' + field(entry.screen) + u'\t' + field(entry.word) + u'\t'
             + wayName(entry.way) + u'\n')
                .toUtf8();
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return Result<>::failure(u"练习记录写不进去（硬盘满了或者没有写的权限？）："_s + fileError(file));
    if (file.write(line) != line.size() || !file.flush())
        return Result<>::failure(u"练习记录写不进去（硬盘满了？）："_s + fileError(file));
    return {};
}

PracticeLog::Reading PracticeLog::read() const
{
    Reading reading;
    QFile file(m_path);
    if (!QFileInfo(m_path).exists())
        return reading;
    // A pipe or a device would never end: only a plain file is read.
    if (!QFileInfo(m_path).isFile()) {
        reading.problem = u"练习记录 %1 不是一个普通文件"_s.arg(QDir::toNativeSeparators(m_path));
        return reading;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        reading.problem = u"练习记录读不出来："_s + fileError(file);
        return reading;
    }
    const qint64 size = file.size();
    const bool tail = size > MaxReadBytes;
    // The week is at the end of the file: a huge one is read from there.
    if (tail)
        file.seek(size - MaxReadBytes);
    Reading parsed = parse(file.read(MaxReadBytes), tail);
    parsed.onlyTheEnd = tail;
    return parsed;
}

PracticeLog::Reading PracticeLog::parse(const QByteArray &text, bool fromTheMiddle)
{
    Reading reading;
    QList<QByteArray> lines = text.split('\n');
    // Read from the middle of the file, the first piece is the end of a line.
    if (fromTheMiddle && !lines.isEmpty())
        lines.removeFirst();
    for (const QByteArray &raw : std::as_const(lines)) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line == QLatin1StringView(Heading))
            continue;
        const QStringList fields = line.split(u'\t');
        Entry entry;
        bool ok = fields.size() >= 4;
        if (ok) {
            entry.when = QDateTime::fromString(fields[0].trimmed(), Qt::ISODate);
            entry.screen = fields[1].trimmed();
            entry.word = fields[2].trimmed();
            const QString way = fields[3].trimmed().toLower();
            entry.way = way == u"said" ? Way::Said : Way::Clicked;
            ok = entry.when.isValid() && !entry.word.isEmpty() && (way == u"said" || way == u"clicked");
        }
        if (ok)
            reading.entries << entry;
        else
            ++reading.unreadLines;
    }
    return reading;
}

Result<> PracticeLog::clear() const
{
    if (!QFileInfo::exists(m_path))
        return {};
    const QString old = m_path + u".old"_s;
    if (QFileInfo::exists(old) && !QFile::remove(old))
        return Result<>::failure(u"旧的练习记录 %1 删不掉"_s.arg(QDir::toNativeSeparators(old)));
    QFile file(m_path);
    if (!file.rename(old))
        return Result<>::failure(u"练习记录清不掉："_s + fileError(file));
    return {};
}

int PracticeWeek::total() const
{
    int sum = 0;
    for (int n : perDay)
        sum += n;
    return sum;
}

PracticeWeek PracticeWeek::of(const QList<PracticeLog::Entry> &entries, const QDate &today)
{
    PracticeWeek week;
    week.lastDay = today;
    week.firstDay = today.addDays(-6);
    week.perDay = QList<int>(7, 0);
    for (const PracticeLog::Entry &e : entries) {
        if (e.way == PracticeLog::Way::Said)
            ++week.everSaid[e.word];
        // The day as the family lived it: the local date of the moment.
        const QDate day = e.when.toLocalTime().date();
        const qint64 index = week.firstDay.daysTo(day);
        if (index < 0 || index > 6)
            continue;
        ++week.perDay[index];
        Counts &c = week.byWord[e.word];
        if (e.way == PracticeLog::Way::Said)
            ++c.said;
        else
            ++c.clicked;
    }
    return week;
}
