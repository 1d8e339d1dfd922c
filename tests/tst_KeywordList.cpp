// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "speech/CommandGrammar.h"
#include "speech/SpeechError.h"
#include "speech/kws/KeywordList.h"
#include "support/SpeechKit.h"

#include <QDir>
#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace speech;

namespace {

// The tokens of a phrase's first keyword line, without boost, threshold and tag.
QString firstTokens(const KeywordList &list)
{
    return list.lines().isEmpty() ? QString() : list.lines().front().section(u" :"_s, 0, 0);
}

} // namespace

class TestKeywordList : public QObject
{
    Q_OBJECT

private:
    std::shared_ptr<const PinyinTable> m_table;
    QSet<QString> m_tokens;
    SpotterSettings m_settings;

    void verifyLinesUseModelTokens(const KeywordList &list)
    {
        static const QRegularExpression shape(uR"(^(\S+ )+:[0-9.]+ #[0-9.]+ @k\d+$)"_s);
        for (const QString &line : list.lines()) {
            QVERIFY2(shape.match(line).hasMatch(), qPrintable(line));
            for (const QString &token : line.section(u" :"_s, 0, 0).split(u' '))
                QVERIFY2(m_tokens.contains(token), qPrintable(u"“%1” in “%2”"_s.arg(token, line)));
        }
    }

private Q_SLOTS:
    void initTestCase()
    {
        const QString folder = QStringLiteral(PROGRAM_DIR);
        try {
            m_table = PinyinTable::load(folder + u"/models/pinyin-zh.txt"_s);
        } catch (const SpeechError &e) {
            QFAIL(qPrintable(e.message() + u" (the build makes it from unicode-data and rime-data-pinyin-simp)"_s));
        }
        m_tokens = readModelTokens(folder + u"/models/kws-zh/tokens.txt"_s);
        REQUIRE_SPEECH_PART(!m_tokens.isEmpty(), "the keyword model is missing from the program folder");
    }

