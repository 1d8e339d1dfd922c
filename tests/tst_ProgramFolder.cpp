// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// The program folder with the user's own folder over it: the user's file of a name wins.
class TestProgramFolder : public QObject
{
    Q_OBJECT

    QTemporaryDir m_program, m_user;

    static void write(const QString &path)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            qFatal("cannot write %s", qPrintable(path));
    }

private Q_SLOTS:
    void initTestCase()
    {
        for (const char *name : {"pictext.ini", "1_main.xml", "2_animals.xml", "999/1/1.gif", "999/1/2.gif", "lib/libx.so"})
            write(m_program.filePath(QString::fromLatin1(name)));
        for (const char *name : {"pictext.ini", "2_animals.xml", "5_extra.xml", "999/1/2.png", "999/70/1.jpg", "lib/libx.so"})
            write(m_user.filePath(QString::fromLatin1(name)));
        QVERIFY(QFile::link(m_user.filePath(u"gone"_s), m_user.filePath(u"1_main.xml"_s)));
    }

    void theUsersFileWins_data()
    {
        QTest::addColumn<QString>("relative");
        QTest::addColumn<bool>("users");
        QTest::newRow("the user's index") << u"pictext.ini"_s << true;
        QTest::newRow("a command set of the user's") << u"2_animals.xml"_s << true;
        QTest::newRow("a link to nowhere still counts as the user's") << u"1_main.xml"_s << true;
        QTest::newRow("only the program has it") << u"999/1/1.gif"_s << false;
        QTest::newRow("neither has it: the program's name") << u"999/9/9.gif"_s << false;
    }
    void theUsersFileWins()
    {
        QFETCH(QString, relative);
        QFETCH(bool, users);
        const ProgramFolder folder(m_program.path(), m_user.path());
        QCOMPARE(folder.file(relative), (users ? m_user : m_program).filePath(relative));
        // Without a user's folder, always the program's.
        QCOMPARE(ProgramFolder(m_program.path()).file(relative), m_program.filePath(relative));
    }

    void picturesInOtherFormats()
    {
        const ProgramFolder folder(m_program.path(), m_user.path());
        const auto picture = [&folder](const QString &name) {
            return folder.firstOf({name + u".gif"_s, name + u".png"_s, name + u".jpg"_s});
        };
        QCOMPARE(picture(u"999/1/1"_s), m_program.filePath(u"999/1/1.gif"_s));
        QCOMPARE(picture(u"999/1/2"_s), m_user.filePath(u"999/1/2.png"_s)); // over the program's GIF
        QCOMPARE(picture(u"999/70/1"_s), m_user.filePath(u"999/70/1.jpg"_s));
        QCOMPARE(picture(u"999/70/2"_s), m_program.filePath(u"999/70/2.gif"_s));
    }

    void entriesOfBoth()
    {
        const ProgramFolder folder(m_program.path(), m_user.path());
        QStringList top = folder.entries();
        top.sort();
        QCOMPARE(top, (QStringList{u"1_main.xml"_s, u"2_animals.xml"_s, u"5_extra.xml"_s, u"999"_s, u"lib"_s, u"pictext.ini"_s}));
        QStringList pictures = folder.entries(u"999"_s);
        pictures.sort();
        QCOMPARE(pictures, (QStringList{u"1"_s, u"70"_s}));
    }

    // The XDG rules: a relative value is invalid and ignored, an absolute one is used.
    void xdgHomes_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QString>("data");
        QTest::newRow("absolute") << "/srv/home/data"_ba << u"/srv/home/data"_s;
        QTest::newRow("relative") << "data"_ba << QDir::homePath() + u"/.local/share"_s;
        QTest::newRow("dot") << "./data"_ba << QDir::homePath() + u"/.local/share"_s;
        QTest::newRow("empty") << ""_ba << QDir::homePath() + u"/.local/share"_s;
    }
    void xdgHomes()
    {
        QFETCH(QByteArray, value);
        QFETCH(QString, data);
        const QByteArray old = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", value);
        const QString home = ProgramFolder::dataHome();
        const QString user = ProgramFolder::userFolder();
        qputenv("XDG_DATA_HOME", old);
        QCOMPARE(home, data);
        QCOMPARE(user, data + u"/miraduoka"_s);
    }

    // What the game runs comes from the program folder only.
    void theProgramsOwnParts()
    {
        const ProgramFolder folder(m_program.path(), m_user.path());
        QCOMPARE(folder.programFile(u"lib/libx.so"_s), m_program.filePath(u"lib/libx.so"_s));
    }
};

QTEST_GUILESS_MAIN(TestProgramFolder)
#include "tst_ProgramFolder.moc"
