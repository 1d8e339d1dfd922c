// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "speech/Loudness.h"
#include "speech/audio/VoiceClip.h"
#include "support/SpeechKit.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

using namespace Qt::StringLiterals;
using namespace speech;

namespace {

// The list is taken by value, so the caller's samples stay as they were. Decibels become a factor
// on the amplitude: -20 dB gives 0.1, -6 dB about 0.5, and +12 dB about 4, which can push samples
// past full scale.
QList<float> scaled(QList<float> samples, double db)
{
    const double gain = std::pow(10.0, db / 20);
    for (float &x : samples)
        x = float(x * gain);
    return samples;
}

// A faint room: the hiss of a cheap microphone 60 dB under full scale.
QList<float> hiss(double seconds)
{
    QList<float> out(qsizetype(seconds * voice::Rate));
    // The fixed start makes the noise the same in every run, and a shorter hiss is the beginning
    // of a longer one.
    quint32 state = 12345;
    for (float &x : out) {
        // Unsigned arithmetic wraps at 32 bits, which keeps the sequence going without undefined
        // overflow.
        state = state * 1664525u + 1013904223u;
        // The top 24 bits fit a float exactly. Divided by 2^24 they lie from 0 up to 1, less a
        // half from -0.5 to 0.5, and times 0.002 within 0.001 of zero, which is the 60 dB under
        // full scale.
        x = (float(state >> 8) / float(1 << 24) - 0.5f) * 0.002f;
    }
    return out;
}

float peak(const QList<float> &samples)
{
    // An empty list has peak 0.
    float p = 0;
    for (float x : samples)
        p = std::max(p, std::abs(x));
    return p;
}

// Converts with sox (format by ending, and any options before the output).
bool convert(const QString &from, const QString &to, const QStringList &options = {})
{
    QProcess sox;
    // Options stand between the two names because sox applies format options to the file that
    // follows them, here the output.
    sox.start(u"sox"_s, QStringList{from} + options + QStringList{to});
    // A sox that cannot start, takes over 20 seconds or exits with an error counts as a failed
    // conversion.
    return sox.waitForFinished(20000) && sox.exitCode() == 0;
}

} // namespace

// The family's recordings: what is played, how loud and how long, and what is refused.
class TestVoiceClip : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QList<float> m_word; // 老虎, as espeak-ng says it

    // Only the word is scaled, so the room's hiss stays at one level whatever db is. The 0.8
    // seconds before and 1.2 after are the two seconds that loading has to cut.
    QString wordFile(const QString &name, double db = 0, int rate = 16000)
    {
        const QString path = m_dir.filePath(name);
        testkit::writeWav(path, hiss(0.8) + scaled(m_word, db) + hiss(1.2), rate, testkit::WavFormat::Float32);
        return path;
    }

