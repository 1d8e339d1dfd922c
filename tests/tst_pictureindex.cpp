// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/DataFixture.h"

#include "scenes/PictureIndex.h"
#include "support/NamedPipe.h"

using namespace scenes;

class TestPictureIndex : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void lookup_data();
    void lookup();
    void valueOfText_data();
    void valueOfText();
    void readsGbkAndUtf8AndRefusesOtherText_data();
    void readsGbkAndUtf8AndRefusesOtherText();
    void hugeIndexIsRefusedUnread();
    void namedPipeIsRefusedUnopened();
};

void TestPictureIndex::lookup_data()
{
    QTest::addColumn<QString>("index");
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("folder");

    QTest::newRow("plain entry") << u"[1.老虎]\r\n[2.狮子]\r\n"_s << u"狮子"_s << true << u"2"_s;
    QTest::newRow("first occurrence wins")
        << u"[1.老虎 不是狮子]\r\n[2.狮子]\r\n"_s << u"狮子"_s << true << u"1"_s;
    QTest::newRow("leading zeros") << u"[007.老虎]"_s << u"老虎"_s << true << u"7"_s;
    QTest::newRow("blanks before the digits") << u"[  7.老虎]"_s << u"老虎"_s << true << u"7"_s;
    QTest::newRow("blanks, tabs and line feeds inside") << u"[1 2\t3\n.老虎]"_s << u"老虎"_s << true << u"123"_s;
    QTest::newRow("the dot after the word ends the number") << u"[7 老虎.]"_s << u"老虎"_s << true << u"7"_s;
    QTest::newRow("number text that is not a number") << u"[x7.老虎]"_s << u"老虎"_s << true << u"0"_s;
    QTest::newRow("number stops at the first non-digit") << u"[12a3.老虎]"_s << u"老虎"_s << true << u"12"_s;
    QTest::newRow("hexadecimal prefix") << u"[&H1A.老虎]"_s << u"老虎"_s << true << u"26"_s;
    QTest::newRow("octal prefix") << u"[&O17.老虎]"_s << u"老虎"_s << true << u"15"_s;
    QTest::newRow("word not in the index") << u"[1.老虎]"_s << u"熊猫"_s << false << QString();
    QTest::newRow("no [ before the word") << u"老虎 [1.狮子]"_s << u"老虎"_s << false << QString();
    QTest::newRow("no . after the [") << u"[1 老虎]"_s << u"老虎"_s << false << QString();
    QTest::newRow("empty index") << QString() << u"老虎"_s << false << QString();
}

void TestPictureIndex::lookup()
{
    QFETCH(QString, index);
    QFETCH(QString, word);
    QFETCH(bool, found);
    QFETCH(QString, folder);
    const PictureIndex::Lookup l = PictureIndex::find(index, word);
    QCOMPARE(l.found, found);
    if (found)
        QCOMPARE(PictureIndex::folderName(l.folder), folder);
    else
        QVERIFY(l.problem.contains(word));
}

void TestPictureIndex::valueOfText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::newRow("empty") << QString() << 0.0;
    QTest::newRow("sign") << u"-5"_s << -5.0;
    QTest::newRow("exponent") << u"1E3"_s << 1000.0;
    QTest::newRow("dangling exponent") << u"4E"_s << 4.0;
    QTest::newRow("full-width digits are not digits") << u"７"_s << 0.0;
    QTest::newRow("hex stops at a non-hex digit") << u"&HFG"_s << 15.0;
    QTest::newRow("hex in lower case") << u"&hff"_s << 255.0;
}

void TestPictureIndex::valueOfText()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    QCOMPARE(PictureIndex::valueOfText(text), value);
}

void TestPictureIndex::readsGbkAndUtf8AndRefusesOtherText_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("GBK, as a Chinese editor saves it") << gbk(u"; 索引\r\n[3.猎豹]\r\n"_s);
    QTest::newRow("UTF-8") << u"; 索引\n[3.猎豹]\n"_s.toUtf8();
    QTest::newRow("UTF-8 with a byte-order mark") << "\xEF\xBB\xBF"_ba + u"[3.猎豹]\r\n"_s.toUtf8();
}

void TestPictureIndex::readsGbkAndUtf8AndRefusesOtherText()
{
    QFETCH(QByteArray, bytes);
    ProgramFolderFixture folder;
    folder.write(u"pictext.ini"_s, bytes);
    const PictureIndex::Text index = PictureIndex::read(folder.path(u"pictext.ini"_s));
    QCOMPARE(index.problem, QString());
    const PictureIndex::Lookup cheetah = PictureIndex::find(index.text, u"猎豹"_s);
    QVERIFY(cheetah.found);
    QCOMPARE(cheetah.folder, 3.0);

    // Bytes that are neither are reported.
    folder.write(u"bad.ini"_s, "[1.\xFF\xFF]");
    QVERIFY(PictureIndex::read(folder.path(u"bad.ini"_s)).problem.contains(u"GBK"_s));

    const PictureIndex::Text missing = PictureIndex::read(folder.path(u"missing.ini"_s));
    QVERIFY(missing.text.isEmpty());
    QVERIFY(missing.problem.contains(u"missing.ini"_s));
}

void TestPictureIndex::hugeIndexIsRefusedUnread()
{
    // A sparse gigabyte: refused by its size at once, not read and decoded.
    ProgramFolderFixture folder;
    QFile file(folder.path(u"pictext.ini"_s));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.write(gbk(u"[1.老虎]\r\n"_s)) > 0);
    QVERIFY(file.resize(qint64(1) << 30));
    file.close();
    const PictureIndex::Text index = PictureIndex::read(file.fileName());
    QVERIFY(index.text.isEmpty());
    QVERIFY2(index.problem.contains(u"太大"_s), qPrintable(index.problem));
}

void TestPictureIndex::namedPipeIsRefusedUnopened()
{
    ProgramFolderFixture folder;
    const NamedPipe pipe(folder.path(u"pictext.ini"_s));
    const PictureIndex::Text index = PictureIndex::read(folder.path(u"pictext.ini"_s));
    QVERIFY(index.text.isEmpty());
    QVERIFY2(index.problem.contains(u"pictext.ini"_s) && index.problem.contains(u"命名管道"_s), qPrintable(index.problem));
}

QTEST_GUILESS_MAIN(TestPictureIndex)
#include "tst_pictureindex.moc"
