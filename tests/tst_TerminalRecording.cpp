// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "speech/audio/VoiceClip.h"
#include "support/PrivatePulse.h"
#include "support/SpeechKit.h"

#include <QProcess>
#include <QElapsedTimer>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

using namespace Qt::StringLiterals;
using namespace speech;

// `miraduoka --record 老虎`, run as a parent runs it, on a private sound server whose
// microphone hears what is played into its room.
class TestTerminalRecording : public QObject
{
    Q_OBJECT

private:
    // One server serves the whole class, and its microphone comes and goes with the tests:
    // recordsAndKeeps plugs it in and takes it out again, and noMicrophone relies on finding none.
    PrivatePulse m_pulse;
    QTemporaryDir m_dir;
    // Path of the WAV file holding the spoken word; initTestCase writes it once.
    QString m_word;

    void startGame(QProcess &game, const QString &word, const QString &dataHome)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"PULSE_SERVER"_s, m_pulse.serverAddress());
        // A data folder of the test's own keeps the user's recordings out of it and tells the test
        // where to look for the saved file.
        env.insert(u"XDG_DATA_HOME"_s, dataHome);
        game.setProcessEnvironment(env);
        // Both output streams arrive through readAll, so a message is found whichever of the two
        // it was printed on.
        game.setProcessChannelMode(QProcess::MergedChannels);
        game.start(QStringLiteral(PROGRAM_DIR) + u"/miraduoka"_s, {u"--record"_s, word});
        QVERIFY(game.waitForStarted(5000));
    }
    // Waits for the program to print this; everything printed so far.
    static QString waitFor(QProcess &game, QString &out, const QString &text, int ms = 15000)
    {
        QElapsedTimer clock;
        clock.start();
        // The loop ends on the text, the time limit or the program's exit. As out is carried from
        // call to call, text that arrived during an earlier wait is found at once.
        while (!out.contains(text) && clock.elapsed() < ms && game.state() != QProcess::NotRunning) {
            game.waitForReadyRead(200);
            out += QString::fromLocal8Bit(game.readAll());
        }
        // Picks up what arrived between the last read and the program's exit.
        out += QString::fromLocal8Bit(game.readAll());
        return out;
    }

private Q_SLOTS:
    void initTestCase()
    {
        REQUIRE_PRIVATE_PULSE(m_pulse);
        REQUIRE_SPEECH_PART(testkit::hasProgram(u"espeak-ng"_s), "espeak-ng is not installed");
        m_word = m_dir.filePath(u"said.wav"_s);
        testkit::writeWav(m_word, testkit::silence(0.3) + testkit::synthesize(u"lao3 hu3"_s) + testkit::silence(2));
    }

    void recordsAndKeeps()
    {
        QVERIFY(m_pulse.plugMicrophone(44100, 1));
        QTemporaryDir home;
        QProcess game;
        startGame(game, u"老虎"_s, home.path());
        QString out;
        QVERIFY2(waitFor(game, out, u"请说"_s).contains(u"请说"_s), qPrintable(out));
        QVERIFY(m_pulse.play(m_word));
        QVERIFY2(waitFor(game, out, u"保留吗"_s).contains(u"保留吗"_s), qPrintable(out));
        // The answer goes out only after the question has been seen; the newline completes the
        // line.
        game.write("k\n");
        QVERIFY(game.waitForFinished(10000));
        out += QString::fromLocal8Bit(game.readAll());
        QCOMPARE(game.exitCode(), 0);
        const QString saved = home.filePath(u"miraduoka/voices/老虎.wav"_s);
        QVERIFY2(out.contains(saved), qPrintable(out));
        const Result<voice::Clip> clip = voice::load(saved);
        QVERIFY2(clip, qPrintable(clip.problem()));
        // The file played holds 2.3 seconds of silence besides the word, so a clip this short
        // shows that it was cut away.
        QVERIFY(clip->durationMs() < 1500);
        QVERIFY(std::abs(voice::voicedDbfs(clip->samples) - voice::TargetDbfs) < 0.5);
        QVERIFY(m_pulse.unplugMicrophone());
    }

    void noMicrophone()
    {
        QTemporaryDir home;
        QProcess game;
        startGame(game, u"老虎"_s, home.path());
        QVERIFY(game.waitForFinished(20000));
        const QString out = QString::fromLocal8Bit(game.readAll());
        QCOMPARE(game.exitCode(), 1);
        QVERIFY2(out.contains(u"没有找到麦克风"_s), qPrintable(out));
        // A failed recording must leave no file under the word's name.
        QVERIFY(!QFileInfo::exists(home.filePath(u"miraduoka/voices/老虎.wav"_s)));
    }

    void aWordTheGameDoesNotHave()
    {
        QTemporaryDir home;
        QProcess game;
        startGame(game, u"恐龙"_s, home.path());
        QVERIFY(game.waitForFinished(10000));
        const QString out = QString::fromLocal8Bit(game.readAll());
        // An unknown word has an exit code of its own, 2, apart from the 1 of a missing
        // microphone.
        QCOMPARE(game.exitCode(), 2);
        QVERIFY2(out.contains(u"不是游戏里的词"_s) && out.contains(u"长颈鹿"_s), qPrintable(out));
    }
};

QTEST_GUILESS_MAIN(TestTerminalRecording)
#include "tst_TerminalRecording.moc"
