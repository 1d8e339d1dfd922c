// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "speech/CommandGrammar.h"
#include "speech/SpeechError.h"
#include "support/NamedPipe.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using speech::CommandGrammar;

namespace {

// The reader refuses the text, and its reason names what is wrong.
void verifyRefused(const QByteArray &xml, const QString &reason)
{
    try {
        CommandGrammar::parse(xml);
        QFAIL("the command set was accepted");
    } catch (const speech::SpeechError &e) {
        QVERIFY2(e.message().contains(reason), qPrintable(e.message()));
    }
}

} // namespace

class TestCommandGrammar : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void phrases_data();
    void phrases();
    void legacyEncodings();
    void rulesAndStates();
    void malformed_data();
    void malformed();
    void hostile_data();
    void hostile();
    void hugeFileIsRefusedUnread();
    void namedPipeIsRefusedUnopened();
};

static QStringList topLevelTexts(const CommandGrammar &g)
{
    QStringList out;
    for (const auto &rule : g.rules()) {
        if (rule.topLevel)
            for (const auto &p : rule.phrases)
                out << p.text;
    }
    return out;
}

void TestCommandGrammar::phrases_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QStringList>("texts");

    QTest::newRow("list of words")
        << R"(<GRAMMAR LANGID="804"><RULE NAME="a" TOPLEVEL="ACTIVE"><L><P>动物</P><P>植物</P></L></RULE></GRAMMAR>)"_ba
        << QStringList{u"动物"_s, u"植物"_s};
    QTest::newRow("lower-case names")
        << R"(<grammar langid="804"><rule name="a" toplevel="active"><list><p>老虎</p><phrase>狮子</phrase></list></rule></grammar>)"_ba
        << QStringList{u"老虎"_s, u"狮子"_s};
    QTest::newRow("sequence joins Chinese without blanks")
        << R"(<GRAMMAR><RULE NAME="a" TOPLEVEL="ACTIVE"><P>人造</P><P>物品</P></RULE></GRAMMAR>)"_ba
        << QStringList{u"人造物品"_s};
    QTest::newRow("sequence joins latin words with a blank")
        << R"(<GRAMMAR><RULE NAME="a" TOPLEVEL="ACTIVE"><P>go</P><P>home</P></RULE></GRAMMAR>)"_ba
        << QStringList{u"go home"_s};
    QTest::newRow("optional part")
        << R"(<GRAMMAR><RULE NAME="a" TOPLEVEL="ACTIVE"><O>小</O><P>汽车</P></RULE></GRAMMAR>)"_ba
        << QStringList{u"汽车"_s, u"小汽车"_s};
    QTest::newRow("DISP replaces the display text")
        << R"(<GRAMMAR><RULE NAME="a" TOPLEVEL="ACTIVE"><P DISP="豹子">bao zi</P></RULE></GRAMMAR>)"_ba
        << QStringList{u"豹子"_s};
    QTest::newRow("rule reference by name, only top-level rules listen")
        << R"(<GRAMMAR><RULE NAME="animals"><L><P>老虎</P><P>狮子</P></L></RULE>
              <RULE NAME="top" TOPLEVEL="ACTIVE"><RULEREF NAME="animals"/></RULE></GRAMMAR>)"_ba
        << QStringList{u"老虎"_s, u"狮子"_s};
    QTest::newRow("rule reference by defined id")
        << R"(<GRAMMAR><DEFINE><ID NAME="RID_A" VAL="7"/></DEFINE><RULE ID="RID_A"><P>苹果</P></RULE>
              <RULE NAME="top" TOPLEVEL="ACTIVE"><RULEREF REFID="RID_A"/></RULE></GRAMMAR>)"_ba
        << QStringList{u"苹果"_s};
    QTest::newRow("MIN 0 makes a phrase optional")
        << R"(<GRAMMAR><RULE NAME="a" TOPLEVEL="ACTIVE"><P MIN="0">请</P><P>返回</P></RULE></GRAMMAR>)"_ba
        << QStringList{u"返回"_s, u"请返回"_s};
    QTest::newRow("duplicates listed once")
        << R"(<GRAMMAR><RULE NAME="a" TOPLEVEL="ACTIVE"><L><P>帮助</P><P>帮助</P></L></RULE></GRAMMAR>)"_ba
        << QStringList{u"帮助"_s};
    const QString utf16 = u"<?xml version=\"1.0\" encoding=\"UTF-16\"?><GRAMMAR><RULE NAME=\"a\" "
                          "TOPLEVEL=\"ACTIVE\"><P>退出</P></RULE></GRAMMAR>"_s;
    QTest::newRow("UTF-16 with byte-order mark")
        << QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char *>(utf16.utf16()), utf16.size() * 2)
        << QStringList{u"退出"_s};
    QTest::newRow("an entity for a word, used twice")
        << R"(<?xml version="1.0" encoding="UTF-8"?>
              <!DOCTYPE GRAMMAR [<!ENTITY tiger "老虎"><!ENTITY big "大&tiger;">]>
              <GRAMMAR><RULE NAME="a" TOPLEVEL="ACTIVE"><L><P>&tiger;</P><P DISP="&big;">da lao hu</P></L></RULE></GRAMMAR>)"_ba
        << QStringList{u"老虎"_s, u"大老虎"_s};
}

