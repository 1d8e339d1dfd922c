// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "speech/SpeechError.h"
#include "speech/kws/PinyinTable.h"
#include "support/NamedPipe.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace speech;

// The table the build made from Debian's Unihan and rime data.
class TestPinyinTable : public QObject
{
    Q_OBJECT

private:
    std::shared_ptr<const PinyinTable> m_table;

private Q_SLOTS:
    void initTestCase()
    {
        try {
            m_table = PinyinTable::load(QStringLiteral(PROGRAM_DIR) + u"/models/pinyin-zh.txt"_s);
        } catch (const SpeechError &e) {
            QFAIL(qPrintable(e.message() + u" (the build makes it from unicode-data and rime-data-pinyin-simp)"_s));
        }
    }

    void readsWordsAsSpoken_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pinyin");
        QTest::newRow("长 in a giraffe") << u"长颈鹿"_s << u"cháng jǐng lù"_s;
        QTest::newRow("长 in the Great Wall") << u"长城"_s << u"cháng chéng"_s;
        QTest::newRow("长 in growing up") << u"长大"_s << u"zhǎng dà"_s;
        QTest::newRow("man-made things") << u"人造物品"_s << u"rén zào wù pǐn"_s;
        QTest::newRow("the game's name") << u"米拉多卡"_s << u"mǐ lā duō kǎ"_s;
        QTest::newRow("行 in bank") << u"银行"_s << u"yín háng"_s;
        QTest::newRow("行 in bicycle") << u"自行车"_s << u"zì xíng chē"_s;
        QTest::newRow("乐 in music") << u"音乐"_s << u"yīn yuè"_s;
        QTest::newRow("乐 in happy") << u"快乐"_s << u"kuài lè"_s;
        QTest::newRow("重 in again") << u"重新"_s << u"chóng xīn"_s;
        QTest::newRow("重 in important") << u"重要"_s << u"zhòng yào"_s;
        QTest::newRow("ü after l") << u"绿色"_s << u"lǜ sè"_s;
        QTest::newRow("üe after j") << u"学习"_s << u"xué xí"_s;
        QTest::newRow("aircraft carrier") << u"航空母舰"_s << u"háng kōng mǔ jiàn"_s;
        QTest::newRow("punctuation is silent") << u"老虎！"_s << u"lǎo hǔ"_s;
        QTest::newRow("digits are numerals") << u"第1"_s << u"dì yī"_s;
    }
    void readsWordsAsSpoken()
    {
        QFETCH(QString, text);
        QFETCH(QString, pinyin);
        const auto ways = m_table->pronounce(text);
        QVERIFY(!ways.isEmpty());
        QCOMPARE(pinyin::joinMarked(ways.front()), pinyin);
    }

    // A neutral tone people often use is offered along with the full tone; a word's first
    // syllable is never neutral.
    void neutralTonesComeWithTheFullTone_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("ways");
        QTest::newRow("子 mostly neutral") << u"狮子"_s << QStringList{u"shī zi"_s, u"shī zǐ"_s};
        QTest::newRow("户 mostly toned") << u"窗户"_s << QStringList{u"chuāng hù"_s, u"chuāng hu"_s};
        QTest::newRow("子 first in a word") << u"子弹"_s << QStringList{u"zǐ dàn"_s};
        QTest::newRow("a rare neutral tone is left out") << u"动物"_s << QStringList{u"dòng wù"_s};
    }
    void neutralTonesComeWithTheFullTone()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, ways);
        QStringList got;
        for (const auto &way : m_table->pronounce(text))
            got << pinyin::joinMarked(way);
        QCOMPARE(got, ways);
    }

    void unknownCharactersAreNamed_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("unknown");
        QTest::newRow("emoji") << u"老虎🐯"_s << u"🐯"_s;
        QTest::newRow("latin letters") << u"OK老虎"_s << u"OK"_s;
        QTest::newRow("kana") << u"ねこ"_s << u"ねこ"_s;
    }
    void unknownCharactersAreNamed()
    {
        QFETCH(QString, text);
        QFETCH(QString, unknown);
        QString named;
        QVERIFY(m_table->pronounce(text, &named).isEmpty());
        QCOMPARE(named, unknown);
    }

    // A table that is no file is refused unopened; the words then wait for their readings.
    void namedPipeIsRefused()
    {
        QTemporaryDir dir;
        const NamedPipe pipe(dir.filePath(u"pinyin-zh.txt"_s));
        try {
            PinyinTable::load(dir.filePath(u"pinyin-zh.txt"_s));
            QFAIL("a named pipe was read as the pinyin table");
        } catch (const SpeechError &e) {
            QVERIFY2(e.message().contains(u"命名管道"_s), qPrintable(e.message()));
        }
    }
};

QTEST_GUILESS_MAIN(TestPinyinTable)
#include "tst_PinyinTable.moc"
