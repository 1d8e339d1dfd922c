// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// The game with typed words, as a developer drives it: lines on standard input are heard as
// spoken phrases. The game's log tells which screen is up.
class TestTypedGame : public QObject
{
    Q_OBJECT

    QProcess m_game;
    QString m_log;

    // Waits until the log holds the text (after what was already seen), and returns it.
    bool logSays(const QString &text, qsizetype *from)
    {
        const auto found = [&] {
            m_log += QString::fromUtf8(m_game.readAllStandardError());
            return m_log.indexOf(text, *from) >= 0;
        };
        if (!QTest::qWaitFor([&] { return found() || m_game.state() == QProcess::NotRunning; }, 30000) || !found())
            return false;
        *from = m_log.indexOf(text, *from) + text.size();
        return true;
    }

    // waitForFinished() says false for a game that has already ended.
    bool ends()
    {
        return m_game.state() == QProcess::NotRunning || m_game.waitForFinished(10000);
    }

    void write(const QByteArray &bytes)
    {
        m_game.write(bytes);
        QVERIFY(m_game.waitForBytesWritten());
    }

private Q_SLOTS:
    void init()
    {
        m_log.clear();
        m_game.setProgram(QStringLiteral(PROGRAM_DIR "/miraduoka-typed"));
        m_game.setArguments({u"--no-sounds"_s});
        m_game.setWorkingDirectory(QString());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"QT_LOGGING_RULES"_s, u"miraduoka.*.debug=true"_s);
        environment.insert(u"XDG_CONFIG_HOME"_s, QStringLiteral(BUILD_DIR "/typedgame-config"));
        m_game.setProcessEnvironment(environment);
        m_game.start();
        QVERIFY(m_game.waitForStarted());
        qsizetype at = 0;
        QVERIFY2(logSays(u"shown: Form1"_s, &at), qPrintable(m_log));
    }
    void cleanup()
    {
        if (m_game.state() != QProcess::NotRunning) {
            m_game.kill();
            m_game.waitForFinished();
        }
    }

    void linesThatArriveTogetherAreAllHeard()
    {
        write("动物\n老虎\n退出\n");
        qsizetype at = 0;
        QVERIFY2(logSays(u"shown: Form2"_s, &at), qPrintable(m_log));
        QVERIFY2(logSays(u"老虎: the pictures of"_s, &at), qPrintable(m_log));
        QVERIFY(ends());
        QCOMPARE(m_game.exitStatus(), QProcess::NormalExit);
        QCOMPARE(m_game.exitCode(), 0);
    }

    void oneLineAtATime()
    {
        qsizetype at = 0;
        write("植物\n");
        QVERIFY2(logSays(u"shown: Form3"_s, &at), qPrintable(m_log));
        write("苹果\n");
        QVERIFY2(logSays(u"苹果: the pictures of"_s, &at), qPrintable(m_log));
        write("退出\n");
        QVERIFY(ends());
        QCOMPARE(m_game.exitCode(), 0);
    }

    // A line is heard once it is complete: what follows on the same line belongs to it, and
    // the end of the input ends the last one.
    void aLineWaitsForItsEnd()
    {
        qsizetype at = 0;
        write("动物\n");
        QVERIFY2(logSays(u"shown: Form2"_s, &at), qPrintable(m_log));
        write("退出");
        write("返回\n"); // "退出返回" is no word
        QVERIFY2(logSays(u"heard speech that is no word"_s, &at), qPrintable(m_log));
        QCOMPARE(m_game.state(), QProcess::Running);
        write("退出");
        m_game.closeWriteChannel();
        QVERIFY(ends());
        QCOMPARE(m_game.exitCode(), 0);
    }

    // Relative XDG homes are invalid and ignored, by the game and by the libraries it loads
    // (the sound server's client keeps a link under the configuration home): nothing is made
    // in the folder the game was started from.
    void relativeHomesLeaveTheStartingFolderAlone()
    {
        cleanup();
        QTemporaryDir home;
        QTemporaryDir started;
        QProcessEnvironment environment = m_game.processEnvironment();
        environment.insert(u"HOME"_s, home.path());
        for (const char *variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
            environment.insert(QString::fromLatin1(variable), u"relative/home"_s);
        m_game.setProcessEnvironment(environment);
        m_game.setWorkingDirectory(started.path());
        m_log.clear();
        m_game.start();
        QVERIFY(m_game.waitForStarted());
        qsizetype at = 0;
        QVERIFY2(logSays(u"shown: Form1"_s, &at), qPrintable(m_log));
        write("动物\n老虎\n退出\n");
        QVERIFY(ends());
        QCOMPARE(m_game.exitCode(), 0);
        QCOMPARE(QDir(started.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot), QStringList());
        QVERIFY(QFileInfo::exists(home.filePath(u".config/miraduoka/miraduoka.ini"_s)));
    }

    void wordsItDoesNotKnowChangeNothing()
    {
        qsizetype at = 0;
        write("你好\n\n");
        QVERIFY2(logSays(u"heard speech that is no word"_s, &at), qPrintable(m_log));
        write("帮助\n");
        QVERIFY2(logSays(u"shown: help"_s, &at), qPrintable(m_log));
        // Nothing was shown between the start and help.
        QCOMPARE(m_log.count(u"shown: "_s), 2);
        write("退出\n");
        QVERIFY(ends());
    }
};

QTEST_GUILESS_MAIN(TestTypedGame)
#include "tst_typedgame.moc"
