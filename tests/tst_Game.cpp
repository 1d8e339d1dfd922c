// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/Game.h"
#include "core/SoundEffects.h"
#include "help/Shell.h"
#include "speech/audio/MicrophoneSource.h"
#include "speech/kws/KeywordSpotterEngine.h"
#include "support/DataFixture.h"
#include "support/PrivatePulse.h"
#include "support/SpeechKit.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <cmath>

using namespace Qt::StringLiterals;
using namespace speech;

namespace {

double rms(const QList<float> &s)
{
    double sum = 0;
    for (float x : s)
        sum += double(x) * x;
    return s.isEmpty() ? 0 : std::sqrt(sum / double(s.size()));
}

// A laptop's speaker a few centimetres from its microphone: the chime played into the room
// the microphone hears, at a level against the child's word.
class SpeakerBesideTheMicrophone : public SoundEffects
{
public:
    SpeakerBesideTheMicrophone(PrivatePulse &pulse, const QString &wav) : m_pulse(pulse), m_wav(wav) {}
    ~SpeakerBesideTheMicrophone() override { m_player.waitForFinished(5000); }

    void playUnderstood() override
    {
        ++played;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"PULSE_SERVER"_s, m_pulse.serverAddress());
        m_player.setProcessEnvironment(env);
        m_player.start(u"paplay"_s, {u"-d"_s, u"feed"_s, m_wav});
    }
    int played = 0;

private:
    PrivatePulse &m_pulse;
    QString m_wav;
    QProcess m_player;
};

} // namespace

// The game with its real recogniser on a private PulseAudio, whose microphone hears what is
// played into the room: the child's word, and then the game's own chime.
class TestGame : public QObject
{
    Q_OBJECT

private:
    PrivatePulse m_pulse;
    QTemporaryDir m_dir;
    QList<float> m_word;
    QList<float> m_chime;

private Q_SLOTS:
    void initTestCase()
    {
        REQUIRE_SPEECH_PART(testkit::hasProgram(u"pulseaudio"_s) && testkit::hasProgram(u"pactl"_s)
                                && testkit::hasProgram(u"paplay"_s),
                            "PulseAudio is not installed: no microphone can be simulated");
        REQUIRE_SPEECH_PART(testkit::hasProgram(u"espeak-ng"_s), "espeak-ng is not installed");
        REQUIRE_SPEECH_PART(KeywordSpotterConfig::inFolder(QStringLiteral(PROGRAM_DIR)).complete(),
                            "the keyword model or the sherpa-onnx library is missing");
        QString error;
        REQUIRE_SPEECH_PART(m_pulse.start(&error), "PulseAudio cannot start here, so no microphone can be simulated");
        QVERIFY(m_pulse.plugMicrophone());
        qputenv("PULSE_SERVER", m_pulse.serverAddress().toLocal8Bit());

        m_word = testkit::synthesize(u"zhi2 wu4"_s);
        QVERIFY(!m_word.isEmpty());
        // The game's own chime, as it ships.
        QFile chime(u":/sounds/understood.wav"_s);
        QVERIFY(chime.open(QIODevice::ReadOnly));
        const QString copy = m_dir.filePath(u"understood.wav"_s);
        QFile out(copy);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(chime.readAll());
        out.close();
        Result<QList<float>> read = wav::read(copy);
        QVERIFY(read);
        m_chime = std::move(read).value();
    }

    // The child says 植物 and the plants scene answers with its chime, which the microphone
    // hears at once: one smile, and no "?" after it. Without the game's warning the same
    // chime is heard as speech that was no word, which is what the warning is for.
    void neverHearsItsOwnChime_data()
    {
        QTest::addColumn<double>("chimeDb"); // the chime's loudness against the word's
        QTest::addColumn<bool>("warned");    // the game tells its recogniser about the chime
        QTest::newRow("as loud as the word") << 0.0 << true;
        QTest::newRow("10 dB under the word") << -10.0 << true;
        QTest::newRow("25 dB under the word") << -25.0 << true;
        QTest::newRow("unwarned, as loud as the word") << 0.0 << false;
    }
    void neverHearsItsOwnChime()
    {
        QFETCH(double, chimeDb);
        QFETCH(bool, warned);

        QList<float> chime = m_chime;
        const double gain = rms(m_word) / rms(chime) * std::pow(10.0, chimeDb / 20);
        for (float &x : chime)
            x = float(x * gain);
        const QString chimeWav = m_dir.filePath(u"chime.wav"_s);
        testkit::writeWav(chimeWav, chime);
        const QString wordWav = m_dir.filePath(u"word.wav"_s);
        testkit::writeWav(wordWav, testkit::silence(0.5) + m_word + testkit::silence(0.3));

        ProgramFolderFixture folder;
        folder.addDefaultCommandSets();
        RecordingMessages boxes;
        DesktopShell shell;
        SpeakerBesideTheMicrophone speaker(m_pulse, chimeWav);
        Settings settings;
        settings.sounds = warned;
        Game game(folder.folder(), settings, {boxes, shell, speaker});
        game.screens().setFullScreen(false);
        const auto listening = std::make_shared<std::atomic<bool>>(false);
        const KeywordSpotterConfig config = KeywordSpotterConfig::inFolder(QStringLiteral(PROGRAM_DIR));
        game.speech().installRecognizer(u"sherpa-onnx 中文"_s, [config, listening] {
            auto mic = std::make_unique<MicrophoneSource>();
            connect(mic.get(), &MicrophoneSource::listeningChanged, mic.get(),
                    [listening](bool on) { *listening = on; }, Qt::DirectConnection);
            return std::make_unique<KeywordSpotterEngine>(config, std::move(mic));
        });
        QSignalSpy smiles(&game.speech(), &SpeechService::heard);
        QSignalSpy puzzled(&game.speech(), &SpeechService::heardNothingKnown);
        if (!warned) {
            // The same chime, but the game does not know it plays.
            connect(&game.speech(), &SpeechService::heard, this, [&speaker] { speaker.playUnderstood(); });
        }
        game.start();
        QTRY_VERIFY_WITH_TIMEOUT(*listening, 60000);
        QTest::qWait(500);

        QVERIFY(m_pulse.play(wordWav));
        QTRY_COMPARE_WITH_TIMEOUT(smiles.size(), 1, 20000);
        QCOMPARE(smiles.front().front().toString(), u"植物"_s);
        QCOMPARE(speaker.played, 1);
        // The chime, its echo and the recogniser's longest wait are over well within this.
        QTest::qWait(3000);
        QCOMPARE(smiles.size(), 1);
        if (warned)
            QCOMPARE(puzzled.size(), 0);
        else
            QVERIFY(puzzled.size() > 0);
    }
};

QTEST_MAIN(TestGame)
#include "tst_Game.moc"
