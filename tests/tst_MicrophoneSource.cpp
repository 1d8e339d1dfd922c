#include "speech/SpeechService.h"
#include "speech/audio/MicrophoneSource.h"
#include "speech/audio/WavFileSource.h"
#include "speech/kws/KeywordSpotterEngine.h"

#include "app/Form1.h"
#include "support/TestSupport.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <csignal>
#include <sys/prctl.h>

using namespace Qt::StringLiterals;
using namespace speech;

// The microphone through Qt Multimedia, on a PulseAudio server of the test's own: a null
// sink is the room, a source remapped from its monitor is the microphone (Qt does not list
// monitors), and paplay speaks into the room.
class TestMicrophoneSource : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QProcess m_server;
    QString m_microphoneModule;

    // Runs pactl; its output, or nothing when it failed.
    std::optional<QString> pactl(const QStringList &args)
    {
        QProcess p;
        p.start(u"pactl"_s, args);
        if (!p.waitForFinished(10000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
            return std::nullopt;
        return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
    }

    bool plugMicrophone()
    {
        m_microphoneModule = pactl({u"load-module"_s, u"module-remap-source"_s, u"source_name=mic"_s,
                                    u"master=feed.monitor"_s, u"channels=1"_s})
                                 .value_or(QString());
        return !m_microphoneModule.isEmpty();
    }

    bool unplugMicrophone()
    {
        const bool ok = !m_microphoneModule.isEmpty() && pactl({u"unload-module"_s, m_microphoneModule});
        m_microphoneModule.clear();
        return ok;
    }

    // Says the pinyin into the room: espeak-ng, then paplay into the null sink, with silence
    // after it for the monitor's lag.
    void speak(const QString &pinyin)
    {
        const QString raw = m_dir.filePath(u"raw.wav"_s), padded = m_dir.filePath(u"said.wav"_s);
        QProcess espeak;
        espeak.start(u"espeak-ng"_s, {u"-v"_s, u"cmn-latn-pinyin"_s, u"-w"_s, raw, pinyin});
        QVERIFY(espeak.waitForFinished(30000) && espeak.exitCode() == 0);
        QList<float> samples = QList<float>(8000, 0.0f) + *WavFileSource::read(raw) + QList<float>(24000, 0.0f);
        QByteArray wav("RIFF");
        auto u32 = [&](quint32 v) { wav.append(reinterpret_cast<const char *>(&v), 4); };
        auto u16 = [&](quint16 v) { wav.append(reinterpret_cast<const char *>(&v), 2); };
        u32(quint32(36 + samples.size() * 2));
        wav += "WAVEfmt ";
        u32(16); u16(1); u16(1); u32(16000); u32(32000); u16(2); u16(16);
        wav += "data";
        u32(quint32(samples.size() * 2));
        for (float s : samples)
            u16(quint16(qint16(std::clamp(s, -1.0f, 1.0f) * 32767)));
        QFile f(padded);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(wav) == wav.size());
        f.close();
        QProcess play;
        play.start(u"paplay"_s, {u"-d"_s, u"feed"_s, padded});
        QVERIFY(play.waitForFinished(30000) && play.exitCode() == 0);
    }

private Q_SLOTS:
    void initTestCase()
    {
        for (const QString &tool : {u"pulseaudio"_s, u"pactl"_s, u"paplay"_s}) {
            if (QStandardPaths::findExecutable(tool).isEmpty())
                QSKIP("PulseAudio is not installed: no microphone can be simulated");
        }
        QVERIFY(m_dir.isValid());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"PULSE_RUNTIME_PATH", "XDG_RUNTIME_DIR", "HOME", "PULSE_STATE_PATH"})
            env.insert(QString::fromLatin1(name), m_dir.path());
        m_server.setProcessEnvironment(env);
        // The server goes with the test, even if the test crashes.
        m_server.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
        m_server.setStandardOutputFile(QProcess::nullDevice());
        m_server.setStandardErrorFile(m_dir.filePath(u"server.log"_s));
        const QString socket = m_dir.filePath(u"native"_s);
        // A room without a microphone to begin with.
        m_server.start(u"pulseaudio"_s,
                       {u"--daemonize=no"_s, u"--exit-idle-time=-1"_s, u"-n"_s, u"--disallow-exit"_s,
                        u"--use-pid-file=no"_s, u"--log-target=stderr"_s,
                        u"--load=module-native-protocol-unix socket=%1 auth-anonymous=1"_s.arg(socket),
                        u"--load=module-null-sink sink_name=feed rate=16000 channels=1"_s});
        const QDeadlineTimer deadline(10000);
        while (!QFileInfo::exists(socket) && m_server.state() != QProcess::NotRunning && !deadline.hasExpired())
            QThread::msleep(50);
        if (!QFileInfo::exists(socket))
            QSKIP("PulseAudio cannot start here, so no microphone can be simulated");
        // Before Qt Multimedia first looks for a server.
        qputenv("PULSE_SERVER", (u"unix:"_s + socket).toLocal8Bit());
    }

    void cleanupTestCase()
    {
        if (m_server.state() != QProcess::NotRunning) {
            m_server.terminate();
            if (!m_server.waitForFinished(5000))
                m_server.kill();
        }
    }

    void reportsMissingMicrophoneOnce()
    {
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
        QVERIFY(plugMicrophone());
        QTRY_VERIFY_WITH_TIMEOUT(mic.isListening(), 15000);
        QTRY_VERIFY_WITH_TIMEOUT(!samples.isEmpty(), 15000);
        mic.stop();
        QVERIFY(!mic.isListening());
    }

    void carriesOnWhenTheMicrophoneVanishes()
    {
        MicrophoneSource mic;
        QSignalSpy problems(&mic, &AudioSource::problem);
        mic.start();
        QTRY_VERIFY_WITH_TIMEOUT(mic.isListening(), 15000);
        QVERIFY(unplugMicrophone());
        QTRY_VERIFY_WITH_TIMEOUT(!mic.isListening(), 15000);
        QTRY_COMPARE_WITH_TIMEOUT(problems.size(), 1, 15000);
        QVERIFY(problems.front().front().toString().contains(u"麦克风"_s));
        QVERIFY(plugMicrophone());
        QTRY_VERIFY_WITH_TIMEOUT(mic.isListening(), 15000);
    }

    // The whole way: a word said into the room reaches the main menu (or, where the game's
    // screens are not built, a context holding the main menu's words).
    void wordSaidIntoTheRoomIsRecognised()
    {
        const KeywordSpotterConfig config = KeywordSpotterConfig::inFolder(QStringLiteral(PROGRAM_DIR));
        if (!config.complete())
            QSKIP("no keyword model or sherpa-onnx library in the program folder (see MIRADUOKA_MODEL_DIR)");
        if (QStandardPaths::findExecutable(u"espeak-ng"_s).isEmpty())
            QSKIP("espeak-ng is not installed: there is no Mandarin speech to test with");
        if (m_microphoneModule.isEmpty())
            QVERIFY(plugMicrophone());

        bool listening = false;
        SpeechService &service = SpeechService::instance();
        service.reset();
        service.installRecognizer(u"sherpa-onnx 中文"_s, [&] {
            auto mic = std::make_unique<MicrophoneSource>();
            connect(mic.get(), &MicrophoneSource::listeningChanged, this, [&](bool on) { listening = on; });
            return std::make_unique<KeywordSpotterEngine>(config, std::move(mic));
        });

        RecordingMessages boxes;
        ProgramFolderFixture folder;
        folder.addDefaultCommandSets();
        Screens screens;
        ScreenRegistry &registry = ScreenRegistry::instance();
        registry.show(ScreenId::Form1);
        QTRY_VERIFY_WITH_TIMEOUT(listening, 15000);
        speak(u"bang1 zhu4"_s);
        QTRY_VERIFY_WITH_TIMEOUT(registry.isLoaded(ScreenId::help), 15000);
        service.reset();
    }

    // Last, as it takes the room away: the sound server itself going.
    void carriesOnWhenTheSoundServerGoes()
    {
        if (m_microphoneModule.isEmpty())
            QVERIFY(plugMicrophone());
        MicrophoneSource mic;
        QSignalSpy problems(&mic, &AudioSource::problem);
        mic.start();
        QTRY_VERIFY_WITH_TIMEOUT(mic.isListening(), 15000);
        m_server.terminate();
        QVERIFY(m_server.waitForFinished(10000));
        QTRY_VERIFY_WITH_TIMEOUT(!mic.isListening(), 15000);
        QTRY_COMPARE_WITH_TIMEOUT(problems.size(), 1, 15000);
        // Still looking for a microphone, without a fuss.
        QTest::qWait(2 * MicrophoneSource::WatchIntervalMs);
        QCOMPARE(problems.size(), 1);
    }
};

QTEST_MAIN(TestMicrophoneSource)
#include "tst_MicrophoneSource.moc"
