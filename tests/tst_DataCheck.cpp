// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/DataFixture.h"

#include "app/DataCheck.h"

#include <QProcess>

// miraduoka --check: the build's own program folder is well; each kind of parent's slip, put
// in a user's folder over it, is found and named with its file (and line where there is one).
class TestDataCheck : public QObject
{
    Q_OBJECT

    static QString programDir() { return QStringLiteral(PROGRAM_DIR); }

private Q_SLOTS:
    void theBuildsDataIsWell()
    {
        const QList<DataProblem> problems = findDataProblems(ProgramFolder(programDir()));
        QString said;
        for (const DataProblem &p : problems)
            said += p.file + u": "_s + p.text + u'\n';
        QVERIFY2(problems.isEmpty(), qPrintable(said));
    }

    void findsEachKindOfProblem_data()
    {
        QTest::addColumn<QString>("slip");
        QTest::addColumn<QString>("file");  // where the problem is named, relative
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("says");  // part of the text
        QTest::newRow("a command set that is no XML") << u"broken set"_s << u"3_plants.xml"_s << 2 << u"不能用"_s;
        QTest::newRow("a word of the scene missing from its set")
            << u"set without 苹果"_s << u"3_plants.xml"_s << 0 << u"苹果"_s;
        QTest::newRow("a word with no entry in the index") << u"index without 老虎"_s << u"pictext.ini"_s << 0 << u"老虎"_s;
        QTest::newRow("an entry with eight pictures") << u"eight pictures"_s << u"999/70/9.gif"_s << 0 << u"第 2 行"_s;
        QTest::newRow("a picture that is no picture") << u"garbled picture"_s << u"999/70/4.gif"_s << 0 << u"第 4 张"_s;
        QTest::newRow("an index in neither GBK nor UTF-8") << u"bad index"_s << u"pictext.ini"_s << 0 << u"GBK"_s;
    }
    void findsEachKindOfProblem()
    {
        QFETCH(QString, slip);
        QFETCH(QString, file);
        QFETCH(int, line);
        QFETCH(QString, says);
        ProgramFolderFixture own;
        // The user's index sends 老虎 to a folder of the user's own, the rest to the build's.
        const QString index = u"; 我的索引\n[70.老虎]\n"_s;
        for (int k = 1; k <= 9; ++k) {
            if (slip == u"eight pictures" && k == 9)
                continue;
            QFile picture(programDir() + u"/999/1/%1.gif"_s.arg(k));
            QVERIFY(picture.open(QIODevice::ReadOnly));
            own.writeUsers(u"999/70/%1.gif"_s.arg(k), slip == u"garbled picture" && k == 4 ? "no picture" : picture.readAll());
        }
        // The build's index after the user's own entry (both as UTF-8): every other word is found.
        QFile gbkIndex(programDir() + u"/pictext.ini"_s);
        QVERIFY(gbkIndex.open(QIODevice::ReadOnly));
        QString build = QString::fromUtf8(recode(gbkIndex.readAll(), "UTF-8", "GBK"));
        QString userIndex = index + build;
        if (slip == u"index without 老虎")
            userIndex = u"[70.狮子]\n"_s + build.replace(u"老虎"_s, u"老 虎"_s);
        own.writeUsers(u"pictext.ini"_s, slip == u"bad index" ? "[70.\xFF\xFE]\n"_ba : userIndex.toUtf8());
        if (slip == u"broken set")
            own.writeUsers(u"3_plants.xml"_s, "<GRAMMAR>\n<RULE");
        if (slip == u"set without 苹果")
            own.writeUsers(u"3_plants.xml"_s, commandSet({u"葡萄"_s, u"退出"_s, u"返回"_s, u"帮助"_s}));

        const QList<DataProblem> problems = findDataProblems(ProgramFolder(programDir(), own.userDir.path()));
        QString said;
        bool found = false;
        for (const DataProblem &p : problems) {
            said += p.file + u':' + QString::number(p.line) + u": "_s + p.text + u'\n';
            found = found || (p.file == own.userDir.filePath(file) && p.line == line && p.text.contains(says))
                || (p.file.endsWith(u'/' + file) && p.line == line && p.text.contains(says));
        }
        QVERIFY2(found, qPrintable(said));
    }

    // As a parent runs it: the exit status says whether all is well.
    void exitStatus()
    {
        QProcess check;
        check.start(programDir() + u"/miraduoka"_s, {u"--check"_s, m_empty.path()});
        QVERIFY(check.waitForFinished(60000));
        QCOMPARE(check.exitCode(), 0);
        ProgramFolderFixture broken;
        broken.writeUsers(u"1_main.xml"_s, "not a command set");
        check.start(programDir() + u"/miraduoka"_s, {u"--check"_s, broken.userDir.path()});
        QVERIFY(check.waitForFinished(60000));
        QCOMPARE(check.exitCode(), 1);
        QVERIFY(check.readAllStandardOutput().contains("1_main.xml"));
    }

private:
    QTemporaryDir m_empty;
};

QTEST_GUILESS_MAIN(TestDataCheck)
#include "tst_DataCheck.moc"
