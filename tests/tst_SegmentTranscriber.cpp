// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "speech/SpeechError.h"
#include "speech/kws/KeywordDecoder.h"
#include "speech/kws/KeywordList.h"
#include "speech/kws/PinyinTable.h"
#include "speech/kws/SegmentTranscriber.h"
#include "support/SpeechKit.h"

#include <QTest>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;
using namespace speech;

// The second way of hearing: stretches of speech written out as toneless syllables, and the
// rule that finds a child's word among them.
class TestSegmentTranscriber : public QObject
{
    Q_OBJECT

private:
    std::shared_ptr<TranscriberModel> m_model;
    const TranscriptSettings m_settings{};

    static QStringList words(const QString &spaced) { return spaced.split(u' ', Qt::SkipEmptyParts); }

private Q_SLOTS:
    void initTestCase()
    {
        REQUIRE_SPEECH_PART(testkit::hasProgram(u"espeak-ng"_s),
                            "espeak-ng is not installed: there is no Mandarin speech to test with");
        const QString folder = QStringLiteral(PROGRAM_DIR);
        const TranscriberFiles files{folder + u"/lib/libsherpa-onnx-c-api.so"_s, folder + u"/models/kws-zh"_s,
                                     folder + u"/models/silero-vad/silero_vad.onnx"_s};
        REQUIRE_SPEECH_PART(files.complete(), "the voice-activity model, the keyword model or the sherpa-onnx library "
                                              "is missing from the program folder");
        try {
            m_model = TranscriberModel::load(files, m_settings);
        } catch (const SpeechError &e) {
            QFAIL(qPrintable(e.message()));
        }
    }

    // The model's tokens, an initial and a final at a time, as syllables without tones.
    void tokensBecomeTonelessSyllables_data()
    {
        QTest::addColumn<QString>("tokens");
        QTest::addColumn<QString>("syllables");
        QTest::newRow("initial and final") << u"l ǎo h ǔ"_s << u"lao hu"_s;
        QTest::newRow("u after j is written u") << u"j ú z i"_s << u"ju zi"_s;
        QTest::newRow("ü becomes v") << u"n ǚ l ǜ"_s << u"nv lv"_s;
        QTest::newRow("a final alone") << u"ér t óng"_s << u"er tong"_s;
        QTest::newRow("an initial cut short counts") << u"zh sh ī"_s << u"zh shi"_s;
        QTest::newRow("an initial at the end counts") << u"m āo m"_s << u"mao m"_s;
    }
    void tokensBecomeTonelessSyllables()
    {
        QFETCH(QString, tokens);
        QFETCH(QString, syllables);
        QCOMPARE(tonelessSyllables(words(tokens)), words(syllables));
    }

    // A word is a child's when little else was said in its stretch: a few words before it
    // ("我要那个…"), one after ("…吧"); a sentence that holds a game word is not.
    void findsTheWordAChildSays_data()
    {
        QTest::addColumn<QString>("heard"); // the stretch's syllables
        QTest::addColumn<QString>("tag");   // empty: none

        QTest::newRow("alone") << u"lao hu"_s << u"tiger"_s;
        QTest::newRow("after three syllables") << u"wo yao na lao hu"_s << u"tiger"_s;
        QTest::newRow("after four syllables") << u"wo yao na ge lao hu"_s << QString();
        QTest::newRow("one syllable after") << u"lao hu ba"_s << u"tiger"_s;
        QTest::newRow("two syllables after") << u"lao hu zai pao"_s << QString();
        QTest::newRow("in a sentence") << u"zuo tian wo men kan dao lao hu zai shan shang"_s << QString();
        QTest::newRow("part of a word only") << u"lao shi"_s << QString();
        QTest::newRow("the latest of two") << u"lao hu xiong mao"_s << u"panda"_s;
        QTest::newRow("the longer of two that end together") << u"da xiong mao"_s << u"giant panda"_s;
        QTest::newRow("nothing heard") << QString() << QString();
    }
    void findsTheWordAChildSays()
    {
        QFETCH(QString, heard);
        QFETCH(QString, tag);
        const QList<SyllableWord> live = {
            {words(u"lao hu"_s), u"tiger"_s},
            {words(u"xiong mao"_s), u"panda"_s},
            {words(u"da xiong mao"_s), u"giant panda"_s},
        };
        SegmentTranscriber::Segment segment;
        segment.syllables = words(heard);
        QCOMPARE(SegmentTranscriber::wordIn(segment, live, m_settings).value_or(QString()), tag);
    }

