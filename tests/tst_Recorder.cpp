// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "speech/audio/MicrophoneSource.h"
#include "speech/audio/Recorder.h"
#include "speech/audio/VoiceClip.h"
#include "speech/audio/WavFileSource.h"
#include "support/PrivatePulse.h"
#include "support/SpeechKit.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

using namespace Qt::StringLiterals;
using namespace speech;

namespace {

// A microphone that is plugged in but gives no sound at all, as a sound server that lost
// its device does.
class MuteSource : public AudioSource
{
public:
    // It neither hands over samples nor reports an error, so the recorder can learn of the silence
    // only by waiting.
    void start() override {}
    void stop() override {}
};

} // namespace

// Recording one word: the count-in, the end of the take, and the microphone it comes from.
class TestRecorder : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    // Filled once in initTestCase and only read afterwards. The tests take its size as a length in
    // time at AudioSource::SampleRate.
    QList<float> m_word;

    QString file(const QList<float> &samples)
    {
        // Each call gets a name of its own (take1.wav, take2.wav), so no test writes over a file
        // that an earlier source was given.
        static int n = 0;
        const QString path = m_dir.filePath(u"take%1.wav"_s.arg(++n));
        testkit::writeWav(path, samples);
        return path;
    }

    // Call it only once the spy is known to hold a signal: front() on an empty list is undefined.
    static QList<float> take(QSignalSpy &finished)
    {
        return finished.front().front().value<QList<float>>();
    }

