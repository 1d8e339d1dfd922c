// SPDX-FileCopyrightText: 2027 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "speech/audio/VoiceShift.h"

#include <QTest>

#include <cmath>
#include <numbers>

using namespace speech;

namespace {

constexpr int Rate = 16000;

// A voiced sound: a tone with two overtones, as a vowel's pulses give.
QList<float> tone(double hz, double seconds)
{
    QList<float> out(qsizetype(seconds * Rate));
    for (qsizetype i = 0; i < out.size(); ++i) {
        const double t = double(i) / Rate;
        out[i] = float(0.3 * std::sin(2 * std::numbers::pi * hz * t) + 0.1 * std::sin(4 * std::numbers::pi * hz * t)
                       + 0.05 * std::sin(6 * std::numbers::pi * hz * t));
    }
    return out;
}

double rms(const QList<float> &s, qsizetype from, qsizetype to)
{
    double sum = 0;
    for (qsizetype i = from; i < to; ++i)
        sum += double(s[i]) * double(s[i]);
    return std::sqrt(sum / double(std::max<qsizetype>(1, to - from)));
}

} // namespace

class tst_VoiceShift : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The pitch moves by the cents asked, and the length by the tempo alone.
    void movesPitchAndTimeApart_data()
    {
        QTest::addColumn<double>("hz");
        QTest::addColumn<double>("cents");
        QTest::addColumn<double>("tempo");
        QTest::newRow("a child's voice an octave down, same pace") << 300.0 << -1200.0 << 1.0;
        QTest::newRow("six semitones down and quicker") << 280.0 << -600.0 << 1.2;
        QTest::newRow("unchanged pitch, slower") << 200.0 << 0.0 << 0.8;
    }
    void movesPitchAndTimeApart()
    {
        QFETCH(double, hz);
        QFETCH(double, cents);
        QFETCH(double, tempo);
        const QList<float> in = tone(hz, 1.0);
        const QList<float> out = shiftedVoice(in, cents, tempo);
        const double wantedHz = hz * std::pow(2.0, cents / 1200);
        // (Its pitch told as a child's voice is, below.)
        QVERIFY2(std::abs(voicePitchHz(out) - wantedHz) < wantedHz * 0.04,
                 qPrintable(QStringLiteral("%1 Hz, wanted %2").arg(voicePitchHz(out)).arg(wantedHz)));
        QVERIFY2(std::abs(double(out.size()) - double(in.size()) / tempo) < Rate * 0.02,
                 qPrintable(QStringLiteral("%1 samples, wanted %2").arg(out.size()).arg(double(in.size()) / tempo)));
    }

    // Pieces that line up with the voice's period add up to the same loudness, with no holes
    // or doubled stretches where they overlap.
    void keepsTheVoiceWhole()
    {
        const QList<float> in = tone(230, 1.0);
        const QList<float> out = stretchedTime(in.constData(), in.size(), 1.37);
        const double level = rms(in, 0, in.size());
        for (qsizetype at = 0; at + Rate / 20 <= out.size() - 512; at += Rate / 20)
            QVERIFY2(std::abs(rms(out, at, at + Rate / 20) / level - 1) < 0.1, qPrintable(QString::number(at)));
    }

    // A child's voice is told from a grown-up's by its pitch.
    void tellsTheVoicesPitch_data()
    {
        QTest::addColumn<double>("hz");
        QTest::newRow("a man") << 110.0;
        QTest::newRow("a woman") << 210.0;
        QTest::newRow("a child") << 320.0;
    }
    void tellsTheVoicesPitch()
    {
        QFETCH(double, hz);
        QList<float> sound = QList<float>(Rate / 5, 0.0f) + tone(hz, 0.6) + QList<float>(Rate / 5, 0.0f);
        QVERIFY2(std::abs(voicePitchHz(sound) - hz) < hz * 0.03, qPrintable(QString::number(voicePitchHz(sound))));
        QCOMPARE(voicePitchHz(QList<float>(Rate, 0.0f)), 0.0);
    }

    void emptyAndOddInput()
    {
        QVERIFY(shiftedVoice(QList<float>{}, -600, 1.2).isEmpty());
        QVERIFY(shiftedVoice(tone(200, 0.01), -600, 0).isEmpty());
        // Shorter than one piece: still sound, of about the length asked.
        const QList<float> out = shiftedVoice(tone(200, 0.01), -600, 1.0);
        QVERIFY(std::abs(out.size() - 160) < 20);
    }
};

QTEST_APPLESS_MAIN(tst_VoiceShift)
#include "tst_VoiceShift.moc"
