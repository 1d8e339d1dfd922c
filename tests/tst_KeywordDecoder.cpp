// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "speech/CommandGrammar.h"
#include "speech/Loudness.h"
#include "speech/SpeechError.h"
#include "speech/kws/KeywordDecoder.h"
#include "speech/audio/VoiceShift.h"
#include "speech/audio/WavFile.h"
#include "speech/kws/KeywordList.h"
#include "speech/kws/PinyinTable.h"
#include "support/SpeechKit.h"

#include <QRandomGenerator>
#include <QTest>

#include <cmath>

using namespace Qt::StringLiterals;
using namespace speech;

// The spotter on synthetic Mandarin, straight through the decoder: when a word is decided,
// and what is not taken for a command.
class TestKeywordDecoder : public QObject
{
    Q_OBJECT

private:
    std::shared_ptr<SpotterModel> m_model;
    std::shared_ptr<TranscriberModel> m_transcriber; // the second way of hearing, as the game has it
    std::shared_ptr<const PinyinTable> m_table;
    const SpotterSettings m_settings{};
    constexpr static int Rate = 16000;

    KeywordList gameWords(const QStringList &more = {}) const
    {
        QList<PhraseEntry> phrases;
        for (const QString &w : QStringList{u"老虎"_s, u"植物"_s, u"动物"_s, u"帮助"_s, u"返回"_s, u"退出"_s} + more)
            phrases << PhraseEntry{w, QString()};
        return KeywordList::build(phrases, m_table.get(), m_model->tokens(), m_settings);
    }

    // The sound of a word, without the quiet espeak-ng leaves after it.
    static QList<float> spoken(const QString &pinyin, int wordsPerMinute = 0, const QString &voice = QString(),
                               int pitch = 0)
    {
        QStringList arguments;
        if (wordsPerMinute > 0)
            arguments << u"-s"_s << QString::number(wordsPerMinute);
        if (pitch > 0)
            arguments << u"-p"_s << QString::number(pitch);
        if (!voice.isEmpty())
            arguments << u"-v"_s << u"cmn-latn-pinyin+"_s + voice;
        QList<float> s = testkit::synthesize(pinyin, arguments);
        if (s.isEmpty())
            qFatal("espeak-ng failed");
        qsizetype end = s.size();
        while (end > 0 && std::abs(s[end - 1]) < 1e-3f)
            --end;
        s.resize(end);
        return s;
    }

    // A faint hiss, as a real microphone hears a quiet room.
    static void addHiss(QList<float> &sound, quint32 seed)
    {
        QRandomGenerator random(seed);
        for (float &x : sound)
            x += float(0.0005 * (random.generateDouble() * 2 - 1));
    }

    // Pink noise: a weighted sum of three low passes of white noise.
    static QList<float> pinkNoise(qsizetype count, quint32 seed)
    {
        QRandomGenerator random(seed);
        double b0 = 0, b1 = 0, b2 = 0;
        QList<float> noise(count);
        for (float &n : noise) {
            const double white = random.generateDouble() * 2 - 1;
            b0 = 0.99765 * b0 + white * 0.0990460;
            b1 = 0.96300 * b1 + white * 0.2965164;
            b2 = 0.57000 * b2 + white * 1.0526913;
            n = float(b0 + b1 + b2 + white * 0.1848);
        }
        return noise;
    }

    // The gain that puts the talk that many dB under the word, on average.
    static double gainUnder(const QList<float> &word, const QList<float> &talk, double belowDb)
    {
        return std::sqrt(loudness::power(word.constData(), word.size()) / loudness::power(talk.constData(), talk.size()))
            * std::pow(10.0, -belowDb / 20);
    }

    // The words the game's decoder takes from a sound, and where it decided the last of them.
    struct Heard
    {
        QStringList words;
        qint64 decidedAt = -1;
    };
    Heard hear(const QList<float> &sound) const { return hear(sound, m_settings); }
    Heard hear(const QList<float> &sound, const SpotterSettings &settings) const
    {
        KeywordDecoder decoder(m_model, settings, m_transcriber);
        Heard heard;
        if (!decoder.setKeywords(gameWords()))
            qFatal("the spotter refused the game's words");
        for (const KeywordDecoder::Event &e : eventsFor(decoder, sound)) {
            if (e.kind == KeywordDecoder::Event::Heard) {
                heard.words << e.text;
                heard.decidedAt = e.decidedAt;
            }
        }
        return heard;
    }

    // The decoder's events for a sound given in 20 ms pieces, as the microphone gives it.
    static QList<KeywordDecoder::Event> eventsFor(KeywordDecoder &decoder, const QList<float> &sound)
    {
        QList<KeywordDecoder::Event> events;
        constexpr qsizetype Piece = Rate / 50;
        for (qsizetype at = 0; at < sound.size(); at += Piece)
            events += decoder.accept(sound.constData() + at, std::min(Piece, sound.size() - at));
        return events;
    }

    // The words a fresh decoder with the game's words takes from the sound, with those that
    // settings' rules dropped, when asked.
    QStringList wordsHeard(const SpotterSettings &settings, const QList<float> &sound, QList<Drop> *drops = nullptr,
                           const QStringList &moreWords = {}) const
    {
        KeywordDecoder decoder(m_model, settings, m_transcriber);
        decoder.keepDrops(drops != nullptr);
        if (!decoder.setKeywords(gameWords(moreWords)))
            qFatal("the spotter refused the game's words");
        QStringList words;
        for (const KeywordDecoder::Event &e : eventsFor(decoder, sound)) {
            if (e.kind == KeywordDecoder::Event::Heard)
                words << e.text;
        }
        if (drops)
            *drops = decoder.takeDrops();
        return words;
    }

private Q_SLOTS:
    void initTestCase()
    {
        REQUIRE_SPEECH_PART(testkit::hasProgram(u"espeak-ng"_s),
                            "espeak-ng is not installed: there is no Mandarin speech to test with");
        const QString folder = QStringLiteral(PROGRAM_DIR);
        const SpotterFiles files{folder + u"/lib/libsherpa-onnx-c-api.so"_s, folder + u"/models/kws-zh"_s};
        REQUIRE_SPEECH_PART(files.complete(), "the keyword model or the sherpa-onnx library is missing from the program folder");
        const TranscriberFiles second{files.library, files.modelDir, folder + u"/models/silero-vad/silero_vad.onnx"_s};
        REQUIRE_SPEECH_PART(second.complete(), "the voice-activity model is missing from the program folder");
        try {
            m_model = SpotterModel::load(files, m_settings);
            m_transcriber = TranscriberModel::load(second, m_settings.transcript);
            m_table = PinyinTable::load(folder + u"/models/pinyin-zh.txt"_s);
        } catch (const SpeechError &e) {
            QFAIL(qPrintable(e.message()));
        }
    }