private Q_SLOTS:
    void initTestCase()
    {
        REQUIRE_SPEECH_PART(testkit::hasProgram(u"espeak-ng"_s), "espeak-ng is not installed");
        m_word = testkit::synthesize(u"lao3 hu3"_s);
        QVERIFY(!m_word.isEmpty());
    }

    // The take ends soon after the word; what follows it is not waited for.
    void endsAfterTheWord()
    {
        auto source = std::make_unique<WavFileSource>(file(testkit::silence(0.7) + m_word + testkit::silence(4)));
        Recorder recorder(std::move(source));
        QSignalSpy finished(&recorder, &Recorder::finished);
        recorder.start(0);
        QTRY_COMPARE(finished.size(), 1);
        const qsizetype got = take(finished).size();
        const qsizetype wordEnd = qsizetype(0.7 * AudioSource::SampleRate) + m_word.size();
        QVERIFY(got >= wordEnd);
        // The take may run on for the pause that ends it plus 300 ms of slack. The cast comes
        // first so that the product is worked out in qsizetype, not int.
        QVERIFY(got <= wordEnd + qsizetype(Recorder::PauseAfterVoiceMs + 300) * AudioSource::SampleRate / 1000);
        QVERIFY(!recorder.isRecording());
    }

    // What is said while the count-in runs is not part of the take.
    void countInIsNotRecorded()
    {
        auto source = std::make_unique<WavFileSource>(
            file(m_word + testkit::silence(1.3) + m_word + testkit::silence(1.5)));
        source->setPaced(true);
        Recorder recorder(std::move(source));
        QSignalSpy speakNow(&recorder, &Recorder::speakNow);
        QSignalSpy finished(&recorder, &Recorder::finished);
        // The count-in ends 400 ms into the 1.3 s gap, 900 ms before the second word. With a word
        // of 800 ms it lasts 1200 ms, and the second word starts at 2100 ms.
        const int countInMs = int(m_word.size() * 1000 / AudioSource::SampleRate) + 400;
        recorder.start(countInMs);
        // No event loop has run since start(), so this also checks that start() itself does not
        // give the signal.
        QCOMPARE(speakNow.size(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 10000);
        QCOMPARE(speakNow.size(), 1);
        const voice::Clip clip = voice::prepare(take(finished));
        // One word, not two.
        QVERIFY(clip.samples.size() < m_word.size() + AudioSource::SampleRate / 2);
    }

    void stopsAtTheLongestTake()
    {
        QList<float> talk;
        // Words are joined without added silence, so that no pause ends the take early. The 8
        // seconds must stay longer than MaxTakeMs, or the sound runs out before the limit is
        // reached.
        while (talk.size() < 8 * AudioSource::SampleRate)
            talk += m_word;
        Recorder recorder(std::make_unique<WavFileSource>(file(talk)));
        QSignalSpy finished(&recorder, &Recorder::finished);
        recorder.start(0);
        QTRY_COMPARE(finished.size(), 1);
        const qsizetype most = qsizetype(Recorder::MaxTakeMs) * AudioSource::SampleRate / 1000;
        QVERIFY(take(finished).size() >= most);
        QVERIFY(take(finished).size() < most + AudioSource::SampleRate);
    }

    void noSoundIsNoMicrophone_data()
    {
        QTest::addColumn<bool>("source");
        QTest::newRow("a microphone that gives nothing") << true;
        QTest::newRow("no microphone at all") << false;
    }
    void noSoundIsNoMicrophone()
    {
        QFETCH(bool, source);
        // The spies are attached after construction, so even a null source has to be reported from
        // start() or later.
        Recorder recorder(source ? std::make_unique<MuteSource>() : nullptr);
        QSignalSpy failed(&recorder, &Recorder::failed);
        QSignalSpy finished(&recorder, &Recorder::finished);
        recorder.start(300);
        // The extra 2000 ms leave room for the count-in and a slow machine.
        QTRY_COMPARE_WITH_TIMEOUT(failed.size(), 1, Recorder::NoSoundMs + 2000);
        QVERIFY(failed.front().front().toString().contains(u"没有找到麦克风"_s));
        QCOMPARE(finished.size(), 0);
        QVERIFY(!recorder.isRecording());
    }

    // The real path: the desktop's microphone through the sound server, as the parent's page
    // records. A word played into a private server's room is recorded, and the quiet before
    // and after it is cut away.
    void recordsAPlayedClipFromTheMicrophone()
    {
        // Declared before the recorder and the player, so the server is destroyed after both.
        PrivatePulse pulse;
        REQUIRE_PRIVATE_PULSE(pulse);
        QVERIFY(pulse.plugMicrophone(48000, 2));
        // A PulseAudio client looks up its server when it connects, so this has to be set before
        // recording starts.
        qputenv("PULSE_SERVER", pulse.serverAddress().toLocal8Bit());

        Recorder recorder(std::make_unique<MicrophoneSource>());
        QSignalSpy speakNow(&recorder, &Recorder::speakNow);
        QSignalSpy finished(&recorder, &Recorder::finished);
        QSignalSpy failed(&recorder, &Recorder::failed);
        recorder.start(600);
        // Playing starts only after the count-in, or the word could fall into the part that is not
        // recorded.
        QTRY_COMPARE_WITH_TIMEOUT(speakNow.size(), 1, 5000);
        QProcess player;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"PULSE_SERVER"_s, pulse.serverAddress());
        player.setProcessEnvironment(env);
        player.start(u"paplay"_s, {u"-d"_s, u"feed"_s, file(testkit::silence(0.4) + m_word + testkit::silence(2.5))});
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 15000);
        // The take can end while the closing quiet is still playing, and destroying a running
        // QProcess kills its program.
        player.waitForFinished(5000);
        QCOMPARE(failed.size(), 0);
        const QList<float> heard = take(finished);
        const voice::Clip clip = voice::prepare(heard);
        QVERIFY(!clip.samples.isEmpty());
        // The raw take must be over half a second longer than the clip, which shows that prepare()
        // really cut something away.
        QVERIFY(heard.size() > clip.samples.size() + AudioSource::SampleRate / 2);
        const int wordMs = int(m_word.size() * 1000 / AudioSource::SampleRate);
        QVERIFY2(std::abs(clip.durationMs() - wordMs) < 350, qPrintable(u"%1 ms of a %2 ms word"_s.arg(clip.durationMs()).arg(wordMs)));
        QVERIFY(std::abs(voice::voicedDbfs(clip.samples) - voice::TargetDbfs) < 1.0);
        qunsetenv("PULSE_SERVER");
    }
};

QTEST_GUILESS_MAIN(TestRecorder)
#include "tst_Recorder.moc"