void TestCommandGrammar::phrases()
{
    QFETCH(QByteArray, xml);
    QFETCH(QStringList, texts);
    QCOMPARE(topLevelTexts(CommandGrammar::parse(xml)), texts);
}

void TestCommandGrammar::legacyEncodings()
{
    // A file saved by a Chinese editor in the legacy code page, saying so in its declaration.
    const QByteArray gbk = "<?xml version=\"1.0\" encoding=\"GB2312\"?><GRAMMAR><RULE NAME=\"a\" TOPLEVEL=\"ACTIVE\"><P>"
                           "\xC0\xCF\xBB\xA2" "</P></RULE></GRAMMAR>";
    QCOMPARE(topLevelTexts(CommandGrammar::parse(gbk)), QStringList{u"老虎"_s});
}

void TestCommandGrammar::rulesAndStates()
{
    const auto g = CommandGrammar::parse(
        R"(<GRAMMAR><RULE NAME="on" ID="3" TOPLEVEL="ACTIVE"><P PRON="lao3 hu3">老虎</P></RULE>
           <RULE NAME="off" TOPLEVEL="INACTIVE"><P>狮子</P></RULE><RULE NAME="sub"><P>x</P></RULE></GRAMMAR>)"_ba);
    QCOMPARE(g.rules().size(), 3);
    QCOMPARE(g.rules()[0].id, 3);
    QVERIFY(g.rules()[0].initiallyActive);
    QCOMPARE(g.rules()[0].phrases.first().pronunciation, u"lao3 hu3"_s);
    QVERIFY(g.rules()[1].topLevel && !g.rules()[1].initiallyActive);
    QVERIFY(!g.rules()[2].topLevel);
}

