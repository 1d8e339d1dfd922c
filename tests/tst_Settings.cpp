// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/Settings.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

// What a parent writes in the settings file, and what the game makes of it.
class TestSettings : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QString write(const QByteArray &text)
    {
        const QString path = m_dir.filePath(u"miraduoka.ini"_s);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(text) != text.size())
            qFatal("cannot write the settings");
        return path;
    }

private Q_SLOTS:
    void fileValues_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("sounds");
        QTest::addColumn<int>("notes");
        QTest::newRow("off") << "sounds=off\n"_ba << false << 0;
        QTest::newRow("no, in capitals, with blanks") << "  SOUNDS = No \n"_ba << false << 0;
        QTest::newRow("false, as QSettings writes it") << "[General]\nsounds=false\n"_ba << false << 0;
        QTest::newRow("0") << "sounds=0"_ba << false << 0;
        QTest::newRow("yes") << "sounds=yes\n"_ba << true << 0;
        QTest::newRow("a comment and an empty line") << "# 设置\n\nsounds=off\n"_ba << false << 0;
        QTest::newRow("a value that means nothing keeps the default") << "sounds=maybe\n"_ba << true << 1;
        QTest::newRow("no value") << "sounds\n"_ba << true << 1;
        QTest::newRow("a setting the game does not have") << "colour=red\nsounds=off\n"_ba << false << 1;
        QTest::newRow("the last of two lines wins") << "sounds=off\nsounds=on\n"_ba << true << 0;
        QTest::newRow("not text at all") << QByteArray("\xff\xfe\x00\x01sounds", 10) << true << 1;
        QTest::newRow("empty") << QByteArray() << true << 0;
    }
    void fileValues()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, sounds);
        QFETCH(int, notes);
        QStringList said;
        const Settings settings = Settings::fromFile(write(text), &said);
        QCOMPARE(settings.sounds, sounds);
        QCOMPARE(said.size(), notes);
    }

    // practice=off: no record of the words shown; a value that means nothing keeps the record.
    void practiceSwitch_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("practice");
        QTest::addColumn<int>("notes");
        QTest::newRow("off") << "practice=off\n"_ba << false << 0;
        QTest::newRow("on, beside sounds") << "sounds=off\npractice = ON\n"_ba << true << 0;
        QTest::newRow("a value that means nothing") << "practice=sometimes\n"_ba << true << 1;
        QTest::newRow("not said") << "sounds=off\n"_ba << true << 0;
    }
    void practiceSwitch()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, practice);
        QFETCH(int, notes);
        QStringList said;
        QCOMPARE(Settings::fromFile(write(text), &said).practice, practice);
        QCOMPARE(said.size(), notes);
    }

    // A first start writes the defaults where a parent will look for them.
    void missingFileIsWrittenWithTheDefaults()
    {
        const QString path = m_dir.filePath(u"new/miraduoka/miraduoka.ini"_s);
        QStringList notes;
        QCOMPARE(Settings::fromFile(path, &notes).sounds, true);
        QCOMPARE(notes, QStringList());
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray written = f.readAll();
        QVERIFY(written.contains("sounds=on"));
        QVERIFY(written.contains("practice=on"));
        // And reading it back changes nothing.
        QCOMPARE(Settings::fromFile(path, &notes).sounds, true);
        QCOMPARE(notes, QStringList());
    }

    // A pipe where the file should be would never end; a folder cannot be read.
    void notAPlainFileKeepsTheDefaults_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("named pipe") << u"fifo"_s;
        QTest::newRow("folder") << u"folder"_s;
    }
    void notAPlainFileKeepsTheDefaults()
    {
        QFETCH(QString, kind);
        const QString path = m_dir.filePath(kind);
        if (kind == u"fifo")
            QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0644), 0);
        else
            QVERIFY(QDir().mkpath(path));
        QStringList notes;
        QCOMPARE(Settings::fromFile(path, &notes).sounds, true);
        QCOMPARE(notes.size(), 1);
    }

    void switches_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value"); // -1: not a switch
        for (const char *on : {"on", "yes", "true", "1", "On", "TRUE"})
            QTest::newRow(on) << QString::fromLatin1(on) << 1;
        for (const char *off : {"off", "no", "false", "0", "NO"})
            QTest::newRow(off) << QString::fromLatin1(off) << 0;
        for (const char *neither : {"", "2", "enabled", "o n"})
            QTest::newRow(neither[0] ? neither : "empty") << QString::fromLatin1(neither) << -1;
    }
    void switches()
    {
        QFETCH(QString, text);
        QFETCH(int, value);
        const Result<bool> parsed = Settings::parseSwitch(text);
        QCOMPARE(parsed.ok(), value >= 0);
        if (parsed)
            QCOMPARE(*parsed, value == 1);
    }
};

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_Settings.moc"
