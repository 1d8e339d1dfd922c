// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "speech/audio/WavFile.h"
#include "speech/audio/WavFileSource.h"
#include "support/FileKit.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;
using namespace speech;

namespace {

enum class Encoding { Pcm8, Pcm16, Pcm24, Pcm32, Float32, Float64 };

struct Tone
{
    double hz;
    double amplitude;
};

// A one-second WAV with a tone in the first channel and silence in the others, written in the
// given encoding; an odd-sized chunk before the data, and the extensible header for 24 bits,
// as other programs write them.
QByteArray makeWav(int rate, int channels, Encoding encoding, Tone tone)
{
    const int bytes = encoding == Encoding::Pcm8 ? 1 : encoding == Encoding::Pcm16 ? 2 : encoding == Encoding::Pcm24 ? 3
                    : encoding == Encoding::Float64 ? 8 : 4;
    const bool isFloat = encoding == Encoding::Float32 || encoding == Encoding::Float64;
    const bool extensible = encoding == Encoding::Pcm24;
    QByteArray data;
    for (int i = 0; i < rate; ++i) {
        for (int c = 0; c < channels; ++c) {
            const double v = c == 0 ? tone.amplitude * std::sin(2 * M_PI * tone.hz * i / rate) : 0.0;
            char b[8];
            switch (encoding) {
            case Encoding::Pcm8: b[0] = char(quint8(std::lround(128 + v * 127))); break;
            case Encoding::Pcm16: qToLittleEndian(qint16(std::lround(v * 32767)), b); break;
            case Encoding::Pcm24: {
                const qint32 x = qint32(std::lround(v * 8388607));
                b[0] = char(x & 0xff); b[1] = char((x >> 8) & 0xff); b[2] = char((x >> 16) & 0xff);
                break;
            }
            case Encoding::Pcm32: qToLittleEndian(qint32(std::lround(v * 2147483647.0)), b); break;
            case Encoding::Float32: qToLittleEndian(float(v), b); break;
            case Encoding::Float64: qToLittleEndian(v, b); break;
            }
            data.append(b, bytes);
        }
    }
    QByteArray fmt;
    auto u16 = [](QByteArray &a, quint16 v) { char b[2]; qToLittleEndian(v, b); a.append(b, 2); };
    auto u32 = [](QByteArray &a, quint32 v) { char b[4]; qToLittleEndian(v, b); a.append(b, 4); };
    u16(fmt, extensible ? 0xFFFE : isFloat ? 3 : 1);
    u16(fmt, quint16(channels));
    u32(fmt, quint32(rate));
    u32(fmt, quint32(rate * channels * bytes));
    u16(fmt, quint16(channels * bytes));
    u16(fmt, quint16(bytes * 8));
    if (extensible) {
        u16(fmt, 22);
        u16(fmt, quint16(bytes * 8));
        u32(fmt, 0);
        u16(fmt, 1); // sub-format: PCM, then the rest of its GUID
        fmt += QByteArray::fromHex("000000001000800000aa00389b71");
    }
    QByteArray body = "WAVEfmt ";
    u32(body, quint32(fmt.size()));
    body += fmt;
    body += "LIST";
    u32(body, 3);
    body += "abc";
    body += '\0'; // the pad byte of an odd chunk
    body += "data";
    u32(body, quint32(data.size()));
    body += data;
    QByteArray wav = "RIFF";
    u32(wav, quint32(body.size()));
    return wav + body;
}

double rms(const QList<float> &s)
{
    double sum = 0;
    for (float x : s)
        sum += double(x) * x;
    return std::sqrt(sum / double(std::max<qsizetype>(1, s.size())));
}

// Frequency from the rising zero crossings of the middle of the signal (away from the edges).
double frequency(const QList<float> &s)
{
    int crossings = 0;
    const qsizetype from = s.size() / 4, to = 3 * s.size() / 4;
    for (qsizetype i = from + 1; i < to; ++i)
        crossings += s[i - 1] < 0 && s[i] >= 0;
    return crossings * double(AudioSource::SampleRate) / double(to - from);
}

} // namespace

class TestWavFileSource : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    QString write(const QString &name, const QByteArray &bytes)
    {
        return testkit::writeFile(m_dir.filePath(name), bytes);
    }