void TestCommandGrammar::malformed_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("reason");

    QTest::newRow("empty file") << ""_ba << u"empty"_s;
    QTest::newRow("not XML") << "动物 植物"_ba << u"XML"_s;
    QTest::newRow("unclosed element") << "<GRAMMAR><RULE NAME=\"a\" TOPLEVEL=\"ACTIVE\"><P>x</RULE></GRAMMAR>"_ba << u"XML"_s;
    QTest::newRow("wrong root") << "<RULES><RULE/></RULES>"_ba << u"GRAMMAR"_s;
    QTest::newRow("no rule") << "<GRAMMAR></GRAMMAR>"_ba << u"no RULE"_s;
    QTest::newRow("no top-level rule") << "<GRAMMAR><RULE NAME=\"a\"><P>x</P></RULE></GRAMMAR>"_ba << u"top-level"_s;
    QTest::newRow("dictation") << "<GRAMMAR><RULE NAME=\"a\" TOPLEVEL=\"ACTIVE\"><DICTATION/></RULE></GRAMMAR>"_ba << u"DICTATION"_s;
    QTest::newRow("unknown element") << "<GRAMMAR><RULE NAME=\"a\" TOPLEVEL=\"ACTIVE\"><FOO/></RULE></GRAMMAR>"_ba << u"FOO"_s;
    QTest::newRow("unknown rule reference") << "<GRAMMAR><RULE NAME=\"a\" TOPLEVEL=\"ACTIVE\"><RULEREF NAME=\"b\"/></RULE></GRAMMAR>"_ba << u"unknown rule"_s;
    QTest::newRow("recursive rule") << "<GRAMMAR><RULE NAME=\"a\" TOPLEVEL=\"ACTIVE\"><P>x</P><RULEREF NAME=\"a\"/></RULE></GRAMMAR>"_ba << u"itself"_s;
    QTest::newRow("bad TOPLEVEL") << "<GRAMMAR><RULE NAME=\"a\" TOPLEVEL=\"YES\"><P>x</P></RULE></GRAMMAR>"_ba << u"TOPLEVEL"_s;
    QTest::newRow("undefined id") << "<GRAMMAR><RULE ID=\"RID_X\" TOPLEVEL=\"ACTIVE\"><P>x</P></RULE></GRAMMAR>"_ba << u"not defined"_s;
    // Ten nested lists of ten words would be ten billion phrases.
    QByteArray huge = "<GRAMMAR><RULE NAME=\"a\" TOPLEVEL=\"ACTIVE\">";
    for (int i = 0; i < 10; ++i)
        huge += "<L><P>a</P><P>b</P><P>c</P><P>d</P><P>e</P><P>f</P><P>g</P><P>h</P><P>i</P><P>j</P></L>";
    huge += "</RULE></GRAMMAR>";
    QTest::newRow("combinatorial explosion") << huge << u"too many"_s;
    QTest::newRow("bad legacy bytes") << "<?xml version=\"1.0\" encoding=\"GBK\"?><GRAMMAR>\xFF\xFF</GRAMMAR>"_ba << u"encoding"_s;
}

void TestCommandGrammar::malformed()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, reason);
    verifyRefused(xml, reason);
}