    void spellsPhrasesInModelTokens_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pronunciation");
        QTest::addColumn<QString>("tokens");
        QTest::newRow("plain") << u"老虎"_s << QString() << u"l ǎo h ǔ"_s;
        QTest::newRow("y before ü") << u"鲸鱼"_s << QString() << u"j īng y ú"_s;
        QTest::newRow("yue") << u"月亮"_s << QString() << u"y uè l iàng"_s;
        QTest::newRow("üe after x") << u"学校"_s << QString() << u"x ué x iào"_s;
        QTest::newRow("ü after l") << u"绿色"_s << QString() << u"l ǜ s è"_s;
        QTest::newRow("w") << u"蜗牛"_s << QString() << u"w ō n iú"_s;
        QTest::newRow("iong") << u"熊猫"_s << QString() << u"x ióng m āo"_s;
        QTest::newRow("no initial") << u"企鹅"_s << QString() << u"q ǐ é"_s;
        QTest::newRow("er") << u"女儿"_s << QString() << u"n ǚ ér"_s;
        QTest::newRow("tone digits") << u"虎"_s << u"lao3 hu3"_s << u"l ǎo h ǔ"_s;
        QTest::newRow("tone marks") << u"虎"_s << u"lǎo hǔ"_s << u"l ǎo h ǔ"_s;
        QTest::newRow("tones apart") << u"虎"_s << u"lao 3 hu 3"_s << u"l ǎo h ǔ"_s;
        QTest::newRow("run together") << u"虎"_s << u"LAO3HU3"_s << u"l ǎo h ǔ"_s;
        QTest::newRow("model tokens") << u"虎"_s << u"l ǎo h ǔ"_s << u"l ǎo h ǔ"_s;
        QTest::newRow("v for ü") << u"绿"_s << u"lv4 se4"_s << u"l ǜ s è"_s;
        QTest::newRow("u: for ü") << u"女"_s << u"nu:3"_s << u"n ǚ"_s;
        QTest::newRow("lue means lüe") << u"略"_s << u"lue4"_s << u"l üè"_s;
        QTest::newRow("neutral tone") << u"子"_s << u"shi1 zi5"_s << u"sh ī z i"_s;
    }
    void spellsPhrasesInModelTokens()
    {
        QFETCH(QString, text);
        QFETCH(QString, pronunciation);
        QFETCH(QString, tokens);
        const KeywordList list = KeywordList::build({{text, pronunciation}}, m_table.get(), m_tokens, m_settings);
        QVERIFY2(list.problems().isEmpty(), qPrintable(list.problems().join(u'\n')));
        QCOMPARE(firstTokens(list), tokens);
        verifyLinesUseModelTokens(list);
    }

    // Short words have the most look-alikes: they get the gentlest push and the strictest
    // threshold.
    void eagernessFollowsLength_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("boostAndThreshold");
        QTest::newRow("one syllable") << u"猫"_s << u":0.61 #0.23"_s;
        QTest::newRow("two syllables") << u"老虎"_s << u":0.61 #0.23"_s;
        QTest::newRow("three syllables") << u"长颈鹿"_s << u":0.77 #0.16"_s;
        QTest::newRow("four syllables") << u"航空母舰"_s << u":0.77 #0.11"_s;
    }

    void eagernessFollowsLength()
    {
        QFETCH(QString, text);
        QFETCH(QString, boostAndThreshold);
        SpotterSettings settings;
        settings.boost = 0.61f;
        settings.boostLong = 0.77f;
        settings.threshold2 = 0.23f;
        settings.threshold3 = 0.16f;
        settings.threshold4 = 0.11f;
        const KeywordList list = KeywordList::build({{text, {}}}, m_table.get(), m_tokens, settings);
        QVERIFY(!list.lines().isEmpty());
        for (const QString &line : list.lines())
            QCOMPARE(line.section(u" @"_s, 0, 0).section(u' ', -2), boostAndThreshold);
    }

    // Every word of the game's own command sets can be heard.
    void everyDefaultWordIsSayable()
    {
        const QDir sets(QStringLiteral(SOURCE_DIR "/data/commandsets"));
        const QStringList files = sets.entryList({u"*.xml"_s}, QDir::Files);
        if (files.isEmpty())
            QSKIP("no command sets in data/commandsets yet");
        QList<PhraseEntry> phrases;
        for (const QString &f : files) {
            const CommandGrammar grammar = CommandGrammar::load(sets.filePath(f));
            for (const CommandRule &rule : grammar.rules())
                phrases += rule.phrases;
        }
        const KeywordList list = KeywordList::build(phrases, m_table.get(), m_tokens, m_settings);
        QVERIFY2(list.problems().isEmpty(), qPrintable(list.problems().join(u'\n')));
        verifyLinesUseModelTokens(list);
        for (const PhraseEntry &p : std::as_const(phrases)) {
            const bool found = std::any_of(list.lines().cbegin(), list.lines().cend(), [&](const QString &line) {
                return list.phraseFor(line.section(u'@', 1)) == p.text;
            });
            QVERIFY2(found, qPrintable(p.text));
        }
    }

    void reportsEachWordItCannotSay_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pronunciation");
        QTest::newRow("unknown character") << u"老虎🐯"_s << QString();
        QTest::newRow("latin letters") << u"OK"_s << QString();
        QTest::newRow("nothing to say") << u"！？"_s << QString();
        QTest::newRow("unreadable pronunciation") << u"狮子"_s << u"shi9 zi"_s;
        QTest::newRow("sound the model lacks") << u"嗯"_s << u"ng4"_s;
    }
    void reportsEachWordItCannotSay()
    {
        QFETCH(QString, text);
        QFETCH(QString, pronunciation);
        const KeywordList list =
            KeywordList::build({{u"熊猫"_s, {}}, {text, pronunciation}}, m_table.get(), m_tokens, m_settings);
        QCOMPARE(list.unpronounceable(), QStringList{text});
        QCOMPARE(list.problems().size(), 1);
        QVERIFY(list.problems().front().contains(text));
        // The other word still works.
        QCOMPARE(firstTokens(list), u"x ióng m āo"_s);
        QCOMPARE(list.phraseFor(list.lines().front().section(u'@', 1)), u"熊猫"_s);
    }

    // Display text never enters the line: whatever it holds comes back unchanged.
    void displayTextComesBackThroughTheTag()
    {
        const QString odd = u"小 汽车/@#:1"_s;
        const KeywordList list = KeywordList::build({{odd, u"xiao3 qi4 che1"_s}}, m_table.get(), m_tokens, m_settings);
        QCOMPARE(list.lines().size(), 1);
        QCOMPARE(list.phraseFor(list.lines().front().section(u'@', 1)), odd);
    }

    // Words that sound alike cannot be told apart: the spotter's hit names neither.
    void homophonesNameNoPhrase()
    {
        const KeywordList list =
            KeywordList::build({{u"老虎"_s, u"lǎo hǔ"_s}, {u"佬唬"_s, u"lao3 hu3"_s}}, m_table.get(), m_tokens, m_settings);
        QCOMPARE(list.lines().size(), 1);
        QCOMPARE(list.phraseFor(list.lines().front().section(u'@', 1)), std::nullopt);
    }

    void withoutTableOnlyWrittenPronunciationsWork()
    {
        const KeywordList list = KeywordList::build({{u"老虎"_s, u"lao3 hu3"_s}, {u"狮子"_s, {}}, {u"熊猫"_s, {}}},
                                                    nullptr, m_tokens, m_settings);
        QCOMPARE(firstTokens(list), u"l ǎo h ǔ"_s);
        QCOMPARE(list.lines().size(), 1);
        QCOMPARE(list.unpronounceable(), (QStringList{u"狮子"_s, u"熊猫"_s}));
        QCOMPARE(list.problems().size(), 1);
        QVERIFY(list.problems().front().contains(u"狮子、熊猫"_s));
    }
};

QTEST_GUILESS_MAIN(TestKeywordList)
#include "tst_KeywordList.moc"
