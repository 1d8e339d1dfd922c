// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/PracticeLog.h"
#include "support/FileKit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

using namespace Qt::StringLiterals;

namespace {

void write(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QDateTime at(const QDate &day, int hour)
{
    return QDateTime(day, QTime(hour, 0));
}

} // namespace

// The practice record: lines appended and never lost, and the week read from them.
class TestPracticeLog : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_dir.emplace();
        m_path = m_dir->filePath(u"miraduoka/practice.tsv"_s);
    }

    void linesForSaidAndClickedWords()
    {
        const PracticeLog log(m_path);
        const QDateTime when(QDate(2027, 1, 3), QTime(15, 14, 16), QTimeZone(3600));
        QVERIFY(log.append({when, u"动物"_s, u"老虎"_s, PracticeLog::Way::Said}));
        QVERIFY(log.append({when.addSecs(5), u"人造物品"_s, u"小汽车"_s, PracticeLog::Way::Clicked}));
        QCOMPARE(testkit::fileContents(m_path), QByteArray("time\tscreen\tword\thow\n"
                                              "2027-01-03T15:14:16+01:00\t动物\t老虎\tsaid\n"
                                              "2027-01-03T15:14:21+01:00\t人造物品\t小汽车\tclicked\n"));
        const PracticeLog::Reading reading = log.read();
        QCOMPARE(reading.entries.size(), 2);
        QCOMPARE(reading.entries[0].when, when);
        QCOMPARE(reading.entries[1].word, u"小汽车"_s);
        QCOMPARE(reading.entries[1].way, PracticeLog::Way::Clicked);
        QCOMPARE(reading.unreadLines, 0); // the heading is no line to report
    }

    // A tab or a line break inside a word would shift a spreadsheet's columns.
    void fieldsStayInTheirColumns()
    {
        const PracticeLog log(m_path);
        QVERIFY(log.append({QDateTime::currentDateTime(), u"动\t物"_s, u"老\n虎"_s, PracticeLog::Way::Said}));
        const QList<QByteArray> lines = testkit::fileContents(m_path).split('\n');
        QCOMPARE(lines[1].count('\t'), 3);
        QCOMPARE(log.read().entries.front().word, u"老 虎"_s);
    }

    // The parent opened the file in an editor: wrote a remark, a line of their own, and saved
    // it without its last line break. Nothing of it is lost and the next line starts on its own.
    void handEditedOrCutShortFileIsKept()
    {
        QDir().mkpath(QFileInfo(m_path).path());
        const QByteArray edited = "time\tscreen\tword\thow\n"
                                  "2027-01-02T10:00:00+01:00\t动物\t老虎\tsaid\n"
                                  "星期天在奶奶家玩的\n"
                                  "2027-01-02T10:01:00+01:00\t动物\t狮子\tclicked\n"
                                  "2027-01-02T10:02:00+01:00\t动物\t熊猫\tsa"; // cut short
        write(m_path, edited);
        const PracticeLog log(m_path);
        QVERIFY(log.append(u"植物"_s, u"苹果"_s, PracticeLog::Way::Said));
        const QByteArray after = testkit::fileContents(m_path);
        QVERIFY(after.startsWith(QByteArray(edited + "\n")));
        const PracticeLog::Reading reading = log.read();
        QStringList words;
        for (const PracticeLog::Entry &e : reading.entries)
            words << e.word;
        QCOMPARE(words, (QStringList{u"老虎"_s, u"狮子"_s, u"苹果"_s}));
        QCOMPARE(reading.unreadLines, 2); // the remark, the cut line
    }

    void badLines_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("not a date") << "yesterday\t动物\t老虎\tsaid"_ba;
        QTest::newRow("a way of its own") << "2027-01-02T10:00:00\t动物\t老虎\tsung"_ba;
        QTest::newRow("no word") << "2027-01-02T10:00:00\t动物\t\tsaid"_ba;
        QTest::newRow("too few columns") << "2027-01-02T10:00:00\t老虎"_ba;
        QTest::newRow("not UTF-8") << "2027-01-02T10:00:00\t\xb6\xaf\xce\xef\t\xc0\xcf\xbb\xa2\tmaybe"_ba;
        QTest::newRow("binary") << QByteArray("\0\1\2\3\t\t\t", 7);
    }
    void badLines()
    {
        QFETCH(QByteArray, line);
        const PracticeLog::Reading reading =
            PracticeLog::parse("2027-01-02T09:00:00\t动物\t狮子\tsaid\n" + line + "\n2027-01-02T11:00:00\t植物\t苹果\tclicked\n", false);
        QCOMPARE(reading.entries.size(), 2);
        QCOMPARE(reading.unreadLines, 1);
    }

    // A record of years, or a file that is no record at all: the end is read, where the
    // week is, and appending does not rewrite what is there.
    void hugeFileIsReadFromItsEnd()
    {
        QDir().mkpath(QFileInfo(m_path).path());
        {
            QFile f(m_path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            const QByteArray old = "2020-05-01T10:00:00+01:00\t动物\t狮子\tsaid\n";
            QByteArray block;
            while (block.size() < 1024 * 1024)
                block += old;
            for (int i = 0; i < 11; ++i)
                f.write(block);
            f.write("2027-01-02T10:00:00+01:00\t动物\t老虎\tsaid\n");
        }
        const qint64 size = QFileInfo(m_path).size();
        QVERIFY(size > PracticeLog::MaxReadBytes);
        const PracticeLog log(m_path);
        QVERIFY(log.append(u"植物"_s, u"苹果"_s, PracticeLog::Way::Clicked));
        QVERIFY(QFileInfo(m_path).size() > size);
        const PracticeLog::Reading reading = log.read();
        QVERIFY(reading.onlyTheEnd);
        QCOMPARE(reading.unreadLines, 0); // the piece of a line where reading began is left out
        QCOMPARE(reading.entries.last().word, u"苹果"_s);
        QCOMPARE(reading.entries[reading.entries.size() - 2].word, u"老虎"_s);
    }

    // A full disk, or a home where the data folder cannot be made: the reason, never a stop.
    void fileThatCannotBeWritten_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("a full disk") << u"/dev/full"_s;
        QTest::newRow("a file where the folder should be") << u"FILE/miraduoka/practice.tsv"_s;
    }
    void fileThatCannotBeWritten()
    {
        QFETCH(QString, path);
        if (path.startsWith(u"FILE"_s)) {
            write(m_dir->filePath(u"FILE"_s), "not a folder");
            path = m_dir->filePath(path);
        }
        const Result<> written = PracticeLog(path).append(u"动物"_s, u"老虎"_s, PracticeLog::Way::Said);
        QVERIFY(!written);
        QVERIFY2(written.problem().contains(u"练习记录写不进去"_s), qPrintable(written.problem()));
        // Plain Chinese for the parent: the system's English reason goes to the log.
        QVERIFY2(!written.problem().contains(u"No space"_s) && !written.problem().contains(u"directory"_s),
                 qPrintable(written.problem()));
    }
    void folderInPlaceOfTheFile()
    {
        QDir().mkpath(m_path);
        const PracticeLog log(m_path);
        const Result<> written = log.append(u"动物"_s, u"老虎"_s, PracticeLog::Way::Said);
        QVERIFY(!written);
        QVERIFY(!log.read().problem.isEmpty());
        QVERIFY(log.read().entries.isEmpty());
    }

    void clearingKeepsTheOldRecordBeside()
    {
        const PracticeLog log(m_path);
        QVERIFY(log.append(u"动物"_s, u"老虎"_s, PracticeLog::Way::Said));
        const QByteArray before = testkit::fileContents(m_path);
        QVERIFY(log.clear());
        QVERIFY(log.read().entries.isEmpty());
        QCOMPARE(testkit::fileContents(m_path + u".old"_s), before);
        QVERIFY(log.append(u"动物"_s, u"狮子"_s, PracticeLog::Way::Said));
        QCOMPARE(log.read().entries.size(), 1);
    }

    void theWeek()
    {
        const QDate today(2027, 1, 3);
        const auto said = PracticeLog::Way::Said, clicked = PracticeLog::Way::Clicked;
        const QList<PracticeLog::Entry> entries{
            {at(today.addDays(-10), 9), u"动物"_s, u"熊猫"_s, said},     // said long ago
            {at(today.addDays(-7), 23), u"动物"_s, u"狮子"_s, clicked},  // the day before the week
            {at(today.addDays(-6), 0), u"动物"_s, u"老虎"_s, said},      // its first day
            {at(today.addDays(-6), 12), u"动物"_s, u"老虎"_s, clicked},
            {at(today.addDays(-2), 8), u"动物"_s, u"老虎"_s, said},
            {at(today, 7), u"植物"_s, u"苹果"_s, clicked},
            {at(today, 19), u"植物"_s, u"苹果"_s, clicked},
            {at(today.addDays(1), 9), u"植物"_s, u"葡萄"_s, said},       // a clock set wrong
        };
        const PracticeWeek week = PracticeWeek::of(entries, today);
        QCOMPARE(week.firstDay, QDate(2026, 12, 28));
        QCOMPARE(week.perDay, (QList<int>{2, 0, 0, 0, 1, 0, 2}));
        QCOMPARE(week.total(), 5);
        QCOMPARE(week.counts(u"老虎"_s).said, 2);
        QCOMPARE(week.counts(u"老虎"_s).clicked, 1);
        QCOMPARE(week.counts(u"苹果"_s).clicked, 2);
        QCOMPARE(week.counts(u"狮子"_s).total(), 0);
        // Never said: clicked only, or not at all; a word said before the week was said.
        QVERIFY(week.neverSaid(u"苹果"_s));
        QVERIFY(week.neverSaid(u"狮子"_s));
        QVERIFY(week.neverSaid(u"黑熊"_s));
        QVERIFY(!week.neverSaid(u"熊猫"_s));
        QVERIFY(!week.neverSaid(u"老虎"_s));
    }

private:
    std::optional<QTemporaryDir> m_dir;
    QString m_path;
};

QTEST_GUILESS_MAIN(TestPracticeLog)
#include "tst_PracticeLog.moc"
