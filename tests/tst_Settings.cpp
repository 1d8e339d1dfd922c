// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/Settings.h"
#include "support/DataFixture.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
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

    // The parent reads why their settings do not hold, in Chinese, with the file and line.
    void notesSayWhyAndWhere_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("says");
        QTest::newRow("a value that means nothing") << "# s\nsounds=maybe\n"_ba << u"miraduoka.ini 第 2 行：sounds 的值“maybe”既不是 on 也不是 off"_s;
        QTest::newRow("a setting the game does not have") << "colour=red\n"_ba << u"miraduoka.ini 第 1 行：游戏没有“colour=red”这项设置"_s;
        QTest::newRow("over 64 KB") << QByteArray(70 * 1024, '#') << u"太大（70 KB，最多 64 KB）"_s;
    }
    void notesSayWhyAndWhere()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, says);
        QStringList notes;
        Settings::fromFile(write(text), &notes);
        QCOMPARE(notes.size(), 1);
        QVERIFY2(notes.front().contains(says), qPrintable(notes.front()));
    }

    // A home folder that cannot be written: a note, and no file left behind.
    void aFailedWriteLeavesNoFile()
    {
        const QString folder = m_dir.filePath(u"locked"_s);
        QVERIFY(QDir().mkpath(folder));
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        const QString path = folder + u"/miraduoka.ini"_s;
        QStringList notes;
        {
            UnreadableFile::AsOthers asOthers; // root may write anywhere
            chmod(QFile::encodeName(m_dir.path()).constData(), 0755);
            chmod(QFile::encodeName(folder).constData(), 0555);
            QCOMPARE(Settings::fromFile(path, &notes).sounds, true);
        }
        QCOMPARE(notes.size(), 1);
        QVERIFY2(notes.front().contains(u"没能写进去"_s), qPrintable(notes.front()));
        QVERIFY(!QFileInfo::exists(path));
    }

    // A full disk: the write fails at the disk, and no empty file is renamed into place. Made
    // with a tiny file system of the test's own (a user namespace, where the machine allows).
    void aFullDiskLeavesNoEmptyFile()
    {
        if (QStandardPaths::findExecutable(u"unshare"_s).isEmpty())
            QSKIP("unshare is not installed");
        QProcess probe;
        probe.start(u"unshare"_s, {u"-rm"_s, u"true"_s});
        if (!probe.waitForFinished(10000) || probe.exitCode() != 0)
            QSKIP("user namespaces are not allowed here: no small file system can be made");
        const QString home = m_dir.filePath(u"full"_s);
        QVERIFY(QDir().mkpath(home));
        // The child fills the file system, then starts as a game does.
        const QString script = u"mount -t tmpfs -o size=8k tmpfs '%1' && mkdir '%1/miraduoka' && "
                               "head -c 65536 /dev/zero > '%1/fill' 2>/dev/null; "
                               "XDG_CONFIG_HOME='%1' '%2' --settings-probe; ls -la '%1/miraduoka'"_s
                                   .arg(home, QCoreApplication::applicationFilePath());
        QProcess child;
        child.start(u"unshare"_s, {u"-rm"_s, u"sh"_s, u"-c"_s, script});
        QVERIFY(child.waitForFinished(30000));
        const QString out = QString::fromUtf8(child.readAllStandardOutput() + child.readAllStandardError());
        QVERIFY2(out.contains(u"没能写进去"_s) || out.contains(u"写进去又读出来不一样"_s), qPrintable(out));
        QVERIFY2(!out.contains(u"miraduoka.ini"_s.prepend(u' ')), qPrintable(out));
    }

    // XDG homes that are relative paths are invalid and ignored.
    void aRelativeConfigHomeIsIgnored()
    {
        const QByteArray old = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", "relative/config");
        const QString file = Settings::defaultFile();
        qputenv("XDG_CONFIG_HOME", old);
        QCOMPARE(file, QDir::homePath() + u"/.config/miraduoka/miraduoka.ini"_s);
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

int main(int argc, char *argv[])
{
    // The test's own child in a full file system: reads the settings as the game does.
    if (argc == 2 && qstrcmp(argv[1], "--settings-probe") == 0) {
        QStringList notes;
        Settings::fromFile(Settings::defaultFile(), &notes);
        for (const QString &note : notes)
            std::fputs(qPrintable(note + u'\n'), stdout);
        return 0;
    }
    QCoreApplication app(argc, argv);
    TestSettings test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_Settings.moc"