    // Turns with quiet between them, as the microphone gives them (in 20 ms pieces). A child's
    // word is decided once its sound has stopped, without waiting for more of the room; a
    // game word at the end of a long sentence, or followed by more talk, is somebody else's.
    void hearsEachTurnWhenTheVoiceStops_data()
    {
        QTest::addColumn<QStringList>("said"); // tone-numbered pinyin, one word a turn
        QTest::addColumn<QStringList>("heard");
        QTest::addColumn<int>("wordsPerMinute"); // 0: espeak-ng's own pace
        QTest::newRow("one word") << QStringList{u"lao3 hu3"_s} << QStringList{u"老虎"_s} << 0;
        QTest::newRow("two words in a row")
            << QStringList{u"zhi2 wu4"_s, u"lao3 hu3"_s} << QStringList{u"植物"_s, u"老虎"_s} << 0;
        QTest::newRow("the same word again")
            << QStringList{u"lao3 hu3"_s, u"lao3 hu3"_s} << QStringList{u"老虎"_s, u"老虎"_s} << 0;
        QTest::newRow("at the end of a short phrase") << QStringList{u"wo3 yao4 lao3 hu3"_s} << QStringList{u"老虎"_s} << 0;
        // Over two seconds of speech in all, but only the lead-in before the word.
        QTest::newRow("after a lead-in, said slowly")
            << QStringList{u"kan4 kan5, lao3 hu3"_s} << QStringList{u"老虎"_s} << 75;
        // A longer lead-in, but the voice stops before the word.
        QTest::newRow("after a longer lead-in and a stop, said slowly")
            << QStringList{u"wo3 xiang3 yao4, lao3 hu3"_s} << QStringList{u"老虎"_s} << 80;
        const QString sentence = u"zuo2 tian1 wan3 shang4 wo3 men5 zai4 dian4 shi4 li3 kan4 dao4 yi1 zhi1 lao3 hu3"_s;
        QTest::newRow("at the end of a long sentence") << QStringList{sentence} << QStringList{} << 0;
        // A stop before the word does not make a sentence a child's lead-in.
        QTest::newRow("at the end of a long sentence, after a stop")
            << QStringList{u"zuo2 tian1 wo3 men5 zai4 dian4 shi4 li3 kan4 dao4, lao3 hu3"_s} << QStringList{} << 0;
        // Short enough in time for a child's lead-in, but at a grown-up's pace: six syllables
        // come first.
        QTest::newRow("at the end of a short sentence said briskly")
            << QStringList{u"ma1 ma1 shuo1 na4 bian1 you3 lao3 hu3"_s} << QStringList{} << 0;
        QTest::newRow("followed by more talk")
            << QStringList{u"lao3 hu3 zai4 shan1 shang4 pao3 lai2 pao3 qu4"_s} << QStringList{} << 0;
        QTest::newRow("alone after a long sentence") << QStringList{sentence, u"lao3 hu3"_s} << QStringList{u"老虎"_s} << 0;
    }
    void hearsEachTurnWhenTheVoiceStops()
    {
        QFETCH(QStringList, said);
        QFETCH(QStringList, heard);
        QFETCH(int, wordsPerMinute);

        KeywordDecoder decoder(m_model, m_settings, m_transcriber);
        QVERIFY(decoder.hasSecondWay());
        QVERIFY(decoder.setKeywords(gameWords()));
        QList<float> sound = testkit::silence(0.5);
        QList<qint64> ends;
        for (const QString &pinyin : said) {
            sound += spoken(pinyin, wordsPerMinute);
            ends << sound.size();
            sound += testkit::silence(1.2);
        }
        QStringList got;
        qsizetype unsure = 0;
        QList<qint64> waited;
        for (const KeywordDecoder::Event &e : eventsFor(decoder, sound)) {
            if (e.kind != KeywordDecoder::Event::Heard) {
                ++unsure;
                continue;
            }
            got << e.text;
            // Against the end of the last turn that ended before it was decided.
            qint64 end = -1;
            for (qint64 x : std::as_const(ends))
                end = x <= e.decidedAt ? x : end;
            waited << e.decidedAt - end;
        }
        QCOMPARE(got, heard);
        // A turn whose word is not taken ends as speech that was no word (the screen's "?").
        QCOMPARE(unsure, said.size() - heard.size());
        // Decided within a third of a second of the last sound: the spotter's own chunk of
        // sound and trailing blanks alone would take longer.
        for (qint64 w : std::as_const(waited))
            QVERIFY2(w < Rate / 3, qPrintable(u"decided %1 ms after the word"_s.arg(w * 1000 / Rate)));
    }

    // Each rule by name: with it on, the talk it is for is dropped by it, and the speech log
    // says so; switched off, that rule drops nothing. A child's word alone passes them all.
    void eachRuleKeepsOutItsOwnTalk_data()
    {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QString>("said");
        QTest::addColumn<QStringList>("heardWithoutIt");
        QTest::newRow("talk-after: followed by more talk") << u"talk-after"_s
            << u"lao3 hu3 zai4 shan1 shang4 pao3 lai2 pao3 qu4"_s << QStringList{u"老虎"_s};
        QTest::newRow("lead: at the end of a long sentence") << u"lead"_s
            << u"zuo2 tian1 wan3 shang4 wo3 men5 zai4 dian4 shi4 li3 kan4 dao4 yi1 zhi1 lao3 hu3"_s << QStringList{};
        QTest::newRow("most-syllables: a short sentence said briskly") << u"most-syllables"_s
            << u"ma1 ma1 shuo1 na4 bian1 you3 lao3 hu3"_s << QStringList{u"老虎"_s};
    }
    void eachRuleKeepsOutItsOwnTalk()
    {
        QFETCH(QString, rule);
        QFETCH(QString, said);
        QFETCH(QStringList, heardWithoutIt);
        const QList<float> sound = testkit::silence(0.5) + spoken(said) + testkit::silence(1.2);
        const auto hearWith = [&](const SpotterSettings &settings, QList<Drop> &drops) {
            return wordsHeard(settings, sound, &drops);
        };
        const auto droppedBy = [&](const QList<Drop> &drops) {
            for (const Drop &d : drops) {
                if (ruleName(d.rule) == rule)
                    return d.text();
            }
            return QString();
        };
        QList<Drop> drops;
        QCOMPARE(hearWith(m_settings, drops), QStringList{});
        const QString line = droppedBy(drops);
        QVERIFY2(line.startsWith(u"老虎 dropped by "_s + rule + u": "_s), qPrintable(line));

        SpotterSettings without = m_settings;
        QVERIFY(without.rules.switchOff(rule));
        QCOMPARE(hearWith(without, drops), heardWithoutIt);
        QCOMPARE(droppedBy(drops), QString());

    }