// Files made to hurt: each must be refused with a reason, quickly and in little memory.
void TestCommandGrammar::hostile_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("reason");

    const QByteArray head = "<GRAMMAR><RULE NAME=\"a\" TOPLEVEL=\"ACTIVE\">";
    const QByteArray tail = "</RULE></GRAMMAR>";
    const auto nested = [&](int depth, const QByteArray &open, const QByteArray &close,
                            const QByteArray &inner) -> QByteArray {
        return head + open.repeated(depth) + inner + close.repeated(depth) + tail;
    };
    QTest::newRow("100,000 nested phrases") << nested(100000, "<P>", "</P>", "x") << u"too deeply nested"_s;
    QTest::newRow("100,000 nested unknown tags") << nested(100000, "<a>", "</a>", "") << u"too deeply nested"_s;

    QByteArray chain = "<GRAMMAR><RULE NAME=\"r0\" TOPLEVEL=\"ACTIVE\"><RULEREF NAME=\"r1\"/></RULE>";
    for (int i = 1; i < 5000; ++i)
        chain += "<RULE NAME=\"r" + QByteArray::number(i) + "\"><RULEREF NAME=\"r" + QByteArray::number(i + 1) + "\"/></RULE>";
    chain += "<RULE NAME=\"r5000\"><P>x</P></RULE></GRAMMAR>";
    QTest::newRow("a chain of 5,000 rule references") << chain << u"too deeply"_s;

    // A couple of hundred bytes that once grew to gigabytes.
    QTest::newRow("nested repeats") << nested(6, "<P MIN=\"0\" MAX=\"8\">", "</P>", "a b") << u"too many"_s;
    QTest::newRow("nested optional alternatives")
        << nested(8, "<O><L><P>a</P><P>b</P><P>c</P></L><L><P>d</P><P>e</P></L>", "</O>", "") << u"too many"_s;
    QTest::newRow("long phrases from short lists")
        << head + QByteArray("<L><P>甲</P><P>乙</P></L>").repeated(40) + tail << u"too many"_s;
    QTest::newRow("a very long word") << head + "<P>" + QByteArray("长").repeated(100) + "</P>" + tail << u"too long"_s;
    QTest::newRow("a very long pronunciation")
        << head + "<P PRON=\"" + QByteArray("lao3 ").repeated(10000) + "\">老虎</P>" + tail << u"too long"_s;
    // Each level says its words as one (DISP), so no phrase ever has many words or many ways
    // to be said, while the one word's pronunciation grows eightfold a level (found by the
    // fuzzer: the level of seven or eight gives two ways on, and 256 of them above).
    const QByteArray eight = "<P MIN=\"8\" MAX=\"8\" DISP=\"a\">";
    QTest::newRow("a pronunciation repeated into one word")
        << head + eight.repeated(3) + "<P MIN=\"7\" MAX=\"8\" DISP=\"a\">" + eight.repeated(3) + "<P PRON=\""
               + QByteArray("lao3 ").repeated(50) + "\">x</P>" + QByteArray("</P>").repeated(7) + tail
        << u"too long"_s;
    QTest::newRow("a phrase of too many words") << head + "<P>" + QByteArray("a ").repeated(100) + "</P>" + tail
                                                << u"too many words"_s;

    QByteArray manyRules = "<GRAMMAR>";
    for (int r = 0; r < 50; ++r) {
        manyRules += "<RULE NAME=\"r" + QByteArray::number(r) + "\" TOPLEVEL=\"ACTIVE\"><L>";
        for (int p = 0; p < 200; ++p)
            manyRules += "<P>w" + QByteArray::number(r * 1000 + p) + "</P>";
        manyRules += "</L></RULE>";
    }
    manyRules += "</GRAMMAR>";
    QTest::newRow("many rules, each small") << manyRules << u"too many phrases"_s;

    // Entities are written out before anything else sees the text; each is capped by the XML
    // reader, but not what they stand for together.
    const auto withEntities = [&](const QByteArray &declarations, const QByteArray &rule) -> QByteArray {
        return "<?xml version=\"1.0\"?>\n<!DOCTYPE GRAMMAR [" + declarations + "]>\n" + head + rule + tail;
    };
    const QByteArray fourThousand = "<!ENTITY e \"" + QByteArray("a").repeated(4000) + "\">";
    QTest::newRow("an entity of 4,000 characters, used 2,000 times")
        << withEntities(fourThousand, "<P>" + QByteArray("&e;").repeated(2000) + "</P>") << u"entities"_s;
    QTest::newRow("the same in an attribute")
        << withEntities(fourThousand, "<P DISP=\"" + QByteArray("&e;").repeated(2000) + "\">x</P>") << u"entities"_s;
    QTest::newRow("the same spread over many phrases")
        << withEntities(fourThousand, "<L>" + QByteArray("<P>&e;</P>").repeated(2000) + "</L>") << u"entities"_s;
    QTest::newRow("entities within entities")
        << withEntities("<!ENTITY a \"" + QByteArray("x").repeated(100) + "\"><!ENTITY b \"" + QByteArray("&a;").repeated(40)
                            + "\">",
                        "<P>" + QByteArray("&b;").repeated(1000) + "</P>")
        << u"entities"_s;
}

void TestCommandGrammar::hostile()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, reason);
    verifyRefused(xml, reason);
}

void TestCommandGrammar::hugeFileIsRefusedUnread()
{
    // A sparse file of a gigabyte: refused by its size, before a byte of it is read.
    QTemporaryDir dir;
    QFile file(dir.filePath(u"huge.xml"_s));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.write("<GRAMMAR>") > 0);
    QVERIFY(file.resize(qint64(1) << 30));
    file.close();
    try {
        CommandGrammar::load(file.fileName());
        QFAIL("a huge file was accepted");
    } catch (const speech::SpeechError &e) {
        QVERIFY2(e.message().contains(u"too large"_s), qPrintable(e.message()));
    }
}

void TestCommandGrammar::namedPipeIsRefusedUnopened()
{
    // Opening a pipe to read waits for a writer that never comes.
    QTemporaryDir dir;
    const NamedPipe pipe(dir.filePath(u"1_main.xml"_s));
    try {
        CommandGrammar::load(dir.filePath(u"1_main.xml"_s));
        QFAIL("a named pipe was read as a command set");
    } catch (const speech::SpeechError &e) {
        QVERIFY2(e.message().contains(u"1_main.xml"_s) && e.message().contains(u"命名管道"_s), qPrintable(e.message()));
    }
}

QTEST_GUILESS_MAIN(TestCommandGrammar)
#include "tst_commandgrammar.moc"
