// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "speech/audio/SoundPlayer.h"
#include "support/PrivatePulse.h"
#include "support/SpeechKit.h"

#include <QProcess>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <cstring>
#include <functional>

using namespace speech;
using namespace Qt::StringLiterals;

namespace {

// A tone at that rate.
QList<float> tone(double hz, double seconds, int rate, double level = 0.5)
{
    QList<float> samples(qsizetype(seconds * rate));
    for (qsizetype i = 0; i < samples.size(); ++i)
        samples[i] = float(level * std::sin(2 * M_PI * hz * double(i) / rate));
    return samples;
}

// The loudest tenth of a second heard, as RMS, and the pitch there.
std::pair<double, double> loudest(const QList<float> &heard)
{
    const qsizetype window = 1600;
    double best = 0;
    qsizetype bestFrom = 0;
    for (qsizetype from = 0; from + window <= heard.size(); from += 160) {
        double sum = 0;
        for (qsizetype i = from; i < from + window; ++i)
            sum += double(heard[i]) * heard[i];
        if (sum > best) {
            best = sum;
            bestFrom = from;
        }
    }
    int crossings = 0;
    for (qsizetype i = bestFrom + 1; i < bestFrom + window && i < heard.size(); ++i)
        crossings += heard[i - 1] < 0 && heard[i] >= 0;
    return {std::sqrt(best / window), crossings * 16000.0 / window};
}

} // namespace

// The game's sounds through a PulseAudio server of the test's own: what is played into its
// null sink is recorded from the sink's monitor, and the server says what it plays.
class TestSoundPlayer : public QObject
{
    Q_OBJECT

    PrivatePulse m_pulse;

    // What the room (the sink's monitor) heard while the player played, as 16 kHz floats.
    QList<float> heardWhile(const std::function<void()> &playing, int ms)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"PULSE_SERVER"_s, m_pulse.serverAddress());
        QProcess recorder;
        recorder.setProcessEnvironment(env);
        recorder.start(u"parec"_s, {u"-d"_s, u"feed.monitor"_s, u"--raw"_s, u"--format=float32le"_s, u"--rate=16000"_s,
                                    u"--channels=1"_s, u"--latency-msec=20"_s});
        if (!recorder.waitForStarted(5000))
            return {};
        // The recorder takes a moment to connect. (A room with nothing playing sends it
        // nothing: what it hears begins with the sound.)
        QTest::qWait(1000);
        recorder.readAllStandardOutput();
        playing();
        QTest::qWait(ms);
        const QByteArray bytes = recorder.readAllStandardOutput();
        recorder.kill();
        recorder.waitForFinished(5000);
        QList<float> heard(bytes.size() / 4);
        std::memcpy(heard.data(), bytes.constData(), size_t(heard.size()) * 4);
        return heard;
    }

    // The sounds the server is playing for us: the sample rate of each.
    QStringList playing()
    {
        QProcess pactl;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"PULSE_SERVER"_s, m_pulse.serverAddress());
        pactl.setProcessEnvironment(env);
        pactl.start(u"pactl"_s, {u"list"_s, u"short"_s, u"sink-inputs"_s});
        pactl.waitForFinished(10000);
        QStringList rates;
        for (const QString &line : QString::fromLocal8Bit(pactl.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts))
            rates << line.section(u' ', -1); // "... s16le 1ch 44100Hz"
        return rates;
    }

private Q_SLOTS:
    void initTestCase()
    {
        REQUIRE_PRIVATE_PULSE(m_pulse);
        qputenv("PULSE_SERVER", m_pulse.serverAddress().toLocal8Bit());
    }

    // The chime's rate and a recorded word's: each is heard at its pitch and about its level,
    // and a quieter volume is quieter.
    void playsAtItsRateAndVolume_data()
    {
        QTest::addColumn<int>("rate");
        QTest::addColumn<double>("volume");
        QTest::addColumn<double>("rms"); // of a tone at half scale, as heard
        QTest::newRow("44.1 kHz, full") << 44100 << 1.0 << 0.5 / std::sqrt(2.0);
        QTest::newRow("16 kHz, full") << 16000 << 1.0 << 0.5 / std::sqrt(2.0);
        QTest::newRow("44.1 kHz, half") << 44100 << 0.5 << 0.5 / std::sqrt(2.0) / 2;
    }
    void playsAtItsRateAndVolume()
    {
        QFETCH(int, rate);
        QFETCH(double, volume);
        QFETCH(double, rms);
        SoundPlayer player;
        const QList<float> heard = heardWhile([&] { player.play(tone(660, 0.6, rate), rate, volume); }, 1500);
        QVERIFY(!heard.isEmpty());
        const auto [level, hz] = loudest(heard);
        QVERIFY2(level > rms * 0.7 && level < rms * 1.3, qPrintable(u"%1 heard, %2 played"_s.arg(level).arg(rms)));
        QVERIFY2(std::abs(hz - 660) < 30, qPrintable(QString::number(hz)));
    }

    // A new sound takes the place of the one playing, and stop ends it.
    void aNewSoundReplacesTheOldAndStopEndsIt()
    {
        SoundPlayer player;
        player.play(tone(220, 5.0, 16000), 16000);
        QTRY_COMPARE(playing(), QStringList{u"16000Hz"_s});
        player.play(tone(880, 5.0, 44100), 44100);
        QTRY_COMPARE(playing(), QStringList{u"44100Hz"_s});
        player.stop();
        QTRY_COMPARE(playing(), QStringList());
    }

    // Without a server nothing is heard and nothing fails; a server that comes back is used by
    // the next sound.
    void carriesOnWithoutAServer()
    {
        SoundPlayer player;
        m_pulse.stop();
        player.play(tone(660, 0.3, 16000), 16000);
        QTest::qWait(300);
        player.play(tone(660, 0.3, 16000), 16000);
        QString error;
        QVERIFY2(m_pulse.start(&error), qPrintable(error));
        const QList<float> heard = heardWhile([&] { player.play(tone(660, 0.6, 16000), 16000); }, 1500);
        QVERIFY(!heard.isEmpty());
        QVERIFY2(loudest(heard).first > 0.2, qPrintable(QString::number(loudest(heard).first)));
    }
};

QTEST_MAIN(TestSoundPlayer)
#include "tst_SoundPlayer.moc"