    // A child's word said alone, at a child's pitch and slowly, in a quiet room or as a
    // recording of its own (nothing before it): no rule drops it.
    void aLoneWordPassesEveryRule_data()
    {
        QTest::addColumn<QString>("said"); // pinyin, or a recording in the test data
        QTest::addColumn<double>("quietBefore"); // seconds
        QTest::addColumn<int>("wordsPerMinute");
        QTest::addColumn<QString>("voice");
        QTest::addColumn<QString>("heard");
        QTest::newRow("after quiet") << u"lao3 hu3"_s << 1.0 << 0 << QString() << u"老虎"_s;
        QTest::newRow("a recording of its own") << u"lao3 hu3"_s << 0.1 << 0 << QString() << u"老虎"_s;
        QTest::newRow("slowly, a high voice, a recording of its own")
            << u"lao3 hu3"_s << 0.1 << 110 << u"f4"_s << u"老虎"_s;
        // The detector is sure of a child's voice late: the sound before the voice it is sure
        // of then ends inside the word, which still stands above the room (both were dropped
        // by stand-above, 12 dB above it).
        QTest::newRow("a child's 植物, a recording of its own")
            << u"child-zhi2wu4-f4.wav"_s << 0.15 << 0 << QString() << u"植物"_s;
        QTest::newRow("a child's 长城, a recording of its own")
            << u"child-chang2cheng2-f2.wav"_s << 0.15 << 0 << QString() << u"长城"_s;
    }
    void aLoneWordPassesEveryRule()
    {
        QFETCH(QString, said);
        QFETCH(double, quietBefore);
        QFETCH(int, wordsPerMinute);
        QFETCH(QString, voice);
        QFETCH(QString, heard);
        QList<float> word;
        if (said.endsWith(u".wav"_s)) {
            const Result<QList<float>> recorded = wav::read(QStringLiteral(TEST_DATA_DIR "/speech/") + said);
            QVERIFY2(recorded, qPrintable(recorded.problem()));
            word = *recorded;
        } else {
            word = spoken(said, wordsPerMinute, voice);
        }
        const QList<float> sound = testkit::silence(quietBefore) + word + testkit::silence(1.2);
        KeywordDecoder decoder(m_model, m_settings, m_transcriber);
        decoder.keepDrops(true);
        QVERIFY(decoder.setKeywords(gameWords({u"长城"_s})));
        QStringList words;
        for (const KeywordDecoder::Event &e : eventsFor(decoder, sound)) {
            if (e.kind == KeywordDecoder::Event::Heard)
                words << e.text;
        }
        QStringList drops;
        for (const Drop &d : decoder.takeDrops())
            drops << d.text();
        QCOMPARE(drops, QStringList{});
        QCOMPARE(words, QStringList{heard});
    }

    // A child's high, slow voice that neither the spotter nor the second way hears is heard
    // once more, lowered and quickened, with the same rules; switched off, it is not. A
    // grown-up's voice is not heard again (the spotter has heard it as it is).
    void hearsAChildsHighVoiceLowered_data()
    {
        QTest::addColumn<QString>("said");
        QTest::addColumn<QString>("voice");
        QTest::addColumn<double>("cents"); // how far above the voice a child speaks
        QTest::addColumn<QStringList>("heard");
        QTest::newRow("a child's 动物") << u"dong4 wu4"_s << u"f2"_s << 700.0 << QStringList{u"动物"_s};
        QTest::newRow("a child's 帮助") << u"bang1 zhu4"_s << u"f4"_s << 700.0 << QStringList{u"帮助"_s};
        QTest::newRow("a man's voice, a little higher") << u"lao3 hu3"_s << u"m1"_s << 500.0 << QStringList{};
    }
    void hearsAChildsHighVoiceLowered()
    {
        QFETCH(QString, said);
        QFETCH(QString, voice);
        QFETCH(double, cents);
        QFETCH(QStringList, heard);
        const QList<float> sound = testkit::silence(0.3) + shiftedVoice(spoken(said, 120, voice), cents, 0.9)
            + testkit::silence(1.2);
        QCOMPARE(wordsHeard(m_settings, sound), heard);
        SpotterSettings without = m_settings;
        QVERIFY(without.rules.switchOff(u"lowered-voice"_s));
        QCOMPARE(wordsHeard(without, sound), QStringList{});
    }

    // A child's voice lies anywhere from a little to far above a grown-up's, and one shift does
    // not bring every child near what the model learnt: the lowered voice tries its shifts in
    // turn. These words are heard at a later shift, and not at the first alone, nor where the
    // voice is under the pitch the further shifts are kept for.
    void triesEachLoweringInTurn_data()
    {
        QTest::addColumn<QString>("said");
        QTest::addColumn<QString>("voice");
        QTest::addColumn<double>("cents");
        QTest::addColumn<QString>("heard");
        QTest::newRow("a child's 动物") << u"dong4 wu4"_s << u"f2"_s << 800.0 << u"动物"_s;
        QTest::newRow("a child's 植物") << u"zhi2 wu4"_s << u"f4"_s << 800.0 << u"植物"_s;
    }
    void triesEachLoweringInTurn()
    {
        QFETCH(QString, said);
        QFETCH(QString, voice);
        QFETCH(double, cents);
        QFETCH(QString, heard);
        QVERIFY(m_settings.transcript.loweredCents.size() > 1);
        const QList<float> sound = testkit::silence(0.3) + shiftedVoice(spoken(said, 120, voice), cents, 0.9)
            + testkit::silence(1.2);
        QCOMPARE(wordsHeard(m_settings, sound), QStringList{heard});
        SpotterSettings firstOnly = m_settings;
        firstOnly.transcript.loweredCents = {m_settings.transcript.loweredCents.first()};
        QCOMPARE(wordsHeard(firstOnly, sound), QStringList{});
        SpotterSettings higherOnly = m_settings;
        higherOnly.transcript.loweredFurtherFromHz = 1000;
        QCOMPARE(wordsHeard(higherOnly, sound), QStringList{});
    }

