// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/CommandLine.h"

#include <QTest>

using namespace Qt::StringLiterals;

// The program's command line, read before any window exists.
class TestCommandLine : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void parse_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("task");
        QTest::addColumn<bool>("typed");
        QTest::addColumn<int>("sounds"); // -1: not said
        QTest::addColumn<QString>("checkFolder");
        QTest::addColumn<int>("exitCode");
        using T = CommandLine::Task;
        QTest::newRow("nothing: play") << u"miraduoka"_s << QStringList{} << int(T::Play) << false << -1 << QString() << 0;
        QTest::newRow("no sounds") << u"miraduoka"_s << QStringList{u"--no-sounds"_s} << int(T::Play) << false << 0 << QString() << 0;
        QTest::newRow("the last of two wins") << u"miraduoka"_s << QStringList{u"--no-sounds"_s, u"--sounds"_s}
                                              << int(T::Play) << false << 1 << QString() << 0;
        QTest::newRow("typed") << u"miraduoka"_s << QStringList{u"--typed"_s} << int(T::Play) << true << -1 << QString() << 0;
        QTest::newRow("typed by its other name") << u"miraduoka-typed"_s << QStringList{} << int(T::Play) << true << -1
                                                 << QString() << 0;
        QTest::newRow("check the game's folders") << u"miraduoka"_s << QStringList{u"--check"_s} << int(T::Check) << false
                                                  << -1 << QString() << 0;
        QTest::newRow("check a folder") << u"miraduoka"_s << QStringList{u"--check"_s, u"/tmp/x"_s} << int(T::Check)
                                        << false << -1 << u"/tmp/x"_s << 0;
        // A script's "$FOLDER" left empty must not check the parent's own folder instead.
        QTest::newRow("check an empty folder name") << u"miraduoka"_s << QStringList{u"--check"_s, QString()}
                                                    << int(T::Print) << false << -1 << QString() << 2;
        QTest::newRow("help") << u"miraduoka"_s << QStringList{u"--help"_s} << int(T::Print) << false << -1 << QString() << 0;
        QTest::newRow("help wins over what came before") << u"miraduoka"_s << QStringList{u"--typed"_s, u"-h"_s}
                                                         << int(T::Print) << false << -1 << QString() << 0;
        QTest::newRow("version") << u"miraduoka"_s << QStringList{u"--version"_s} << int(T::Print) << false << -1
                                 << QString() << 0;
        QTest::newRow("an unknown option") << u"miraduoka"_s << QStringList{u"--colour"_s} << int(T::Print) << false
                                           << -1 << QString() << 2;
        QTest::newRow("a word that is no option") << u"miraduoka"_s << QStringList{u"老虎"_s} << int(T::Print) << false
                                                  << -1 << QString() << 2;
        QTest::newRow("add pictures without a word") << u"miraduoka"_s << QStringList{u"--add-pictures"_s} << int(T::Print)
                                                     << false << -1 << QString() << 2;
        QTest::newRow("record a word") << u"miraduoka"_s << QStringList{u"--record"_s, u"老虎"_s} << int(T::Record)
                                       << false << -1 << QString() << 0;
        QTest::newRow("record without its word") << u"miraduoka"_s << QStringList{u"--record"_s} << int(T::Print)
                                                 << false << -1 << QString() << 2;
        QTest::newRow("record with an option for its word") << u"miraduoka"_s << QStringList{u"--record"_s, u"--typed"_s}
                                                            << int(T::Print) << false << -1 << QString() << 2;
        QTest::newRow("Qt's own options are left to Qt") << u"miraduoka"_s
                                                         << QStringList{u"-platform"_s, u"offscreen"_s, u"--no-sounds"_s}
                                                         << int(T::Play) << false << 0 << QString() << 0;
    }
    void parse()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        QFETCH(int, task);
        QFETCH(bool, typed);
        QFETCH(int, sounds);
        QFETCH(QString, checkFolder);
        QFETCH(int, exitCode);
        const CommandLine line = CommandLine::parse(program, arguments);
        QCOMPARE(int(line.task), task);
        if (line.task != CommandLine::Task::Print) {
            QCOMPARE(line.typed, typed);
            QCOMPARE(line.sounds.has_value() ? int(*line.sounds) : -1, sounds);
            QCOMPARE(line.checkFolder, checkFolder);
        }
        QCOMPARE(line.exitCode, exitCode);
        if (exitCode != 0) {
            QVERIFY(line.toErrorStream);
            QVERIFY2(line.text.contains(u"--help"_s), qPrintable(line.text));
        }
    }

    // Everything after the word is a picture, even a name that looks like an option.
    void addPictures()
    {
        const CommandLine line = CommandLine::parse(u"miraduoka"_s, {u"--add-pictures"_s, u"老虎"_s, u"a.jpg"_s, u"-b.png"_s});
        QCOMPARE(line.task, CommandLine::Task::AddPictures);
        QCOMPARE(line.pictureWord, u"老虎"_s);
        QCOMPARE(line.pictureFiles, (QStringList{u"a.jpg"_s, u"-b.png"_s}));
    }

    void recordTakesItsWord()
    {
        const CommandLine line = CommandLine::parse(u"miraduoka"_s, {u"--record"_s, u"长颈鹿"_s});
        QCOMPARE(line.recordWord, u"长颈鹿"_s);
        QVERIFY(CommandLine::helpText(u"miraduoka"_s, QString()).contains(u"--record WORD"_s));
    }

    // The help names every option and where the settings live.
    void helpNamesTheSettingsFile()
    {
        const QString help = CommandLine::helpText(u"miraduoka"_s, u"/home/a/.config/miraduoka/miraduoka.ini"_s);
        for (const QString &option : {u"--no-sounds"_s, u"--typed"_s, u"--check"_s, u"--add-pictures"_s, u"--version"_s, u"--help"_s,
                                      u"/home/a/.config/miraduoka/miraduoka.ini"_s, u"sounds=off"_s})
            QVERIFY2(help.contains(option), qPrintable(option));
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_CommandLine.moc"