private Q_SLOTS:
    void deliversSixteenKilohertzMono_data()
    {
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("channels");
        QTest::addColumn<int>("encoding");
        QTest::addColumn<double>("expectedRms");
        const double full = 0.5 / std::sqrt(2.0);
        QTest::newRow("16 kHz 16-bit mono") << 16000 << 1 << int(Encoding::Pcm16) << full;
        QTest::newRow("44.1 kHz 16-bit stereo") << 44100 << 2 << int(Encoding::Pcm16) << full / 2;
        QTest::newRow("48 kHz 24-bit extensible") << 48000 << 1 << int(Encoding::Pcm24) << full;
        QTest::newRow("8 kHz 8-bit") << 8000 << 1 << int(Encoding::Pcm8) << full;
        QTest::newRow("22.05 kHz 32-bit") << 22050 << 1 << int(Encoding::Pcm32) << full;
        QTest::newRow("32 kHz float") << 32000 << 1 << int(Encoding::Float32) << full;
        QTest::newRow("96 kHz double, 4 channels") << 96000 << 4 << int(Encoding::Float64) << full / 4;
    }
    void deliversSixteenKilohertzMono()
    {
        QFETCH(int, rate);
        QFETCH(int, channels);
        QFETCH(int, encoding);
        QFETCH(double, expectedRms);
        const QString path = write(u"tone.wav"_s, makeWav(rate, channels, Encoding(encoding), {440, 0.5}));

        WavFileSource source(path);
        QList<float> heard;
        int pieces = 0;
        bool finishedAfterAll = false;
        connect(&source, &AudioSource::samplesReady, this, [&](const QList<float> &s) {
            QVERIFY(s.size() <= AudioSource::SampleRate / 50); // microphone-sized pieces
            heard += s;
            ++pieces;
        });
        connect(&source, &AudioSource::finished, this, [&] { finishedAfterAll = heard.size() >= 15990; });
        QSignalSpy problems(&source, &AudioSource::problem);
        source.start();

        QVERIFY(finishedAfterAll);
        QVERIFY(problems.isEmpty());
        QVERIFY(pieces > 1);
        QVERIFY2(std::abs(heard.size() - 16000) <= 1, qPrintable(QString::number(heard.size())));
        QVERIFY2(std::abs(rms(heard) - expectedRms) < expectedRms * 0.05, qPrintable(QString::number(rms(heard))));
        QVERIFY2(std::abs(frequency(heard) - 440) < 5, qPrintable(QString::number(frequency(heard))));
    }

    // A tone above the new Nyquist frequency must vanish, not fold back as a false one.
    void dropsWhatSixteenKilohertzCannotHold()
    {
        const QList<float> samples = wav::read(write(u"high.wav"_s, makeWav(48000, 1, Encoding::Pcm16, {10000, 0.5}))).value();
        QVERIFY2(rms(samples) < 0.005, qPrintable(QString::number(rms(samples))));
    }

    // Values that are not numbers become silence: the tone after them is heard as it is.
    void nonFiniteSamplesBecomeSilence()
    {
        QByteArray wav = makeWav(16000, 1, Encoding::Float32, {440, 0.5});
        const qsizetype data = wav.indexOf("data") + 8;
        for (qsizetype i = 0; i < 160; ++i) // 10 ms at the start
            qToLittleEndian(i % 2 ? std::numeric_limits<float>::quiet_NaN() : std::numeric_limits<float>::infinity(),
                            wav.data() + data + 4 * i);
        const QList<float> samples = wav::read(write(u"nan.wav"_s, wav)).value();
        QVERIFY(std::all_of(samples.cbegin(), samples.cend(), [](float x) { return std::isfinite(x); }));
        QCOMPARE(samples.first(), 0.0f);
        QVERIFY2(std::abs(frequency(samples) - 440) < 5, qPrintable(QString::number(frequency(samples))));
    }

    // A sound compiled in is read from memory at its own rate, as the chime is: nothing resampled.
    void readsFromMemoryAtItsOwnRate()
    {
        const Result<wav::Sound> sound = wav::readAtItsRate(makeWav(44100, 2, Encoding::Pcm16, {440, 0.5}), u"chime"_s);
        QVERIFY2(sound, qPrintable(sound.problem()));
        QCOMPARE(sound->rate, 44100);
        QCOMPARE(sound->samples.size(), 44100);
        const double full = 0.5 / std::sqrt(2.0);
        QVERIFY2(std::abs(rms(sound->samples) - full / 2) < full * 0.05, qPrintable(QString::number(rms(sound->samples))));
        // The rate at byte 24, and a WAV cut short inside its header.
        QByteArray wrongRate = makeWav(16000, 1, Encoding::Pcm16, {440, 0.5});
        qToLittleEndian(quint32(1000), wrongRate.data() + 24);
        for (const QByteArray &bad : {QByteArray("just some text, no sound"), wrongRate, wrongRate.left(20), QByteArray()}) {
            const Result<wav::Sound> refused = wav::readAtItsRate(bad, u"chime"_s);
            QVERIFY(!refused);
            QVERIFY2(refused.problem().startsWith(u"chime"_s), qPrintable(refused.problem()));
        }
    }

    void reportsFilesItCannotRead_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // The rate sits at byte 24 of the header.
        const auto withRate = [](quint32 rate) {
            QByteArray wav = makeWav(16000, 1, Encoding::Pcm16, {440, 0.5});
            qToLittleEndian(rate, wav.data() + 24);
            return wav;
        };
        QTest::newRow("rate 4294967295 Hz") << withRate(0xFFFFFFFF);
        QTest::newRow("rate 2 GHz") << withRate(2000000000);
        QTest::newRow("rate 80 MHz") << withRate(80000000);
        QTest::newRow("rate 1 kHz") << withRate(1000);
        QTest::newRow("rate 0") << withRate(0);
        QTest::newRow("not a WAV") << QByteArray("just some text, no sound");
        QTest::newRow("compressed") << makeWav(16000, 1, Encoding::Pcm16, {440, 0.5}).replace(20, 2, "\x55\x00", 2);
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("missing") << QByteArray("-");
    }
    void reportsFilesItCannotRead()
    {
        QFETCH(QByteArray, bytes);
        const QString path = bytes == "-" ? m_dir.filePath(u"nowhere.wav"_s) : write(u"bad.wav"_s, bytes);
        WavFileSource source(path);
        QSignalSpy samples(&source, &AudioSource::samplesReady);
        QSignalSpy finished(&source, &AudioSource::finished);
        QSignalSpy problems(&source, &AudioSource::problem);
        source.start();
        QCOMPARE(problems.size(), 1);
        QCOMPARE(finished.size(), 1);
        QVERIFY(samples.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestWavFileSource)
#include "tst_WavFileSource.moc"