    // A word heard at a further shift counts only where a shift beside it hears it too, and
    // where the second way heard its last vowel: a child's 黑熊 said alone is heard nine
    // semitones lower as 退出, and at no shift beside it; espeak's child voice says 坦克, the
    // second way writes "ta ke", and the spotter hears 帮助 in it lowered.
    void aLookAlikeAtOneShiftIsNotTaken_data()
    {
        QTest::addColumn<QString>("recording");
        QTest::addColumn<QString>("scene"); // the command set the game listens with there
        QTest::addColumn<QString>("lookAlike");
        QTest::addColumn<bool>("byNeighbours"); // kept out by the shifts beside it (else by the transcript)
        QTest::newRow("a child's 黑熊, heard at one shift alone")
            << u"child-hei1xiong2-f2.wav"_s << u"2_animals.xml"_s << u"退出"_s << true;
        QTest::newRow("a child's 坦克, heard otherwise by the second way")
            << u"espeak-child-tan3ke4.wav"_s << u"4_objects.xml"_s << u"帮助"_s << false;
    }
    void aLookAlikeAtOneShiftIsNotTaken()
    {
        QFETCH(QString, recording);
        QFETCH(QString, scene);
        QFETCH(QString, lookAlike);
        QFETCH(bool, byNeighbours);
        QStringList words;
        const CommandGrammar grammar = CommandGrammar::load(QStringLiteral(PROGRAM_DIR "/") + scene);
        for (const CommandRule &rule : grammar.rules()) {
            for (const PhraseEntry &phrase : rule.phrases)
                words << phrase.text;
        }
        QVERIFY(words.contains(lookAlike));
        const Result<QList<float>> recorded = wav::read(QStringLiteral(TEST_DATA_DIR "/speech/") + recording);
        QVERIFY2(recorded, qPrintable(recorded.problem()));
        const QList<float> sound = *recorded + testkit::silence(1.2);
        QVERIFY(!wordsHeard(m_settings, sound, nullptr, words).contains(lookAlike));
        if (byNeighbours) {
            SpotterSettings unconfirmed = m_settings;
            unconfirmed.transcript.loweredConfirmCents = 0;
            QCOMPARE(wordsHeard(unconfirmed, sound, nullptr, words), QStringList{lookAlike});
        }
    }

    // A short word in a stretch of speech that begins soon after other talk is taken only
    // where the second way heard its last vowel too: a television's next phrase ("气温" after
    // "这个周末", which the spotter takes for 企鹅) is kept out, a word said the same way after
    // the same talk is heard. Switched off, the rule lets the television's word in.
    void aWordSoonAfterTalkAgreesWithTheSecondWay_data()
    {
        QTest::addColumn<QString>("said");
        QTest::addColumn<QStringList>("heard");
        QTest::addColumn<QStringList>("heardWithoutTheRule");
        QTest::newRow("气温, the next phrase") << u"qi4 wen1"_s << QStringList{} << QStringList{u"企鹅"_s};
        QTest::newRow("老虎 after the same talk") << u"lao3 hu3"_s << QStringList{u"老虎"_s} << QStringList{u"老虎"_s};
    }
    void aWordSoonAfterTalkAgreesWithTheSecondWay()
    {
        QFETCH(QString, said);
        QFETCH(QStringList, heard);
        QFETCH(QStringList, heardWithoutTheRule);
        const QList<float> sound = testkit::silence(1.0) + spoken(u"zhe4 ge5 zhou1 mo4"_s, 175, u"m2"_s, 45)
            + testkit::silence(0.8) + spoken(said, 175, u"m2"_s, 45) + testkit::silence(1.5);
        const QStringList words{u"企鹅"_s};
        QList<Drop> drops;
        QCOMPARE(wordsHeard(m_settings, sound, &drops, words), heard);
        QStringList agreementDrops;
        for (const Drop &d : drops) {
            if (d.rule == Rule::Agreement)
                agreementDrops << d.text();
        }
        if (heard.isEmpty()) {
            QCOMPARE(agreementDrops.size(), 1);
            QVERIFY2(agreementDrops.front().startsWith(u"企鹅 dropped by agreement: "_s), qPrintable(agreementDrops.front()));
        } else {
            QCOMPARE(agreementDrops, QStringList{});
        }
        SpotterSettings without = m_settings;
        QVERIFY(without.rules.switchOff(u"agreement"_s));
        QCOMPARE(wordsHeard(without, sound, nullptr, words), heardWithoutTheRule);
    }

