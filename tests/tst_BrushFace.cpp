// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "scenes/Scenes.h"
#include "ui/BrushFace.h"
#include "ui/WordLabel.h"

#include <QApplication>
#include <QFontDatabase>
#include <QPainter>
#include <QRawFont>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

// The brush face the scenes write their big word in: one font merged from the web-font
// subsets at build time, holding every character the game's words need.
class TestBrushFace : public QObject
{
    Q_OBJECT

private:
    static QString fontFile() { return QStringLiteral(PROGRAM_DIR "/") + QString::fromLatin1(brushface::FileName); }

    static QImage draw(QLabel &label)
    {
        QImage image(label.size(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        label.render(&image);
        return image;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY2(brushface::load(fontFile()), qPrintable(fontFile())); }

    // A named pipe under the font's name is refused unopened: the game does not hang on it.
    // A file that is no font is refused too; the big word is then written in Kai.
    void aFontThatIsNoFontIsRefused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("says");
        QTest::newRow("named pipe") << u"fifo"_s << u"命名管道"_s;
        QTest::newRow("not a font") << u"text"_s << u"不是能用的字体文件"_s;
        QTest::newRow("missing") << u"missing"_s << u"文件不存在"_s;
    }
    void aFontThatIsNoFontIsRefused()
    {
        QFETCH(QString, kind);
        QFETCH(QString, says);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"MaShanZheng-Regular.ttf"_s);
        if (kind == u"fifo")
            QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0644), 0);
        if (kind == u"text") {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("no font at all");
        }
        const Result<> loaded = brushface::load(path);
        QVERIFY(!loaded);
        QVERIFY2(loaded.problem().contains(says), qPrintable(loaded.problem()));
    }

    void holdsEveryCharacterOfTheGame()
    {
        const QRawFont raw(fontFile(), 96);
        QVERIFY(raw.isValid());
        QCOMPARE(raw.familyName(), brushface::families().front());
        QString text = u"退出返回帮助动物植物人造物品米拉多卡"_s;
        for (const scenes::Scene &scene : scenes::all()) {
            for (const scenes::ItemRow &row : scene.items)
                text += row.spoken + row.lookedUp;
        }
        QString missing;
        for (const char32_t c : text.toUcs4()) {
            if (!raw.supportsCharacter(c))
                missing += QString::fromUcs4(&c, 1);
        }
        QCOMPARE(missing, QString());
        // Characters that lay in far-apart subsets of the web font, in one word.
        for (const QChar c : u"的一是鼹鼠鳄鱼犀牛蝌蚪蟋蟀麋鹿"_s)
            QVERIFY2(raw.supportsCharacter(c), qPrintable(QString(c)));
    }

    // The word label writes in the brush face, not in the Kai face that stands in for
    // characters the brush lacks.
    void wordLabelWritesWithTheBrush()
    {
        QWidget stage;
        WordLabel label(&stage);
        label.resize(729, 105);
        label.setText(u"长颈鹿和航空母舰"_s);
        QLabel kai(&stage);
        kai.setGeometry(label.geometry());
        QFont font(u"LXGW WenKai"_s);
        font.setPixelSize(96);
        kai.setFont(font);
        kai.setAlignment(label.alignment());
        kai.setText(label.text());
        QCOMPARE(label.fontInfo().family(), brushface::families().front());
        QVERIFY(draw(label) != draw(kai));
    }
};

QTEST_MAIN(TestBrushFace)
#include "tst_BrushFace.moc"
