#include "speech/kws/QuietVoiceGain.h"

#include <QTest>

#include <cmath>
#include <numbers>

using namespace speech;

namespace {

constexpr int Rate = 16000;

struct Stretch
{
    double dbfs; // RMS of a steady tone
    double seconds;
};

double rmsDb(const QList<float> &samples, qsizetype from)
{
    double energy = 0;
    for (qsizetype i = from; i < samples.size(); ++i)
        energy += double(samples[i]) * samples[i];
    return 10 * std::log10(energy / double(samples.size() - from));
}

} // namespace

Q_DECLARE_METATYPE(QList<Stretch>)

class TestQuietVoiceGain : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Stretches of tone go through the gain in 20 ms pieces, as a microphone delivers them; the
    // gain at the end is read from the sound itself.
    void gainFollowsTheLoudestLately_data()
    {
        QTest::addColumn<double>("maxGainDb");
        QTest::addColumn<QList<Stretch>>("stretches");
        QTest::addColumn<double>("gainDb");
        QTest::newRow("a normal voice is left alone") << 24.0 << QList<Stretch>{{-10, 1}} << 0.0;
        QTest::newRow("a quiet voice is turned up to the target") << 24.0 << QList<Stretch>{{-36, 1}} << 20.0;
        QTest::newRow("never beyond the limit") << 24.0 << QList<Stretch>{{-60, 1}} << 24.0;
        QTest::newRow("switched off") << 0.0 << QList<Stretch>{{-36, 1}} << 0.0;
        QTest::newRow("the quiet between a normal voice's words stays as it is")
            << 24.0 << QList<Stretch>{{-10, 0.5}, {-50, 3}} << 0.0;
        // The loud sound has fallen 10 dB in 10 s: -20 dBFS, 4 dB short of the target.
        QTest::newRow("a loud sound is let go of slowly") << 24.0 << QList<Stretch>{{-10, 0.5}, {-40, 10}} << 4.0;
        QTest::newRow("a loud word after a long quiet is not swollen")
            << 24.0 << QList<Stretch>{{-60, 5}, {-10, 0.1}} << 0.0;
    }

    void gainFollowsTheLoudestLately()
    {
        QFETCH(double, maxGainDb);
        QFETCH(QList<Stretch>, stretches);
        QFETCH(double, gainDb);
        QuietVoiceGain gain(float(maxGainDb), -16.0f, 1.0f, Rate);
        QList<float> in, out;
        for (const Stretch &s : stretches) {
            const double amplitude = std::sqrt(2.0) * std::pow(10.0, s.dbfs / 20);
            for (qsizetype i = 0; i < qsizetype(s.seconds * Rate); ++i)
                in << float(amplitude * std::sin(2 * std::numbers::pi * 440 * double(in.size()) / Rate));
        }
        for (qsizetype at = 0; at < in.size(); at += Rate / 50) {
            QList<float> piece = in.mid(at, Rate / 50);
            gain.apply(piece.data(), piece.size());
            out << piece;
        }
        // The last 100 ms.
        const qsizetype from = in.size() - Rate / 10;
        QVERIFY2(std::abs(rmsDb(out, from) - rmsDb(in, from) - gainDb) < 0.5,
                 qPrintable(QString::number(rmsDb(out, from) - rmsDb(in, from))));
        QVERIFY(std::abs(20 * std::log10(gain.gain()) - gainDb) < 0.5);
    }

    // A loud sound turned up is held at full scale rather than wrapped round.
    void staysWithinFullScale()
    {
        QuietVoiceGain gain(24.0f, -16.0f, 1.0f, Rate);
        QList<float> quiet(Rate, 0.001f);
        gain.apply(quiet.data(), quiet.size());
        QList<float> click(Rate / 100, 0.001f);
        click[80] = 0.9f; // one sample in a quiet frame: the frame's level stays low
        gain.apply(click.data(), click.size());
        for (float v : click)
            QVERIFY(v >= -1.0f && v <= 1.0f);
        QCOMPARE(click[80], 1.0f);
    }
};

QTEST_GUILESS_MAIN(TestQuietVoiceGain)
#include "tst_QuietVoiceGain.moc"