    // A word only the second way hears is taken once the voice has been down a moment, not
    // when its detector is sure the stretch has ended, which comes a tenth of a second or more
    // later; looking early, it hears the same word.
    void takesTheSecondWaysWordAtThePause_data()
    {
        QTest::addColumn<QString>("said");
        QTest::addColumn<QString>("voice");
        QTest::addColumn<double>("cents");
        QTest::newRow("a child's 动物, heard lowered") << u"dong4 wu4"_s << u"f2"_s << 700.0;
        QTest::newRow("a child's 帮助, heard lowered") << u"bang1 zhu4"_s << u"f4"_s << 700.0;
    }
    void takesTheSecondWaysWordAtThePause()
    {
        QFETCH(QString, said);
        QFETCH(QString, voice);
        QFETCH(double, cents);
        const QList<float> word = shiftedVoice(spoken(said, 120, voice), cents, 0.9);
        const QList<float> sound = testkit::silence(0.3) + word + testkit::silence(1.2);
        const qint64 end = qint64(Rate * 0.3) + word.size();
        const auto decided = [&](const SpotterSettings &settings) {
            KeywordDecoder decoder(m_model, settings, m_transcriber);
            if (!decoder.setKeywords(gameWords()))
                qFatal("the spotter refused the game's words");
            QList<std::pair<QString, qint64>> heard; // by the second way, and when after the word
            for (const KeywordDecoder::Event &e : eventsFor(decoder, sound)) {
                if (e.kind == KeywordDecoder::Event::Heard)
                    heard << std::pair(e.secondWay ? e.text : u"the spotter's "_s + e.text, e.decidedAt - end);
            }
            return heard;
        };
        const auto early = decided(m_settings);
        SpotterSettings atTheEnd = m_settings;
        atTheEnd.transcript.lookAfterQuietMs = 0;
        const auto late = decided(atTheEnd);
        QCOMPARE(early.size(), 1);
        QCOMPARE(late.size(), 1);
        QCOMPARE(early.front().first, late.front().first);
        QVERIFY(!early.front().first.startsWith(u"the spotter's"_s));
        QVERIFY2(early.front().second < late.front().second, qPrintable(u"%1 ms against %2 at the detector's end"_s.arg(
            early.front().second * 1000 / Rate).arg(late.front().second * 1000 / Rate)));
    }

    // Rules are switched by their names; a name that is no rule's switches nothing.
    void switchesRulesByName()
    {
        for (Rule r : allRules())
            QCOMPARE(ruleNamed(ruleName(r)), std::optional<Rule>(r));
        RuleSwitches rules;
        QVERIFY(rules.switchOff(u"talk-after, lead"_s));
        QCOMPARE(rules.offNames(), (QStringList{u"lead"_s, u"talk-after"_s}));
        QString unknown;
        QVERIFY(!rules.switchOff(u"rest,telly"_s, &unknown));
        QCOMPARE(unknown, u"telly"_s);
        QVERIFY(rules.on(Rule::Rest));
    }

    // The spotter reports a word up to half a second after it, when the next word may have
    // begun: the talk after a word counts from where the word ended. The spotter's own clock
    // starts over after a long quiet, and the word's end is found all the same.
    void countsTheTalkAfterAWordFromItsEnd_data()
    {
        QTest::addColumn<double>("quietBefore"); // seconds
        QTest::addColumn<QString>("said");
        QTest::addColumn<QStringList>("heard");
        QTest::addColumn<QString>("without");
        // Counted from when the spotter reported it, the talk after the word misses "蝶".
        QTest::newRow("a game word's sounds across two words, last-vowel off")
            << 0.5 << u"wo3 yao4 hu2 die2"_s << QStringList{u"老虎"_s} << u"last-vowel"_s;
        for (const double quiet : {0.5, 4.0}) {
            const QByteArray after = quiet > 1.5 ? ", after a long quiet" : "";
            QTest::newRow(QByteArray("the word alone" + after).constData()) << quiet << u"lao3 hu3"_s << QStringList{u"老虎"_s} << QString();
            QTest::newRow(QByteArray("followed by another word at once" + after).constData())
                << quiet << u"bang1 zhu4 ta1 men5"_s << QStringList{} << QString();
            // "我要蝴蝶": the spotter hears 老虎 in "要蝴", and "蝶" follows.
            QTest::newRow(QByteArray("a game word's sounds across two words" + after).constData())
                << quiet << u"wo3 yao4 hu2 die2"_s << QStringList{} << QString();
        }
    }
    void countsTheTalkAfterAWordFromItsEnd()
    {
        QFETCH(double, quietBefore);
        QFETCH(QString, said);
        QFETCH(QStringList, heard);
        QFETCH(QString, without);

        const QList<float> sound = testkit::silence(quietBefore) + spoken(said) + testkit::silence(1.2);
        SpotterSettings settings = m_settings;
        QVERIFY(settings.rules.switchOff(without));
        QCOMPARE(hear(sound, settings).words, heard);
    }

    // In a room quiet for a while the spotter rests and hears the moment before a voice first
    // when it wakes: it hears what it heard awake, and places a word's end on the input as well
    // (帮助 followed at once by more talk is still no command).
    void restsInAQuietRoomAndHearsAsAwake_data()
    {
        QTest::addColumn<bool>("hiss"); // a microphone's faint hiss rather than silence
        QTest::addColumn<QString>("said");
        QTest::addColumn<QStringList>("heard");
        for (const bool hiss : {false, true}) {
            const QByteArray room = hiss ? ", over a hiss" : "";
            QTest::newRow(QByteArray("a word" + room).constData()) << hiss << u"lao3 hu3"_s << QStringList{u"老虎"_s};
            QTest::newRow(QByteArray("a word followed by another at once" + room).constData())
                << hiss << u"bang1 zhu4 ta1 men5"_s << QStringList{};
        }
    }
    void restsInAQuietRoomAndHearsAsAwake()
    {
        QFETCH(bool, hiss);
        QFETCH(QString, said);
        QFETCH(QStringList, heard);

        // A word, then two turns each after ten seconds of quiet.
        QList<float> sound = testkit::silence(0.5) + spoken(u"lao3 hu3"_s);
        for (int turn = 0; turn < 2; ++turn)
            sound += testkit::silence(10.0) + spoken(said);
        sound += testkit::silence(1.2);
        if (hiss)
            addHiss(sound, 7);
        // The game's own setting rests within that quiet.
        QVERIFY(m_settings.restAfterQuietMs > 0 && m_settings.restAfterQuietMs < 9000);
        SpotterSettings awake = m_settings;
        QVERIFY(awake.rules.switchOff(u"rest"_s));
        const Heard whileResting = hear(sound), whileAwake = hear(sound, awake);
        QCOMPARE(whileAwake.words, QStringList{u"老虎"_s} + heard + heard);
        QCOMPARE(whileAwake.words, whileResting.words);
        QVERIFY2(std::abs(whileResting.decidedAt - whileAwake.decidedAt) <= Rate / 50,
                 qPrintable(u"decided %1 ms apart"_s.arg((whileResting.decidedAt - whileAwake.decidedAt) * 1000 / Rate)));
    }

