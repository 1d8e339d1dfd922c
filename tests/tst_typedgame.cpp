#include <QProcess>
#include <QTest>

using namespace Qt::StringLiterals;

// The typed variant of the game, as a developer drives it: lines on standard input are
// heard as spoken phrases.
class TestTypedGame : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void linesPlayTheGame_data()
    {
        QTest::addColumn<QByteArrayList>("writes"); // each written at once
        QTest::addColumn<bool>("ends");             // the game ends by itself
        QTest::newRow("lines that arrive together are all heard") << QByteArrayList{"动物\n老虎\n退出\n"} << true;
        QTest::newRow("one line at a time") << QByteArrayList{"植物\n", "苹果\n", "退出\n"} << true;
        QTest::newRow("a last line without its end") << QByteArrayList{"动物\n", "退出"} << false;
        QTest::newRow("words it does not know change nothing") << QByteArrayList{"你好\n\n"} << false;
    }
    void linesPlayTheGame()
    {
        QFETCH(QByteArrayList, writes);
        QFETCH(bool, ends);
        QProcess game;
        game.setProgram(QStringLiteral(PROGRAM_DIR "/miraduoka-typed"));
        game.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        game.start();
        QVERIFY(game.waitForStarted());
        QTest::qWait(1000); // the main menu is up and listening
        for (const QByteArray &w : writes) {
            game.write(w);
            QVERIFY(game.waitForBytesWritten());
            QTest::qWait(300);
        }
        if (ends) {
            // Still connected to us: nothing but the words themselves ends it.
            QVERIFY2(game.state() == QProcess::NotRunning || game.waitForFinished(10000),
                     "the game did not hear every line");
        } else {
            QVERIFY(!game.waitForFinished(1500));
            // The end of the input is the end of the last line: its 退出 (if any) is heard.
            game.closeWriteChannel();
            const bool exited = game.waitForFinished(5000) || game.state() == QProcess::NotRunning;
            QCOMPARE(exited, writes.last() == "退出");
            if (!exited)
                game.kill();
            game.waitForFinished();
            return;
        }
        QCOMPARE(game.exitStatus(), QProcess::NormalExit);
        QCOMPARE(game.exitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(TestTypedGame)
#include "tst_typedgame.moc"
