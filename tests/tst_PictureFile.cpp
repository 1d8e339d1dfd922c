// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/DataFixture.h"

#include "scenes/PictureFile.h"

using namespace Qt::StringLiterals;
namespace PictureFile = scenes::PictureFile;

// One item picture read from the program folder: what is shown, and what is refused before
// any of it is decoded.
class TestPictureFile : public QObject
{
    Q_OBJECT

private:
    ProgramFolderFixture m_folder;

    PictureFile::Picture readGif(const QByteArray &bytes)
    {
        m_folder.write(u"1.gif"_s, bytes);
        return PictureFile::read(m_folder.path(u"1.gif"_s));
    }

private Q_SLOTS:
    // The logical screen of a GIF is what a picture reader reports as its size; the frames
    // inside it are decoded pixel by pixel, whatever size they claim.
    void framesAreCheckedBeforeDecoding_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QList<QRect>>("frames");
        QTest::addColumn<QString>("refusal"); // part of the reason; empty when shown

        const QSize item(109, 120);
        QTest::newRow("one frame, the whole picture") << item << QList<QRect>{{0, 0, 109, 120}} << QString();
        QTest::newRow("a small frame inside") << item << QList<QRect>{{10, 20, 30, 40}} << QString();
        QTest::newRow("an animation of 100 frames") << item << QList<QRect>(100, QRect(0, 0, 109, 120)) << QString();
        QTest::newRow("a frame of 40000×40000 in a picture of 109×120")
            << item << QList<QRect>{{0, 0, 40000, 40000}} << u"40000×40000"_s;
        QTest::newRow("a frame larger than any picture after a good one")
            << item << QList<QRect>{{0, 0, 109, 120}, {0, 0, 5000, 1}} << u"5000×1"_s;
        QTest::newRow("a frame wider than its picture") << item << QList<QRect>{{0, 0, 200, 120}} << u"200×120"_s;
        // Moved to fit, as a browser shows it: no more to decode than a frame that fits.
        QTest::newRow("a frame of the picture's size, out of place")
            << item << QList<QRect>{{100, 50, 109, 120}} << QString();
        // The reader reports no size for a GIF whose first frame has no height: the size of
        // the picture itself counts.
        QTest::newRow("a picture of 10093×256 with an empty first frame")
            << QSize(10093, 256) << QList<QRect>{{39, 1, 1, 0}} << u"10093×256"_s;
        // Each frame fits, but together they are more to decode than a picture may cost.
        QTest::newRow("many full frames of the largest picture")
            << QSize(4096, 4096) << QList<QRect>(3, QRect(0, 0, 4096, 4096)) << u"帧"_s;
    }
    void framesAreCheckedBeforeDecoding()
    {
        QFETCH(QSize, screen);
        QFETCH(QList<QRect>, frames);
        QFETCH(QString, refusal);
        const PictureFile::Picture picture = readGif(gifWithFrames(screen, frames));
        if (refusal.isEmpty()) {
            QVERIFY2(picture.problem.isEmpty(), qPrintable(picture.problem));
            QCOMPARE(picture.image.size(), screen);
        } else {
            QVERIFY(picture.image.isNull());
            QVERIFY2(picture.problem.contains(refusal), qPrintable(picture.problem));
            QVERIFY2(picture.problem.contains(m_folder.path(u"1.gif"_s)), qPrintable(picture.problem));
        }
    }

    // The build's own pictures pass the same checks.
    void everyDefaultPictureIsShown()
    {
        QDir pictures(QStringLiteral(PROGRAM_DIR "/999"));
        const QStringList folders = pictures.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        QVERIFY(folders.size() >= 60);
        for (const QString &folder : folders) {
            for (int k = 1; k <= 9; ++k) {
                const PictureFile::Picture picture =
                    PictureFile::read(pictures.filePath(u"%1/%2.gif"_s.arg(folder).arg(k)));
                QVERIFY2(picture.problem.isEmpty(), qPrintable(picture.problem));
                QVERIFY(!picture.image.isNull());
            }
        }
    }

    void damagedGifsAreRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("refusal");
        const QByteArray whole = gifWithFrames({109, 120}, {{0, 0, 109, 120}});
        QTest::newRow("cut inside the frame header") << whole.left(20) << u"不完整"_s;
        QTest::newRow("cut inside the image data") << whole.left(whole.size() - 3) << u"不完整"_s;
        QTest::newRow("no trailer") << whole.chopped(1) << u"不完整"_s;
        QByteArray unknownBlock = whole;
        unknownBlock.insert(whole.size() - 1, '\x99');
        QTest::newRow("an unknown block") << unknownBlock << u"GIF"_s;
    }
    void damagedGifsAreRefused()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, refusal);
        const PictureFile::Picture picture = readGif(bytes);
        QVERIFY(picture.image.isNull());
        QVERIFY2(picture.problem.contains(refusal), qPrintable(picture.problem));
    }
};

QTEST_GUILESS_MAIN(TestPictureFile)
#include "tst_PictureFile.moc"