    // A microphone catching up after a stall hands over a long piece at once: the word in it
    // is heard as if it had come in the usual small pieces.
    void hearsAWordDeliveredInOneLongPiece_data()
    {
        QTest::addColumn<double>("pieceSeconds"); // the piece that holds the word and what follows
        QTest::newRow("20 ms pieces") << 0.02;
        QTest::newRow("one piece of two seconds") << 2.0;
    }
    void hearsAWordDeliveredInOneLongPiece()
    {
        QFETCH(double, pieceSeconds);
        KeywordDecoder decoder(m_model, m_settings, m_transcriber);
        QVERIFY(decoder.setKeywords(gameWords()));
        QList<float> room = testkit::silence(3.0);
        addHiss(room, 3);
        QList<KeywordDecoder::Event> events = eventsFor(decoder, room);
        const QList<float> word = room.mid(0, qsizetype(0.1 * Rate)) + spoken(u"lao3 hu3"_s) + room.mid(0, qsizetype(1.5 * Rate));
        const qsizetype piece = qsizetype(pieceSeconds * Rate);
        for (qsizetype at = 0; at < word.size(); at += piece)
            events += decoder.accept(word.constData() + at, std::min(piece, word.size() - at));
        QStringList got;
        for (const KeywordDecoder::Event &e : std::as_const(events)) {
            if (e.kind == KeywordDecoder::Event::Heard)
                got << e.text;
        }
        QCOMPARE(got, QStringList{u"老虎"_s});
    }

    // A room that has just got louder (a fan, a television switched on): its sound is the
    // background within a fraction of a second, so that a word said right after it is still
    // decided at its pause, not after the longest wait.
    void decidesAtThePauseInARoomThatGotLouder_data()
    {
        QTest::addColumn<double>("noiseFrom"); // seconds before the word; negative: none
        QTest::addColumn<bool>("louderRoom"); // the rule of that name on
        QTest::newRow("quiet room") << -1.0 << true;
        QTest::newRow("noise all along") << 3.0 << true;
        QTest::newRow("noise from a second before") << 1.0 << true;
        QTest::newRow("noise from half a second before") << 0.5 << true;
        QTest::newRow("noise from half a second before, louder-room off") << 0.5 << false;
    }
    void decidesAtThePauseInARoomThatGotLouder()
    {
        QFETCH(double, noiseFrom);
        QFETCH(bool, louderRoom);
        const QList<float> word = spoken(u"lao3 hu3"_s);
        QList<float> sound = testkit::silence(3.0) + word + testkit::silence(1.5);
        const qsizetype wordEnd = qsizetype(3.0 * Rate) + word.size();
        if (noiseFrom >= 0) {
            // A fan's hiss 20 dB under the word.
            const double level = std::sqrt(loudness::power(word.constData(), word.size())) / 10;
            QRandomGenerator random(5);
            double low = 0;
            for (qsizetype i = qsizetype((3.0 - noiseFrom) * Rate); i < sound.size(); ++i) {
                low += 0.5 * (random.generateDouble() * 2 - 1 - low);
                sound[i] += float(level * 1.7 * low);
            }
        }
        SpotterSettings settings = m_settings;
        settings.rules.setOn(Rule::LouderRoom, louderRoom);
        const Heard heard = hear(sound, settings);
        QCOMPARE(heard.words, QStringList{u"老虎"_s});
        // Without the rule the noise is speech, and the word waits for the longest hold.
        QVERIFY2((heard.decidedAt - wordEnd < Rate * 2 / 5) == louderRoom,
                 qPrintable(u"decided %1 ms after the word"_s.arg((heard.decidedAt - wordEnd) * 1000 / Rate)));
    }

    // A quiet room as a microphone hears it: a steady tone 30 dB under the voice whose level
    // swings from one moment to the next. Its peaks are no speech, so the word is decided
    // about as soon as in a silent room.
    void decidesSoonOverARoomsTone_data()
    {
        QTest::addColumn<quint32>("seed"); // of the room's tone
        QTest::addColumn<bool>("roomSwing"); // the rule of that name on
        QTest::newRow("one room") << 1u << true;
        QTest::newRow("another room") << 2u << true;
        // The tone's peaks cross the pause line without the rule, and the word waits.
        QTest::newRow("one room, room-swing off") << 1u << false;
    }
    void decidesSoonOverARoomsTone()
    {
        QFETCH(quint32, seed);
        QFETCH(bool, roomSwing);
        const QList<float> word = spoken(u"lao3 hu3"_s);
        QList<float> sound = testkit::silence(3.0) + word + testkit::silence(1.5);
        const qsizetype wordEnd = qsizetype(3.0 * Rate) + word.size();
        const QList<float> noise = pinkNoise(sound.size(), seed);
        const double gain = std::sqrt(loudness::power(word.constData(), word.size())
                                      / loudness::power(noise.constData(), noise.size()))
            / std::pow(10.0, 30.0 / 20);
        for (qsizetype i = 0; i < sound.size(); ++i)
            sound[i] += float(gain * noise[i]);
        SpotterSettings settings = m_settings;
        settings.rules.setOn(Rule::RoomSwing, roomSwing);
        const Heard heard = hear(sound, settings);
        QCOMPARE(heard.words, QStringList{u"老虎"_s});
        QVERIFY2((heard.decidedAt - wordEnd < Rate / 4) == roomSwing,
                 qPrintable(u"decided %1 ms after the word"_s.arg((heard.decidedAt - wordEnd) * 1000 / Rate)));
    }

