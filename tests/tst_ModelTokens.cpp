// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "speech/kws/ModelTokens.h"
#include "support/NamedPipe.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using speech::ModelTokens;

// The token table of the keyword model, checked before the speech library reads it: the
// library ends the whole process on a line it cannot read, and on a keyword whose token
// the table lacks.
class TestModelTokens : public QObject
{
    Q_OBJECT

private:
    static QByteArray builtTable()
    {
        QFile f(QStringLiteral(PROGRAM_DIR "/models/kws-zh/tokens.txt"));
        if (!f.open(QIODevice::ReadOnly))
            qFatal("the build puts the model in the program folder");
        return f.readAll();
    }

private Q_SLOTS:
    void modelTableIsUsable()
    {
        const ModelTokens tokens = ModelTokens::parse(builtTable());
        QVERIFY2(tokens.isUsable(), qPrintable(tokens.problem()));
        QCOMPARE(tokens.missing({u"A"_s, u"B"_s, u"S"_s, u"I"_s, u"l"_s, u"ǎo"_s}), QStringList());
        // Sounds only: no blank, no start or end, no disambiguation symbols.
        QVERIFY(tokens.sounds().contains(u"ǎo"_s));
        QVERIFY(!tokens.sounds().contains(u"<blk>"_s));
        QVERIFY(!tokens.sounds().contains(u"#0"_s));
        QCOMPARE(tokens.text(), builtTable());
    }

    void tablesTheLibraryCannotTakeAreRefused_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("problem"); // part of it; empty: usable

        QTest::newRow("two tokens") << "<blk> 0\na 1\n"_ba << QString();
        QTest::newRow("blanks around and between, Windows line ends")
            << "  <blk>\t0 \r\n\r\n a  1\r\n"_ba << QString();
        QTest::newRow("no line end at the end") << "<blk> 0\na 1"_ba << QString();
        QTest::newRow("empty") << QByteArray() << u"no tokens"_s;
        QTest::newRow("only blank lines") << "\n \n\t\n"_ba << u"no tokens"_s;
        QTest::newRow("a line with three fields") << "<blk> 0\na b 1\n"_ba << u"line 2"_s;
        QTest::newRow("a line with a token only") << "<blk> 0\na\n"_ba << u"line 2"_s;
        QTest::newRow("a number that is not one") << "<blk> 0\na 1x\n"_ba << u"line 2"_s;
        QTest::newRow("a negative number") << "<blk> 0\na -1\n"_ba << u"line 2"_s;
        QTest::newRow("a number too large for the library") << "<blk> 0\na 12345678901\n"_ba << u"line 2"_s;
        QTest::newRow("a token twice") << "<blk> 0\na 1\na 2\n"_ba << u"line 3"_s;
        QTest::newRow("a number twice") << "<blk> 0\na 1\nb 1\n"_ba << u"line 3"_s;
        QTest::newRow("a gap in the numbers") << "<blk> 0\na 1\nb 3\n"_ba << u"numbered 0 to 2"_s;
        QTest::newRow("not from 0") << "a 1\nb 2\n"_ba << u"numbered 0 to 1"_s;
        QTest::newRow("bytes that are no text") << "<blk> 0\n\xFF\xFE 1\n"_ba << u"line 2"_s;
        QTest::newRow("the model's table cut in a line") << builtTable().left(1001) + "\n" << u"line"_s;
    }
    void tablesTheLibraryCannotTakeAreRefused()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, problem);
        const ModelTokens tokens = ModelTokens::parse(text);
        if (problem.isEmpty()) {
            QVERIFY2(tokens.isUsable(), qPrintable(tokens.problem()));
            QCOMPARE(tokens.sounds(), QSet<QString>{u"a"_s});
            return;
        }
        QVERIFY(!tokens.isUsable());
        QVERIFY2(tokens.problem().contains(problem), qPrintable(tokens.problem()));
        QVERIFY(tokens.sounds().isEmpty());
    }

    void missingTokensAreNamed()
    {
        const ModelTokens tokens = ModelTokens::parse("<blk> 0\nA 1\nB 2\n");
        QCOMPARE(tokens.missing({u"A"_s, u"S"_s, u"B"_s, u"I"_s, u"S"_s}), (QStringList{u"S"_s, u"I"_s}));
    }

    void fileIsReadOnlyWhenItIsOne_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("problem");
        QTest::newRow("missing") << u"missing"_s << u"No such file"_s;
        QTest::newRow("a named pipe") << u"pipe"_s << u"命名管道"_s;
        QTest::newRow("too large") << u"large"_s << u"too large"_s;
    }
    void fileIsReadOnlyWhenItIsOne()
    {
        QFETCH(QString, kind);
        QFETCH(QString, problem);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"tokens.txt"_s);
        std::optional<NamedPipe> pipe;
        if (kind == u"pipe"_s)
            pipe.emplace(path);
        if (kind == u"large"_s) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QVERIFY(f.resize(ModelTokens::MaxFileBytes + 1));
        }
        const ModelTokens tokens = ModelTokens::read(path);
        QVERIFY(!tokens.isUsable());
        QVERIFY2(tokens.problem().contains(problem) && tokens.problem().contains(path), qPrintable(tokens.problem()));
    }
};

QTEST_GUILESS_MAIN(TestModelTokens)
#include "tst_ModelTokens.moc"