    // The rules quiet-before and stand-above: a stretch right after other talk, or hardly
    // above the sound before it (a television, a babble), is kept out by its rule, and let in
    // with that rule off.
    void keepsOutStretchesAmidOtherSound_data()
    {
        QTest::addColumn<double>("quietBefore"); // seconds
        QTest::addColumn<double>("aboveDb");
        QTest::addColumn<QString>("without"); // rules switched off
        QTest::addColumn<QString>("keptOutBy"); // empty: let in
        QTest::addColumn<bool>("startsWithVoice"); // a recording whose first sound is the voice
        QTest::addColumn<bool>("heardLowered");    // the spotter's word in the lowered voice
        const auto row = [](const char *name, double quiet, double above, const QString &without, const QString &kept,
                            bool startsWithVoice = false, bool lowered = false) {
            QTest::newRow(name) << quiet << above << without << kept << startsWithVoice << lowered;
        };
        row("after quiet, clear of the room", 1.0, 30.0, QString(), QString());
        row("right after other talk", 0.3, 30.0, QString(), u"quiet-before"_s);
        row("right after other talk, rule off", 0.3, 30.0, u"quiet-before"_s, QString());
        row("over a loud background", 1.0, 6.0, QString(), u"stand-above"_s);
        row("over a loud background, rule off", 1.0, 6.0, u"stand-above"_s, QString());
        row("both, one rule off", 0.3, 6.0, u"quiet-before"_s, u"stand-above"_s);
        // A recording of one word: the input's start is no talk before it.
        row("the input's first stretch, soon after its start", -0.3, 30.0, QString(), QString());
        // A recording that begins with the voice: its own start is all there is "before" it.
        // The spotter's word in the lowered voice is let in; the transcript's is not.
        row("a recording beginning with the voice", -0.01, 0.0, QString(), u"stand-above"_s, true);
        row("a recording beginning with the voice, heard lowered", -0.01, 0.0, QString(), QString(), true, true);
        row("over a loud background, heard lowered", 1.0, 6.0, QString(), u"stand-above"_s, false, true);
    }
    void keepsOutStretchesAmidOtherSound()
    {
        QFETCH(double, quietBefore);
        QFETCH(double, aboveDb);
        QFETCH(QString, without);
        QFETCH(QString, keptOutBy);
        QFETCH(bool, startsWithVoice);
        QFETCH(bool, heardLowered);
        SegmentTranscriber::Segment segment;
        // Negative: the first stretch since the input began.
        segment.quietBefore = qint64(std::abs(quietBefore) * 16000);
        segment.first = quietBefore < 0;
        segment.aboveBeforeDb = aboveDb;
        segment.roomHeard = !startsWithVoice;
        RuleSwitches rules;
        QVERIFY(rules.switchOff(without));
        const auto kept = SegmentTranscriber::keptOut(segment, m_settings, rules, heardLowered);
        QCOMPARE(kept ? ruleName(kept->first) : QString(), keptOutBy);
        if (kept)
            QVERIFY(!kept->second.isEmpty());
    }

    // The game's words as the spotter's keyword lines say them, without tones.
    void liveWordsAreSearchedWithoutTones()
    {
        const QString folder = QStringLiteral(PROGRAM_DIR);
        std::shared_ptr<const PinyinTable> table;
        try {
            table = PinyinTable::load(folder + u"/models/pinyin-zh.txt"_s);
        } catch (const SpeechError &e) {
            QFAIL(qPrintable(e.message()));
        }
        const KeywordList keywords = KeywordList::build({{u"长颈鹿"_s, QString()}, {u"老虎"_s, u"lao3 hu3"_s}}, table.get(),
                                                        readModelTokens(folder + u"/models/kws-zh/tokens.txt"_s),
                                                        SpotterSettings{});
        QStringList found;
        for (const SyllableWord &w : syllableWords(keywords))
            found << w.syllables.join(u' ') + u'=' + keywords.phraseFor(w.tag).value_or(u"?"_s);
        QVERIFY2(found.contains(u"chang jing lu=长颈鹿"_s), qPrintable(found.join(u", "_s)));
        QVERIFY2(found.contains(u"lao hu=老虎"_s), qPrintable(found.join(u", "_s)));
    }