    // In a reverberant room the voice's echo dies away over most of a second, loud enough
    // over a quiet room to count as speech: the word is still decided soon after the voice
    // stops, and talk that goes on under the echo is still talk.
    void decidesSoonInAReverberantRoom_data()
    {
        QTest::addColumn<QString>("said");
        QTest::addColumn<double>("reverberationSeconds"); // for the echo to fall 60 dB
        QTest::addColumn<bool>("echo");                   // the rule of that name on
        QTest::addColumn<QStringList>("heard");
        QTest::newRow("a living room") << u"lao3 hu3"_s << 0.5 << true << QStringList{u"老虎"_s};
        QTest::newRow("a bare room") << u"lao3 hu3"_s << 1.0 << true << QStringList{u"老虎"_s};
        // The echo is speech, the pause comes late, and the word waits for the longest hold.
        QTest::newRow("a living room, echo off") << u"lao3 hu3"_s << 0.5 << false << QStringList{u"老虎"_s};
        QTest::newRow("followed by more talk")
            << u"lao3 hu3 zai4 shan1 shang4 pao3 lai2 pao3 qu4"_s << 0.6 << true << QStringList{};
    }
    void decidesSoonInAReverberantRoom()
    {
        QFETCH(QString, said);
        QFETCH(double, reverberationSeconds);
        QFETCH(bool, echo);
        QFETCH(QStringList, heard);
        const QList<float> dry = testkit::silence(1.0) + spoken(said) + testkit::silence(1.5);
        const qsizetype voiceEnd = dry.size() - qsizetype(1.5 * Rate);
        // The room's answer: the voice itself, then a dense echo, damped in the highs, as
        // loud in all as the voice and falling 60 dB in the reverberation time.
        const qsizetype echoLength = qsizetype(reverberationSeconds * Rate);
        QList<float> answer(echoLength, 0.0f);
        QRandomGenerator random(7);
        double low = 0, energy = 0;
        for (qsizetype i = qsizetype(0.005 * Rate); i < echoLength; ++i) {
            low += 0.4 * (random.generateDouble() * 2 - 1 - low);
            answer[i] = float(low * std::exp(-6.9 * double(i) / double(echoLength)));
            energy += double(answer[i]) * answer[i];
        }
        for (float &x : answer)
            x = float(x / std::sqrt(energy));
        answer[0] = 1.0f;
        QList<float> sound(dry.size(), 0.0f);
        for (qsizetype i = 0; i < dry.size(); ++i) {
            if (dry[i] == 0.0f)
                continue;
            for (qsizetype k = 0; k < echoLength && i + k < sound.size(); ++k)
                sound[i + k] += dry[i] * answer[k];
        }
        addHiss(sound, 4);
        SpotterSettings settings = m_settings;
        settings.rules.setOn(Rule::Echo, echo);
        const Heard got = hear(sound, settings);
        QCOMPARE(got.words, heard);
        if (heard.isEmpty())
            return;
        const qint64 waitedMs = (got.decidedAt - voiceEnd) * 1000 / Rate;
        QVERIFY2((waitedMs < 450) == echo, qPrintable(u"decided %1 ms after the voice"_s.arg(waitedMs)));
    }

    // In a steady noise the last syllable of a long word hardly rises above the noise: it
    // still counts as talk after a shorter word that sounds like the long one's start
    // (摩托车 is no 蘑菇). Without the rule for noise, 蘑菇 is taken.
    void aLongWordInNoiseIsNoShorterOne_data()
    {
        QTest::addColumn<QString>("voice");
        QTest::addColumn<int>("wordsPerMinute");
        QTest::addColumn<quint32>("seed");
        QTest::addColumn<double>("belowDb");
        QTest::addColumn<bool>("noiseRule");
        for (const bool on : {true, false}) {
            const QByteArray rule = on ? "" : ", the rule for noise off";
            for (const double db : {5.0, 3.0}) {
                QTest::newRow(QByteArray("a man's voice, quickly, noise " + QByteArray::number(db) + " dB under" + rule).constData())
                    << u"m3"_s << 180 << 2u << db << on;
            }
        }
    }
    void aLongWordInNoiseIsNoShorterOne()
    {
        QFETCH(QString, voice);
        QFETCH(int, wordsPerMinute);
        QFETCH(quint32, seed);
        QFETCH(double, belowDb);
        QFETCH(bool, noiseRule);
        QList<PhraseEntry> phrases;
        for (const QString &w : {u"蘑菇"_s, u"摩托车"_s, u"返回"_s})
            phrases << PhraseEntry{w, QString()};
        const KeywordList words = KeywordList::build(phrases, m_table.get(), m_model->tokens(), m_settings);
        const QList<float> word = spoken(u"mo2 tuo1 che1"_s, wordsPerMinute, voice);
        QList<float> sound = testkit::silence(0.5) + word + testkit::silence(1.2);
        const QList<float> noise = pinkNoise(sound.size(), seed);
        const double gain = gainUnder(word, noise, belowDb);
        for (qsizetype i = 0; i < sound.size(); ++i)
            sound[i] += float(gain * noise[i]);
        SpotterSettings settings = m_settings;
        if (!noiseRule)
            settings.noiseAboveDb = 0;
        KeywordDecoder decoder(m_model, settings, m_transcriber);
        QVERIFY(decoder.setKeywords(words));
        QStringList heard;
        for (const KeywordDecoder::Event &e : eventsFor(decoder, sound)) {
            if (e.kind == KeywordDecoder::Event::Heard)
                heard << e.text;
        }
        QVERIFY2(heard.contains(u"蘑菇"_s) != noiseRule, qPrintable(heard.join(u' ')));
    }

