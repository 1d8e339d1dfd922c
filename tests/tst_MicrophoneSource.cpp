// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "speech/audio/MicrophoneSource.h"
#include "speech/kws/KeywordSpotterEngine.h"
#include "support/GameFixture.h"
#include "support/MicrophoneSpotter.h"
#include "support/PrivatePulse.h"
#include "support/SpeechKit.h"

#include <QSignalSpy>

#include <atomic>
#include <cmath>

using namespace speech;

// The microphone on a PulseAudio server of the test's own: a null sink is the room, a source
// remapped from its monitor is the microphone, and paplay speaks into the room.
class TestMicrophoneSource : public QObject
{
    Q_OBJECT

private:
    PrivatePulse m_pulse;
    QTemporaryDir m_dir;

    // Says the pinyin into the room, with silence after it for the monitor's lag.
    void speak(const QString &pinyin)
    {
        const QList<float> word = testkit::synthesize(pinyin);
        QVERIFY(!word.isEmpty());
        const QString path = m_dir.filePath(u"said.wav"_s);
        testkit::writeWav(path, testkit::silence(0.5) + word + testkit::silence(1.5));
        QVERIFY(m_pulse.play(path));
    }

private Q_SLOTS:
    void initTestCase()
    {
        REQUIRE_PRIVATE_PULSE(m_pulse);
        // Before the sound system is first looked for.
        qputenv("PULSE_SERVER", m_pulse.serverAddress().toLocal8Bit());
    }

    void reportsMissingMicrophoneOnce()
    {
        QVERIFY(!m_pulse.hasMicrophone());
        MicrophoneSource mic;
        QSignalSpy problems(&mic, &AudioSource::problem);
        mic.start();
        QTRY_COMPARE_WITH_TIMEOUT(problems.size(), 1, 15000);
        mic.stop();
        mic.start();
        QTest::qWait(2 * MicrophoneSource::WatchIntervalMs);
        QCOMPARE(problems.size(), 1);
        QVERIFY(problems.front().front().toString().contains(u"麦克风"_s));
        QVERIFY(!mic.isListening());
    }

    void startsListeningWhenAMicrophoneAppears()
    {
        MicrophoneSource mic;
        QSignalSpy samples(&mic, &AudioSource::samplesReady);
        mic.start();
        QVERIFY(!mic.isListening());
        QVERIFY(m_pulse.plugMicrophone());
        QTRY_VERIFY_WITH_TIMEOUT(mic.isListening(), 15000);
        QTRY_VERIFY_WITH_TIMEOUT(!samples.isEmpty(), 15000);
        mic.stop();
        QVERIFY(!mic.isListening());
    }

    void carriesOnWhenTheMicrophoneVanishes()
    {
        QVERIFY(m_pulse.plugMicrophone());
        MicrophoneSource mic;
        QSignalSpy problems(&mic, &AudioSource::problem);
        mic.start();
        QTRY_VERIFY_WITH_TIMEOUT(mic.isListening(), 15000);
        QVERIFY(m_pulse.unplugMicrophone());
        QTRY_VERIFY_WITH_TIMEOUT(!mic.isListening(), 15000);
        QTRY_COMPARE_WITH_TIMEOUT(problems.size(), 1, 15000);
        QVERIFY(problems.front().front().toString().contains(u"麦克风"_s));
        QVERIFY(m_pulse.plugMicrophone());
        QTRY_VERIFY_WITH_TIMEOUT(mic.isListening(), 15000);
    }

    // The whole way: a word said into the room opens the screen it names.
    void wordSaidIntoTheRoomIsRecognised()
    {
        const KeywordSpotterConfig config = KeywordSpotterConfig::inFolder(QStringLiteral(PROGRAM_DIR));
        REQUIRE_SPEECH_PART(config.complete(), "the keyword model or the sherpa-onnx library is missing");
        REQUIRE_SPEECH_PART(testkit::hasProgram(u"espeak-ng"_s), "espeak-ng is not installed");
        QVERIFY(m_pulse.plugMicrophone());

        GameFixture game(QStringList{});
        // Told from the engine's thread, maybe after this test has returned.
        const auto listening = testkit::installMicrophoneSpotter(game.game->speech(), config);
        game.game->start();
        // The model loads first, and slowly in a checked build on a busy machine.
        QTRY_VERIFY_WITH_TIMEOUT(*listening, 60000);
        speak(u"bang1 zhu4"_s);
        QTRY_VERIFY_WITH_TIMEOUT(game.screens().isLoaded(u"help"_s), 60000);
    }

