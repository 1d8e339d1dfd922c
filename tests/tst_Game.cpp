// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/Game.h"
#include "core/SoundEffects.h"
#include "core/VoiceOutput.h"
#include "scenes/SceneForm.h"
#include "help/Shell.h"
#include "speech/kws/KeywordSpotterEngine.h"
#include "speech/audio/VoiceClip.h"
#include "support/FileKit.h"
#include "support/GameFixture.h"
#include "support/MicrophoneSpotter.h"
#include "support/PrivatePulse.h"
#include "support/SpeechKit.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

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

// The loudspeakers, as a list of what was played and when.
class RecordingVoice : public VoiceOutput
{
public:
    RecordingVoice() { clock.start(); }
    void playVoice(const QList<float> &samples) override
    {
        played << samples;
        playedAtMs << clock.elapsed();
    }
    void stopVoice() override {}
    QList<QList<float>> played;
    QList<qint64> playedAtMs;
    QElapsedTimer clock;
};

// The loudspeakers beside the microphone: the family's word is played into the room.
class VoiceBesideTheMicrophone : public VoiceOutput
{
public:
    VoiceBesideTheMicrophone(PrivatePulse &pulse, const QString &wav) : m_pulse(pulse), m_wav(wav) {}
    ~VoiceBesideTheMicrophone() override { m_player.waitForFinished(5000); }
    void playVoice(const QList<float> &samples) override
    {
        ++played;
        testkit::writeWav(m_wav, samples);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"PULSE_SERVER"_s, m_pulse.serverAddress());
        m_player.setProcessEnvironment(env);
        m_player.start(u"paplay"_s, {u"-d"_s, u"feed"_s, m_wav});
    }
    void stopVoice() override {}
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
        REQUIRE_SPEECH_PART(testkit::hasProgram(u"espeak-ng"_s), "espeak-ng is not installed");
        REQUIRE_SPEECH_PART(KeywordSpotterConfig::inFolder(QStringLiteral(PROGRAM_DIR)).complete(),
                            "the keyword model or the sherpa-onnx library is missing");
        REQUIRE_PRIVATE_PULSE(m_pulse);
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
        const auto listening = testkit::installMicrophoneSpotter(
            game.speech(), KeywordSpotterConfig::inFolder(QStringLiteral(PROGRAM_DIR)));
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

    // The family's 老虎 played from the loudspeakers, beside the microphone, after the child
    // said it: the game hears neither a second 老虎 nor a "?". Played without the game
    // knowing, the same recording is heard, which is what the game's warning is for.
    void neverHearsTheFamilysVoice_data()
    {
        QTest::addColumn<bool>("warned");
        QTest::newRow("the game plays it") << true;
        QTest::newRow("played behind the game's back") << false;
    }
    void neverHearsTheFamilysVoice()
    {
        QFETCH(bool, warned);
        ProgramFolderFixture folder;
        folder.addDefaultCommandSets();
        // The word as the recogniser surely hears it: the same voice the child has here.
        const QList<float> family = testkit::synthesize(u"lao3 hu3"_s);
        QVERIFY(!family.isEmpty());
        const QString familyWav = folder.userDir.filePath(u"voices/老虎.wav"_s);
        QDir().mkpath(QFileInfo(familyWav).path());
        testkit::writeWav(familyWav, testkit::silence(0.3) + family + testkit::silence(0.3));
        const QString played = m_dir.filePath(u"played.wav"_s);

        RecordingMessages boxes;
        DesktopShell shell;
        SpeakerBesideTheMicrophone speaker(m_pulse, m_dir.filePath(u"chime.wav"_s));
        testkit::writeWav(m_dir.filePath(u"chime.wav"_s), m_chime);
        VoiceBesideTheMicrophone loudspeaker(m_pulse, played);
        RecordingVoice silent;
        Game game(folder.folder(), Settings{}, {boxes, shell, speaker});
        game.setVoiceOutput(warned ? static_cast<VoiceOutput *>(&loudspeaker) : &silent);
        game.screens().setFullScreen(false);
        const auto listening = testkit::installMicrophoneSpotter(
            game.speech(), KeywordSpotterConfig::inFolder(QStringLiteral(PROGRAM_DIR)));
        QSignalSpy heard(&game.speech(), &SpeechService::heard);
        QSignalSpy puzzled(&game.speech(), &SpeechService::heardNothingKnown);
        game.start();
        QTRY_VERIFY_WITH_TIMEOUT(*listening, 60000);
        QTest::qWait(500);

        // On the animals scene, with the menu listening behind it.
        game.screens().show(u"Form2"_s);
        game.screens().hide(u"Form1"_s);
        QTest::qWait(500);
        const QString child = m_dir.filePath(u"child.wav"_s);
        testkit::writeWav(child, testkit::silence(0.5) + testkit::synthesize(u"lao3 hu3"_s) + testkit::silence(0.3));
        QVERIFY(m_pulse.play(child));
        QTRY_COMPARE_WITH_TIMEOUT(heard.size(), 1, 20000);
        QCOMPARE(heard.last().front().toString(), u"老虎"_s);
        const qsizetype puzzledBefore = puzzled.size();
        if (warned) {
            QTRY_COMPARE_WITH_TIMEOUT(loudspeaker.played, 1, 5000);
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(silent.played.size(), 1, 5000);
            // Once the chime's own quiet is over, so that only the recording is tried.
            QTest::qWait(1500);
            testkit::writeWav(played, silent.played.front());
            QVERIFY(m_pulse.play(played));
        }
        // The recording, its echo and the recogniser's longest wait are over well within this.
        QTest::qWait(4000);
        if (warned) {
            QCOMPARE(heard.size(), 1);
            QCOMPARE(puzzled.size(), puzzledBefore);
        } else {
            QVERIFY(heard.size() > 1 || puzzled.size() > puzzledBefore);
        }
    }

    // ---- with typed words: what the game does when a word's pictures appear ----------------

    void practiceLineForEveryShownWord()
    {
        GameFixture fixture;
        fixture.screens().show(u"Form1"_s);
        fixture.say(u"动物"_s);
        fixture.say(u"老虎"_s);
        fixture.click(u"Form2"_s, u"Item1"_s); // 狮子, clicked: the game cannot hear here
        fixture.say(u"返回"_s);                // no item: no line
        const QList<QByteArray> lines = testkit::fileContents(fixture.game->practiceFile()).split('\n');
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines[0], QByteArray(PracticeLog::Heading));
        QVERIFY2(lines[1].endsWith("\t动物\t老虎\tsaid"), lines[1].constData());
        QVERIFY2(lines[2].endsWith("\t动物\t狮子\tclicked"), lines[2].constData());
        const QDateTime when = QDateTime::fromString(QString::fromUtf8(lines[1].split('\t').front()), Qt::ISODate);
        QVERIFY(std::abs(when.secsTo(QDateTime::currentDateTime())) < 60);
        QVERIFY(lines[3].isEmpty());
    }

    void practiceOffKeepsNoRecord()
    {
        Settings settings;
        settings.practice = false;
        GameFixture fixture({u"TextEngine 中文 (Mandarin)"_s}, settings);
        fixture.screens().show(u"Form1"_s);
        fixture.say(u"动物"_s);
        fixture.say(u"老虎"_s);
        QCOMPARE(fixture.get<SceneForm>(u"Form2"_s)->Label1()->text(), u"老虎"_s);
        QVERIFY(!QFileInfo::exists(fixture.game->practiceFile()));
    }

    // A record that cannot be written is a note for the parent, once; the child plays on.
    void practiceThatCannotBeWritten()
    {
        GameFixture fixture;
        QVERIFY(QDir().mkpath(fixture.game->practiceFile())); // a folder in its place
        fixture.screens().show(u"Form1"_s);
        fixture.say(u"动物"_s);
        QSignalSpy notes(&fixture.game->notes(), &ParentNotes::added);
        fixture.say(u"老虎"_s);
        fixture.say(u"狮子"_s);
        QCOMPARE(fixture.get<SceneForm>(u"Form2"_s)->Label1()->text(), u"狮子"_s);
        QStringList about;
        for (const QList<QVariant> &n : notes) {
            if (n.front().toString().contains(u"练习记录"_s))
                about << n.front().toString();
        }
        QCOMPARE(about.size(), 1);
    }

    // The family's recording plays when the pictures appear, after the chime, as loud as every
    // other word and never longer than 3 s; said or clicked.
    void playsTheFamilysVoice_data()
    {
        QTest::addColumn<bool>("said");
        QTest::addColumn<bool>("sounds");
        QTest::newRow("said, after the chime") << true << true;
        QTest::newRow("clicked") << false << true;
        QTest::newRow("said, without sounds: at once") << true << false;
    }
    void playsTheFamilysVoice()
    {
        QFETCH(bool, said);
        QFETCH(bool, sounds);
        Settings settings;
        settings.sounds = sounds;
        GameFixture fixture({u"TextEngine 中文 (Mandarin)"_s}, settings);
        RecordingVoice voice;
        fixture.game->setVoiceOutput(&voice);
        // A quiet, slow grandmother: four seconds of 老虎, 30 dB under full scale.
        QList<float> slow;
        const QList<float> word = testkit::synthesize(u"lao3 hu3"_s, {u"-s"_s, u"80"_s});
        while (slow.size() < 4 * voice::Rate)
            slow += word;
        for (float &x : slow)
            x *= 0.03f;
        const QString path = fixture.game->voicesFolder() + u"/老虎.flac"_s;
        QDir().mkpath(fixture.game->voicesFolder());
        const QString wav = m_dir.filePath(u"slow.wav"_s);
        testkit::writeWav(wav, testkit::silence(1) + slow + testkit::silence(1));
        QVERIFY(QProcess::execute(u"sox"_s, {wav, path}) == 0);

        fixture.screens().show(u"Form1"_s);
        fixture.say(u"动物"_s);
        QVERIFY(voice.played.isEmpty()); // no recording of 动物
        const qint64 shownAt = voice.clock.elapsed();
        if (said)
            fixture.say(u"老虎"_s);
        else
            fixture.click(u"Form2"_s, u"Item0"_s);
        QTRY_COMPARE(voice.played.size(), 1);
        if (sounds)
            QVERIFY(voice.playedAtMs.front() - shownAt >= SoundEffects::UnderstoodMs - 20);
        else
            QVERIFY(voice.playedAtMs.front() - shownAt < SoundEffects::UnderstoodMs / 2);
        const QList<float> played = voice.played.front();
        QCOMPARE(played.size(), qsizetype(voice::MaxMs) * voice::Rate / 1000);
        QVERIFY(std::abs(voice::voicedDbfs(played) - voice::TargetDbfs) < 1.0);
        // Cut at 3 s: said to the parent.
        QVERIFY(fixture.game->notes().notes().join(u'\n').contains(u"只放前 3 秒"_s));
        // A word without a recording plays nothing.
        fixture.say(u"狮子"_s);
        QTest::qWait(SoundEffects::UnderstoodMs + 100);
        QCOMPARE(voice.played.size(), 1);
    }

    void badRecordingIsANote()
    {
        GameFixture fixture;
        RecordingVoice voice;
        fixture.game->setVoiceOutput(&voice);
        fixture.folder.writeUsers(u"voices/老虎.wav"_s, "这不是声音");
        fixture.screens().show(u"Form1"_s);
        fixture.say(u"动物"_s);
        fixture.say(u"老虎"_s);
        QCOMPARE(fixture.get<SceneForm>(u"Form2"_s)->Label1()->text(), u"老虎"_s);
        QTest::qWait(SoundEffects::UnderstoodMs + 100);
        QVERIFY(voice.played.isEmpty());
        QVERIFY(fixture.game->notes().notes().join(u'\n').contains(u"老虎.wav 不是能读的声音文件"_s));
    }
};

QTEST_MAIN(TestGame)
#include "tst_Game.moc"