    // A television talks on behind the child, before, under and after the word and well
    // below it: the word stands out from that talk, so the talk does not drop it. Counting all
    // talk, as for a voice as loud as the talk around it, drops it. A long word is measured
    // from its own start, as the spotter's times place it: its first syllables are not the
    // talk before it.
    void hearsAWordOverATelevision_data()
    {
        QTest::addColumn<QString>("pinyin");
        QTest::addColumn<QString>("voice");
        QTest::addColumn<double>("belowDb"); // the television under the word
        QTest::addColumn<QString>("without"); // rules switched off
        QTest::addColumn<QStringList>("heard");
        QTest::newRow("12 dB below") << u"lao3 hu3"_s << QString() << 12.0 << QString() << QStringList{u"老虎"_s};
        QTest::newRow("15 dB below") << u"lao3 hu3"_s << QString() << 15.0 << QString() << QStringList{u"老虎"_s};
        QTest::newRow("a long word, 12 dB below") << u"xiao3 qi4 che1"_s << u"f2"_s << 12.0 << QString()
                                                 << QStringList{u"小汽车"_s};
        QTest::newRow("another long word, 12 dB below")
            << u"mo2 tuo1 che1"_s << u"m3"_s << 12.0 << QString() << QStringList{u"摩托车"_s};
        QTest::newRow("12 dB below, all talk counting (foreground off)")
            << u"lao3 hu3"_s << QString() << 12.0 << u"foreground"_s << QStringList{};
    }
    void hearsAWordOverATelevision()
    {
        QFETCH(QString, pinyin);
        QFETCH(QString, voice);
        QFETCH(double, belowDb);
        QFETCH(QString, without);
        QFETCH(QStringList, heard);
        QVERIFY(m_settings.foregroundDb > 0);

        const QList<float> word = spoken(pinyin, 0, voice);
        const QList<float> talk = testkit::synthesize(
            u"jin1 tian1 de5 tian1 qi4 fei1 chang2 hao3 ming2 tian1 ye3 hui4 shi4 qing2 tian1 huan1 ying2 shou1 kan4 xin1 wen2"_s,
            {u"-v"_s, u"cmn-latn-pinyin+m3"_s, u"-s"_s, u"190"_s});
        QVERIFY(!talk.isEmpty());
        const qsizetype wordAt = qsizetype(3.0 * Rate);
        QList<float> sound = testkit::silence(0.5) + QList<float>(wordAt, 0.0f) + testkit::silence(2.0);
        for (qsizetype i = 0; i < word.size(); ++i)
            sound[qsizetype(0.5 * Rate) + wordAt - word.size() / 2 + i] += word[i];
        const double gain = gainUnder(word, talk, belowDb);
        for (qsizetype i = qsizetype(0.5 * Rate); i < sound.size(); ++i)
            sound[i] += float(gain * talk[(i - qsizetype(0.5 * Rate)) % talk.size()]);

        SpotterSettings settings = m_settings;
        QVERIFY(settings.rules.switchOff(without));
        QCOMPARE(wordsHeard(settings, sound, nullptr, {u"小汽车"_s, u"摩托车"_s}), heard);
    }

    // A television that never stops for half a second makes one endless stretch of speech.
    // Words said over it now and then are each a turn of their own: the talk before the
    // first word does not count against the next.
    void hearsEachWordOverATelevisionThatTalksOn_data()
    {
        QTest::addColumn<double>("belowDb");
        QTest::addColumn<double>("every"); // seconds from one word to the next
        QTest::newRow("12 dB below, a word every 3 s") << 12.0 << 3.0;
        QTest::newRow("15 dB below, a word every 4.5 s") << 15.0 << 4.5;
    }
    void hearsEachWordOverATelevisionThatTalksOn()
    {
        QFETCH(double, belowDb);
        QFETCH(double, every);
        const QList<float> word = spoken(u"lao3 hu3"_s);
        // Two presenters taking turns, with a short breath between sentences.
        const QStringList sentences{
            u"jin1 tian1 de5 tian1 qi4 fei1 chang2 hao3 ming2 tian1 ye3 hui4 shi4 qing2 tian1"_s,
            u"huan1 ying2 shou1 kan4 xin1 wen2 wo3 men5 de5 jie2 mu4 ma3 shang4 kai1 shi3"_s,
            u"zhe4 ge5 zhou1 mo4 shi4 zhong1 xin1 you3 yi1 chang3 yin1 yue4 hui4"_s,
            u"qing3 da4 jia1 zhu4 yi4 jiao1 tong1 an1 quan2 bu2 yao4 chuang3 hong2 deng1"_s,
        };
        QList<float> talk;
        for (int turn = 0; talk.size() < 20 * Rate; ++turn) {
            talk += spoken(sentences[turn % sentences.size()], 0, turn % 2 ? u"m3"_s : u"f2"_s);
            talk += testkit::silence(0.15 + 0.1 * (turn % 3));
        }
        const double gain = gainUnder(word, talk, belowDb);
        QList<float> sound = testkit::silence(0.5) + talk.mid(0, 16 * Rate);
        for (qsizetype i = qsizetype(0.5 * Rate); i < sound.size(); ++i)
            sound[i] *= float(gain);
        QStringList said;
        for (double at = 2.5; at + 1.5 < 16.5; at += every) {
            for (qsizetype i = 0; i < word.size(); ++i)
                sound[qsizetype(at * Rate) + i] += word[i];
            said << u"老虎"_s;
        }
        sound += testkit::silence(1.0);
        QCOMPARE(hear(sound).words, said);
    }

    // The game's chime reaches the microphone: while it and its echo last, the microphone's
    // sound is neither a word nor speech that was none.
    void ignoresTheGamesOwnSound_data()
    {
        QTest::addColumn<double>("from");  // seconds into the sound
        QTest::addColumn<double>("during"); // seconds
        QTest::addColumn<QStringList>("heard");
        QTest::addColumn<int>("unsure");
        // The sound: half a second of quiet, 老虎, then a second and a half of quiet.
        QTest::newRow("nothing ignored") << 0.0 << 0.0 << QStringList{u"老虎"_s} << 0;
        QTest::newRow("the word ignored") << 0.4 << 1.4 << QStringList{} << 0;
        QTest::newRow("quiet before the word ignored") << 0.0 << 0.3 << QStringList{u"老虎"_s} << 0;
        QTest::newRow("quiet after the word ignored") << 1.5 << 1.0 << QStringList{u"老虎"_s} << 0;
    }
    void ignoresTheGamesOwnSound()
    {
        QFETCH(double, from);
        QFETCH(double, during);
        QFETCH(QStringList, heard);
        QFETCH(int, unsure);

        KeywordDecoder decoder(m_model, m_settings, m_transcriber);
        QVERIFY(decoder.setKeywords(gameWords()));
        const QList<float> sound = testkit::silence(0.5) + spoken(u"lao3 hu3"_s) + testkit::silence(1.5);
        const qsizetype split = qsizetype(from * Rate);
        QList<KeywordDecoder::Event> events = eventsFor(decoder, sound.first(split));
        decoder.ignoreNext(qint64(during * Rate));
        events += eventsFor(decoder, sound.sliced(split));
        QStringList got;
        int doubts = 0;
        for (const KeywordDecoder::Event &e : std::as_const(events)) {
            if (e.kind == KeywordDecoder::Event::Heard)
                got << e.text;
            else
                ++doubts;
        }
        QCOMPARE(got, heard);
        QCOMPARE(doubts, unsure);
    }
};

QTEST_GUILESS_MAIN(TestKeywordDecoder)
#include "tst_KeywordDecoder.moc"