    // Real sound: a word between quiet stretches comes out as one stretch holding its
    // syllables, once the voice has been quiet for the end-silence time; quiet alone makes none.
    void writesOutEachStretchOfSpeech_data()
    {
        QTest::addColumn<QStringList>("said"); // tone-numbered pinyin, one stretch each
        QTest::addColumn<QStringList>("heard");
        QTest::addColumn<int>("piece"); // samples handed over at a time
        QTest::addColumn<bool>("rests"); // the room is called quiet between the words
        QTest::newRow("one word") << QStringList{u"lao3 hu3"_s} << QStringList{u"lao hu"_s} << 320 << false;
        QTest::newRow("two stretches") << QStringList{u"xi1 gua1"_s, u"lao3 hu3"_s}
                                       << QStringList{u"xi gua"_s, u"lao hu"_s} << 320 << false;
        QTest::newRow("quiet") << QStringList{} << QStringList{} << 320 << false;
        QTest::newRow("resting between words") << QStringList{u"xi1 gua1"_s, u"lao3 hu3"_s}
                                               << QStringList{u"xi gua"_s, u"lao hu"_s} << 320 << true;
        // Longer than the sound kept for waking: nothing before the chunk to hear again.
        QTest::newRow("resting, whole seconds at a time") << QStringList{u"lao3 hu3"_s} << QStringList{u"lao hu"_s}
                                                          << 16000 << true;
    }
    void writesOutEachStretchOfSpeech()
    {
        QFETCH(QStringList, said);
        QFETCH(QStringList, heard);
        QFETCH(int, piece);
        QFETCH(bool, rests);
        SegmentTranscriber transcriber(m_model, m_settings);
        QList<float> sound = testkit::silence(1.0);
        for (const QString &pinyin : said) {
            const QList<float> word = testkit::synthesize(pinyin);
            QVERIFY(!word.isEmpty());
            sound += word + testkit::silence(1.0);
        }
        QList<SegmentTranscriber::Segment> segments;
        // As the decoder tells it: the room is quiet after half a second without sound.
        qsizetype quietFrom = 0;
        for (qsizetype at = 0; at < sound.size(); at += piece) {
            const qsizetype n = std::min(qsizetype(piece), sound.size() - at);
            const bool silent = std::all_of(sound.constData() + at, sound.constData() + at + n,
                                            [](float v) { return std::abs(v) < 1e-6f; });
            if (!silent)
                quietFrom = at + n;
            segments += transcriber.accept(sound.constData() + at, n, rests && at + n - quietFrom >= 8000);
        }
        QStringList got;
        for (const SegmentTranscriber::Segment &s : std::as_const(segments)) {
            got << s.syllables.join(u' ');
            QVERIFY(s.start < s.end);
            for (qint64 at : s.syllableAt)
                QVERIFY2(at >= s.start - 8000 && at <= s.end + 8000, "a syllable placed outside its stretch");
        }
        QCOMPARE(got, heard);
        QVERIFY(!transcriber.inSpeech());
    }

    // What the decoder counts while a stretch goes on: its syllables so far are there before
    // the stretch ends, and gone once it has.
    void tellsTheSyllablesSoFar()
    {
        SegmentTranscriber transcriber(m_model, m_settings);
        QList<float> talk = testkit::synthesize(u"wo3 men5 de5 jie2 mu4 ma3 shang4 hui2 lai2"_s);
        while (!talk.isEmpty() && std::abs(talk.back()) < 1e-3f) // without espeak-ng's quiet after it
            talk.removeLast();
        QVERIFY(!talk.isEmpty());
        const QList<float> before = testkit::silence(1.0);
        const QList<float> pause = testkit::silence(0.15); // shorter than the end silence
        QVERIFY(transcriber.accept(before.constData(), before.size()).isEmpty());
        QVERIFY(transcriber.syllablesSoFar().isEmpty());
        QVERIFY(transcriber.accept(talk.constData(), talk.size()).isEmpty());
        QVERIFY(transcriber.accept(pause.constData(), pause.size()).isEmpty());
        QVERIFY(transcriber.inSpeech());
        const QStringList soFar = transcriber.syllablesSoFar();
        QVERIFY2(soFar.size() >= 6, qPrintable(soFar.join(u' ')));
        QCOMPARE(transcriber.accept(before.constData(), before.size()).size(), 1);
        QVERIFY(transcriber.syllablesSoFar().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestSegmentTranscriber)
#include "tst_SegmentTranscriber.moc"
