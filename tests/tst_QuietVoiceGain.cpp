// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "QuietVoiceGain.h"
#include "speech/SpeechError.h"
#include "speech/kws/KeywordList.h"
#include "speech/kws/PinyinTable.h"
#include "support/SpeechKit.h"

#include <QTest>

#include <cmath>
#include <numbers>

using namespace Qt::StringLiterals;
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

    // A child far from the microphone: the words 42 dB below espeak-ng's level (about
    // -60 dBFS) over a faint hiss, twice, through the spotter. With the gain in front of the
    // spotter both are heard; without it, at most one.
    void letsTheSpotterHearAQuietVoice_data()
    {
        QTest::addColumn<QString>("said");
        QTest::addColumn<QString>("heard");
        QTest::newRow("老虎") << u"lao3 hu3"_s << u"老虎"_s;
        QTest::newRow("植物") << u"zhi2 wu4"_s << u"植物"_s;
        QTest::newRow("返回") << u"fan3 hui2"_s << u"返回"_s;
    }
    void letsTheSpotterHearAQuietVoice()
    {
        QFETCH(QString, said);
        QFETCH(QString, heard);
        REQUIRE_SPEECH_PART(testkit::hasProgram(u"espeak-ng"_s),
                            "espeak-ng is not installed: there is no Mandarin speech to test with");
        const QString folder = QStringLiteral(PROGRAM_DIR);
        const SpotterFiles files{folder + u"/lib/libsherpa-onnx-c-api.so"_s, folder + u"/models/kws-zh"_s};
        REQUIRE_SPEECH_PART(files.complete(), "the keyword model or the sherpa-onnx library is missing from the program folder");
        const SpotterSettings settings;
        std::shared_ptr<SpotterModel> model;
        std::shared_ptr<const PinyinTable> table;
        try {
            model = SpotterModel::load(files, settings);
            table = PinyinTable::load(folder + u"/models/pinyin-zh.txt"_s);
        } catch (const SpeechError &e) {
            QFAIL(qPrintable(e.message()));
        }
        QList<PhraseEntry> phrases;
        for (const QString &w : {u"老虎"_s, u"植物"_s, u"动物"_s, u"帮助"_s, u"返回"_s, u"退出"_s})
            phrases << PhraseEntry{w, QString()};
        const KeywordList words = KeywordList::build(phrases, table.get(), model->tokens(), settings);

        QList<float> sound = testkit::silence(1.0);
        for (int turn = 0; turn < 2; ++turn) {
            QList<float> word = testkit::synthesize(said);
            QVERIFY(!word.isEmpty());
            while (!word.isEmpty() && std::abs(word.last()) < 1e-3f)
                word.removeLast();
            sound += word;
            sound += testkit::silence(1.2);
        }
        const float quieter = std::pow(10.0f, -42.0f / 20);
        quint32 seed = 1;
        for (float &v : sound) {
            seed = seed * 1664525u + 1013904223u;
            v = v * quieter + (float(seed >> 8) / float(1 << 24) - 0.5f) * 2e-4f;
        }

        for (const float maxGainDb : {0.0f, 24.0f}) {
            KeywordDecoder decoder(QuietGainSettings{maxGainDb}.shaped(model), settings);
            QVERIFY(decoder.setKeywords(words));
            QStringList got;
            for (qsizetype at = 0; at < sound.size(); at += Rate / 50) {
                for (const KeywordDecoder::Event &e : decoder.accept(sound.constData() + at, std::min<qsizetype>(Rate / 50, sound.size() - at)))
                    if (e.kind == KeywordDecoder::Event::Heard)
                        got << e.text;
            }
            if (maxGainDb > 0)
                QCOMPARE(got, QStringList(2, heard));
            else
                QVERIFY2(got.size() < 2, qPrintable(got.join(u' ')));
        }
    }
};

QTEST_GUILESS_MAIN(TestQuietVoiceGain)
#include "tst_QuietVoiceGain.moc"