    // The sound server going away under a listening microphone, and coming back: at once
    // with its microphone, or with the microphone a moment later (as a desktop session or a
    // USB headset brings it).
    void carriesOnWhenTheSoundServerGoesAndComes_data()
    {
        QTest::addColumn<int>("microphoneAfterMs"); // after the server is back
        QTest::newRow("microphone with the server") << 0;
        QTest::newRow("microphone a moment later") << 1500;
        QTest::newRow("microphone after several looks") << 3500;
    }
    void carriesOnWhenTheSoundServerGoesAndComes()
    {
        QFETCH(int, microphoneAfterMs);
        QVERIFY(m_pulse.plugMicrophone());
        MicrophoneSource mic;
        QSignalSpy problems(&mic, &AudioSource::problem);
        QSignalSpy samples(&mic, &AudioSource::samplesReady);
        mic.start();
        QTRY_VERIFY_WITH_TIMEOUT(mic.isListening(), 15000);
        m_pulse.stop();
        QTRY_VERIFY_WITH_TIMEOUT(!mic.isListening(), 15000);
        QTRY_COMPARE_WITH_TIMEOUT(problems.size(), 1, 15000);
        // Still looking for a microphone, without a fuss.
        QTest::qWait(2 * MicrophoneSource::WatchIntervalMs);
        QCOMPARE(problems.size(), 1);

        QString error;
        QVERIFY2(m_pulse.start(&error), qPrintable(error));
        QTest::qWait(microphoneAfterMs);
        QVERIFY(m_pulse.plugMicrophone());
        QTRY_VERIFY_WITH_TIMEOUT(mic.isListening(), 15000);
        samples.clear();
        QTRY_VERIFY_WITH_TIMEOUT(!samples.isEmpty(), 15000);
        QCOMPARE(problems.size(), 1);
    }

    // A 48 kHz stereo headset: its own rate and channels come down to 16 kHz mono.
    void hearsAHeadsetOfAnotherRate()
    {
        QVERIFY(m_pulse.unplugMicrophone() || !m_pulse.hasMicrophone());
        QVERIFY(m_pulse.plugMicrophone(48000, 2));
        MicrophoneSource mic;
        QList<float> heard;
        connect(&mic, &AudioSource::samplesReady, this, [&heard](const QList<float> &s) { heard += s; });
        mic.start();
        QTRY_VERIFY_WITH_TIMEOUT(mic.isListening(), 15000);
        // A second of a 440 Hz tone at half scale, played into the room.
        QList<float> tone(16000);
        for (qsizetype i = 0; i < tone.size(); ++i)
            tone[i] = float(0.5 * std::sin(2 * M_PI * 440 * double(i) / 16000));
        const QString path = m_dir.filePath(u"tone.wav"_s);
        testkit::writeWav(path, testkit::silence(0.3) + tone + testkit::silence(1.0));
        heard.clear();
        QVERIFY(m_pulse.play(path));
        QTRY_VERIFY_WITH_TIMEOUT(heard.size() > 24000, 15000);
        // The loudest second of what was heard: the tone, at its pitch and about its level.
        double best = 0;
        qsizetype bestFrom = 0;
        for (qsizetype from = 0; from + 16000 <= heard.size(); from += 800) {
            double sum = 0;
            for (qsizetype i = from; i < from + 16000; ++i)
                sum += double(heard[i]) * heard[i];
            if (sum > best) {
                best = sum;
                bestFrom = from;
            }
        }
        const double rms = std::sqrt(best / 16000);
        QVERIFY2(rms > 0.25 && rms < 0.45, qPrintable(QString::number(rms)));
        int crossings = 0;
        for (qsizetype i = bestFrom + 4001; i < bestFrom + 12000; ++i)
            crossings += heard[i - 1] < 0 && heard[i] >= 0;
        const double hz = crossings * 16000.0 / 8000.0;
        QVERIFY2(std::abs(hz - 440) < 10, qPrintable(QString::number(hz)));
        QVERIFY(m_pulse.unplugMicrophone());
    }
};

QTEST_MAIN(TestMicrophoneSource)
#include "tst_MicrophoneSource.moc"