private Q_SLOTS:
    void initTestCase()
    {
        REQUIRE_SPEECH_PART(testkit::hasProgram(u"espeak-ng"_s), "espeak-ng is not installed");
        REQUIRE_SPEECH_PART(testkit::hasProgram(u"sox"_s), "sox is not installed");
        m_word = testkit::synthesize(u"lao3 hu3"_s);
        // An empty or very short synthesis stops the run here instead of failing each later test
        // in a less obvious way.
        QVERIFY(m_word.size() > voice::Rate / 2);
    }

    // Any of the three kinds of file, at the rates recorders use, is played at the one
    // loudness, with the quiet around the word cut away.
    void readsEveryKind_data()
    {
        QTest::addColumn<QString>("ending");
        QTest::addColumn<QStringList>("soxOptions");
        QTest::addColumn<double>("tolerance"); // dB; a lossy file changes the sound a little
        QTest::newRow("WAV, 16 kHz") << u".wav"_s << QStringList{} << 0.5;
        QTest::newRow("WAV, 44.1 kHz stereo") << u".wav"_s << QStringList{u"-r"_s, u"44100"_s, u"-c"_s, u"2"_s} << 0.5;
        QTest::newRow("FLAC, 48 kHz") << u".flac"_s << QStringList{u"-r"_s, u"48000"_s} << 0.5;
        QTest::newRow("Ogg Vorbis, 22.05 kHz") << u".ogg"_s << QStringList{u"-r"_s, u"22050"_s} << 1.5;
        QTest::newRow("a telephone's 8 kHz") << u".wav"_s << QStringList{u"-r"_s, u"8000"_s} << 1.0;
    }
    void readsEveryKind()
    {
        QFETCH(QString, ending);
        QFETCH(QStringList, soxOptions);
        QFETCH(double, tolerance);
        // The word goes in 12 dB down, about a quarter of its amplitude, so its level in the file
        // is not the one espeak-ng gave it.
        const QString source = wordFile(u"source.wav"_s, -12);
        const QString path = m_dir.filePath(u"老虎"_s + ending);
        // Three rows share the .wav name. Removing the old file keeps an earlier row's result from
        // being read as this one's.
        QFile::remove(path);
        QVERIFY(convert(source, path, soxOptions));
        const Result<voice::Clip> clip = voice::load(path);
        QVERIFY2(clip, qPrintable(clip.problem()));
        // An ordinary recording gives the parent nothing to be told; notes are for clips that were
        // cut or read in part.
        QVERIFY(clip->notes.isEmpty());
        QVERIFY(std::abs(voice::voicedDbfs(clip->samples) - voice::TargetDbfs) < tolerance);
        // The word and a breath around it, not the two seconds of room.
        const int wordMs = int(m_word.size() * 1000 / voice::Rate);
        // The margin is far below the 2000 ms of hiss in the file, so leaving the room uncut on
        // either side would fail.
        QVERIFY2(std::abs(clip->durationMs() - wordMs) < 350, qPrintable(u"%1 ms of a %2 ms word"_s.arg(clip->durationMs()).arg(wordMs)));
    }

    // Whispered or shouted, every word comes out as loud; a shout never clips.
    void oneLoudness_data()
    {
        QTest::addColumn<double>("db");
        QTest::newRow("whispered, 30 dB down") << -30.0;
        QTest::newRow("quiet") << -20.0;
        QTest::newRow("as espeak says it") << 0.0;
        QTest::newRow("clipping") << 12.0;
    }
    void oneLoudness()
    {
        QFETCH(double, db);
        QList<float> loud = scaled(m_word, db);
        // Flattens what passes full scale, as an overdriven microphone does: at +12 dB a sample of
        // 0.5 becomes about 1.99 and is held at 1.
        for (float &x : loud)
            x = std::clamp(x, -1.0f, 1.0f);
        // Goes through prepare directly, so no file format or rounding on disk takes part in the
        // result.
        const voice::Clip clip = voice::prepare(hiss(0.5) + loud + hiss(0.5));
        QVERIFY(!clip.samples.isEmpty());
        // The small allowance is for float rounding at the limit itself.
        QVERIFY(peak(clip.samples) <= voice::PeakLimit + 1e-4f);
        QVERIFY2(std::abs(voice::voicedDbfs(clip.samples) - voice::TargetDbfs) < 2.0,
                 qPrintable(QString::number(voice::voicedDbfs(clip.samples))));
    }

    void silenceIsTrimmed()
    {
        const QList<float> take = hiss(1.5) + m_word + hiss(2.0);
        const QList<float> word = voice::trimSilence(take);
        // Where the word begins in the take, in samples.
        const qsizetype lead = qsizetype(1.5 * voice::Rate);
        // At most 300 ms of room may remain in all, and the next check lets at most 100 ms of the
        // word's faint edges go.
        QVERIFY(word.size() < m_word.size() + voice::Rate * 3 / 10);
        QVERIFY(word.size() >= m_word.size() - voice::Rate / 10);
        // It starts just before the word, not in the middle of it.
        const qsizetype start = std::search(take.begin(), take.end(), word.begin(), word.begin() + 100) - take.begin();
        // The start is found by searching the take for the result's first 100 samples, which works
        // only while trimSilence returns them unchanged. Without a match the search gives the end
        // of the take, which fails the upper bound. The start may lie from 200 ms before the word
        // to 50 ms into it.
        QVERIFY(start >= lead - voice::Rate / 5 && start <= lead + voice::Rate / 20);
    }

    // A word said slowly over five seconds plays for three, and fades out instead of clicking.
    void cutAtThreeSeconds()
    {
        QList<float> slow;
        // Eight words in a row, every second one at about half the amplitude, so the speech
        // carries on past the limit without a long pause to trim.
        for (int i = 0; i < 4; ++i)
            slow += m_word + scaled(m_word, -6);
        QVERIFY(slow.size() > 5 * voice::Rate);
        const QString path = m_dir.filePath(u"slow.wav"_s);
        testkit::writeWav(path, hiss(0.3) + slow + hiss(0.3));
        const Result<voice::Clip> clip = voice::load(path);
        QVERIFY2(clip, qPrintable(clip.problem()));
        QCOMPARE(clip->durationMs(), voice::MaxMs);
        QCOMPARE(clip->notes.size(), 1);
        QVERIFY2(clip->notes.front().contains(u"只放前 3 秒"_s), qPrintable(clip->notes.front()));
        // The fade has to reach almost zero at the very last sample, and the stretch before it
        // must already be well under the clip's peak.
        QVERIFY(std::abs(clip->samples.last()) < 1e-3f);
        QVERIFY(peak(clip->samples.last(160)) < 0.2f * peak(clip->samples));
    }

    // An hour-long file holding one word at its start: read as far as a word can go, and said.
    void veryLongFileIsReadToTwentySeconds()
    {
        const QString path = m_dir.filePath(u"long.wav"_s);
        // The word lies well inside the first 20 seconds and the 40 seconds of hiss run past them,
        // so the reading limit is met without losing any of the word.
        testkit::writeWav(path, hiss(0.3) + m_word + hiss(40));
        const Result<voice::Clip> clip = voice::load(path);
        QVERIFY2(clip, qPrintable(clip.problem()));
        // Just the one note: after trimming, the word is too short to bring the three-second note
        // as well.
        QCOMPARE(clip->notes.size(), 1);
        QVERIFY2(clip->notes.front().contains(u"超过 20 秒"_s), qPrintable(clip->notes.front()));
        QVERIFY(clip->durationMs() < 1500);
    }

    void refused_data()
    {
        // The kind picks how refused() makes its file and also names it; the reason is a piece of
        // the message expected.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a text file") << u"text"_s << u"不是能读的声音文件"_s;
        QTest::newRow("an empty file") << u"empty"_s << u"不是能读的声音文件"_s;
        QTest::newRow("huge") << u"huge"_s << u"太大了"_s;
        QTest::newRow("250 kHz") << u"rate250000"_s << u"250000 Hz"_s;
        QTest::newRow("4 kHz") << u"rate4000"_s << u"4000 Hz"_s;
        QTest::newRow("six channels") << u"six"_s << u"6 个声道"_s;
        QTest::newRow("only silence") << u"silence"_s << u"听不到声音"_s;
        QTest::newRow("a folder") << u"folder"_s << u"不是一个普通文件"_s;
        QTest::newRow("not there") << u"missing"_s << u"不是一个普通文件"_s;
    }
    void refused()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        // Every kind gets the .wav ending, whatever it holds. "missing" matches no branch below,
        // so nothing is created at its path.
        const QString path = m_dir.filePath(kind + u".wav"_s);
        if (kind == u"text") {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // The text begins with the same four letters as a WAV file, so looking at those alone
            // would not turn it away.
            f.write("RIFF? no, a shopping list: 牛奶, 面包\n");
        } else if (kind == u"empty") {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
        } else if (kind == u"huge") {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // One byte over the limit is the smallest size that has to be refused.
            QVERIFY(f.resize(voice::MaxFileBytes + 1));
        } else if (kind.startsWith(u"rate")) {
            // The rate is read from the kind itself: "rate4000" without its first four letters is
            // 4000.
            testkit::writeWav(path, m_word, kind.mid(4).toInt());
        } else if (kind == u"six") {
            QVERIFY(convert(wordFile(u"mono.wav"_s), path, {u"-c"_s, u"6"_s}));
        } else if (kind == u"silence") {
            testkit::writeWav(path, testkit::silence(2));
        } else if (kind == u"folder") {
            QVERIFY(QDir().mkpath(path));
        }
        const Result<voice::Clip> clip = voice::load(path);
        QVERIFY(!clip);
        QVERIFY2(clip.problem().contains(reason), qPrintable(clip.problem()));
        // The parent is told which file it was.
        QVERIFY2(clip.problem().contains(QFileInfo(path).fileName()), qPrintable(clip.problem()));
    }

    void savedAsTheOneRecordingOfItsWord()
    {
        // A folder of its own, since the test lists everything in it after saving.
        QTemporaryDir voices;
        QVERIFY(convert(wordFile(u"old.wav"_s), voices.filePath(u"老虎.ogg"_s)));
        // The older Ogg recording is found first, which makes it the one that saving must replace.
        QCOMPARE(voice::find(voices.path(), u"老虎"_s), voices.filePath(u"老虎.ogg"_s));
        const voice::Clip clip = voice::prepare(hiss(0.5) + scaled(m_word, -10) + hiss(0.5));
        const QString path = voice::fileFor(voices.path(), u"老虎"_s);
        QVERIFY(voice::save(path, clip.samples));
        QCOMPARE(voice::find(voices.path(), u"老虎"_s), path);
        // Saving under the .wav name also has to remove the .ogg; two files for one word would
        // leave it open which is played.
        QCOMPARE(QDir(voices.path()).entryList(QDir::Files), QStringList{u"老虎.wav"_s});
        const Result<voice::Clip> again = voice::load(path);
        QVERIFY(again);
        // Loading prepares the clip a second time, so the length may move by up to 100 ms, but a
        // saved word must not keep shrinking or change its loudness.
        QVERIFY(std::abs(again->samples.size() - clip.samples.size()) < voice::Rate / 10);
        QVERIFY(std::abs(voice::voicedDbfs(again->samples) - voice::TargetDbfs) < 0.5);
    }
};

QTEST_GUILESS_MAIN(TestVoiceClip)
#include "tst_VoiceClip.moc"
