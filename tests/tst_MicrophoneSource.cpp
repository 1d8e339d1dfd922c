#include "speech/audio/MicrophoneSource.h"
#include "speech/kws/KeywordSpotterEngine.h"
#include "support/GameFixture.h"
#include "support/PrivatePulse.h"
#include "support/SpeechKit.h"

#include <QSignalSpy>

#include <atomic>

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
        REQUIRE_SPEECH_PART(testkit::hasProgram(u"pulseaudio"_s) && testkit::hasProgram(u"pactl"_s)
                                && testkit::hasProgram(u"paplay"_s),
                            "PulseAudio is not installed: no microphone can be simulated");
        QString error;
        const bool started = m_pulse.start(&error);
        REQUIRE_SPEECH_PART(started, "PulseAudio cannot start here, so no microphone can be simulated");
        // Before the sound system is first looked for.
        qputenv("PULSE_SERVER", m_pulse.serverAddress().toLocal8Bit());
    }

    void reportsMissingMicrophoneOnce()
    {
        QVERIFY(!m_pulse.hasMicrophone());
        MicrophoneSource mic;
        QSignalSpy problems(&mic, &AudioSource::problem);
        mic.start();
        mic.stop();
        mic.start();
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

        // Told from the engine's thread, maybe after this test has returned.
        const auto listening = std::make_shared<std::atomic<bool>>(false);
        GameFixture game(QStringList{});
        game.game->speech().installRecognizer(u"sherpa-onnx 中文"_s, [config, listening] {
            auto mic = std::make_unique<MicrophoneSource>();
            connect(mic.get(), &MicrophoneSource::listeningChanged, mic.get(),
                    [listening](bool on) { *listening = on; }, Qt::DirectConnection);
            return std::make_unique<KeywordSpotterEngine>(config, std::move(mic));
        });
        game.game->start();
        // The model loads first, and slowly in a checked build on a busy machine.
        QTRY_VERIFY_WITH_TIMEOUT(*listening, 60000);
        speak(u"bang1 zhu4"_s);
        QTRY_VERIFY_WITH_TIMEOUT(game.screens().isLoaded(ScreenId::help), 60000);
    }

    // Last, as it takes the room away: the sound server itself going.
    void carriesOnWhenTheSoundServerGoes()
    {
        QVERIFY(m_pulse.plugMicrophone());
        MicrophoneSource mic;
        QSignalSpy problems(&mic, &AudioSource::problem);
        mic.start();
        QTRY_VERIFY_WITH_TIMEOUT(mic.isListening(), 15000);
        m_pulse.stop();
        QTRY_VERIFY_WITH_TIMEOUT(!mic.isListening(), 15000);
        QTRY_COMPARE_WITH_TIMEOUT(problems.size(), 1, 15000);
        // Still looking for a microphone, without a fuss.
        QTest::qWait(2 * MicrophoneSource::WatchIntervalMs);
        QCOMPARE(problems.size(), 1);
    }
};

QTEST_MAIN(TestMicrophoneSource)
#include "tst_MicrophoneSource.moc"
