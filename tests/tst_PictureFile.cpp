// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/DataFixture.h"
#include "support/PictureFixtures.h"

#include "scenes/PictureFile.h"

using namespace Qt::StringLiterals;
namespace PictureFile = scenes::PictureFile;
namespace fixtures = picturefixtures;

// One item picture read from the program folder: what is shown, and what is refused before
// any of it is decoded.
class TestPictureFile : public QObject
{
    Q_OBJECT

private:
    ProgramFolderFixture m_folder;

    PictureFile::Picture readGif(const QByteArray &bytes) { return readAs(u"1.gif"_s, bytes); }
    PictureFile::Picture readAs(const QString &name, const QByteArray &bytes)
    {
        m_folder.write(name, bytes);
        return PictureFile::read(m_folder.path(name));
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

    // The bytes decide, never the name; and only three formats are decoded at all, whatever
    // readers the machine has (its SVG reader draws any file an SVG names, and takes minutes
    // and gigabytes over a few kilobytes).
    void onlyGifPngAndJpegAreDecoded_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("refusal"); // part of the reason; empty when shown

        const QImage photo = fixtures::photoLike({60, 40}, true);
        const QByteArray svg = fixtures::nestedUseSvg();
        QVERIFY(svg.size() <= 2048);
        QTest::newRow("an SVG of 2 KB under a PNG name") << u"1.png"_s << svg << u"SVG"_s;
        QTest::newRow("an SVG under a GIF name") << u"1.gif"_s << fixtures::entitySvg(10) << u"SVG"_s;
        QTest::newRow("an SVG after a byte-order mark") << u"1.jpg"_s << QByteArray("\xEF\xBB\xBF") + svg << u"SVG"_s;
        QTest::newRow("a gzip file (an SVGZ) under a PNG name")
            << u"1.png"_s << QByteArray("\x1F\x8B\x08\x00\x00\x00\x00\x00", 8) + svg << u"压缩"_s;
        QTest::newRow("a BMP, which the machine could read") << u"1.png"_s << fixtures::encoded(photo, "bmp") << u"GIF、PNG 或 JPEG"_s;
        QTest::newRow("an icon file") << u"1.gif"_s << fixtures::encoded(photo, "ico") << u"GIF、PNG 或 JPEG"_s;
        QTest::newRow("an empty file") << u"1.png"_s << QByteArray() << u"空"_s;
        QTest::newRow("a PNG under a JPEG name") << u"1.jpg"_s << fixtures::encoded(photo, "png") << QString();
        QTest::newRow("a JPEG under a GIF name") << u"1.gif"_s << fixtures::encoded(photo, "jpeg", 90) << QString();
        QTest::newRow("a PNG") << u"1.png"_s << fixtures::encoded(photo, "png") << QString();
    }
    void onlyGifPngAndJpegAreDecoded()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, refusal);
        const PictureFile::Picture picture = readAs(name, bytes);
        if (refusal.isEmpty()) {
            QVERIFY2(picture.problem.isEmpty(), qPrintable(picture.problem));
            QCOMPARE(picture.image.size(), QSize(60, 40));
        } else {
            QVERIFY(picture.image.isNull());
            QVERIFY2(picture.reason.contains(refusal), qPrintable(picture.problem));
            QVERIFY(picture.problem.contains(m_folder.path(name)));
            QVERIFY(!picture.missing);
        }
    }

    // A progressive JPEG is decoded whole once per scan: one of 131 KB whose last scan repeats
    // a thousand times takes seconds. The scans are counted before decoding.
    void jpegScansAreCountedFirst_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("refusal");
        const QSize size(64, 48);
        const QByteArray real = fixtures::progressiveJpegWithRepeatedScan(size, 0);
        QCOMPARE(fixtures::jpegScans(real), 10); // as cameras and editors write them
        QTest::newRow("progressive, as written") << real << QString();
        QTest::newRow("baseline") << fixtures::encoded(fixtures::photoLike(size, true), "jpeg", 90) << QString();
        const int extra = PictureFile::MaxJpegScans - 10;
        QTest::newRow("as many scans as allowed") << fixtures::progressiveJpegWithRepeatedScan(size, extra) << QString();
        QTest::newRow("one scan too many") << fixtures::progressiveJpegWithRepeatedScan(size, extra + 1) << u"%1 遍"_s.arg(PictureFile::MaxJpegScans);
        QTest::newRow("the last scan a thousand times") << fixtures::progressiveJpegWithRepeatedScan(size, 1000) << u"遍"_s;
        QTest::newRow("cut short") << real.left(real.size() * 2 / 3) << u"不完整"_s;
        QTest::newRow("only the start") << QByteArray("\xFF\xD8\xFF\xD9") << u"没有图像"_s;
    }
    void jpegScansAreCountedFirst()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, refusal);
        const PictureFile::Picture picture = readAs(u"1.jpg"_s, bytes);
        if (refusal.isEmpty()) {
            QVERIFY2(picture.problem.isEmpty(), qPrintable(picture.problem));
            QCOMPARE(picture.image.size(), QSize(64, 48));
        } else {
            QVERIFY(picture.image.isNull());
            QVERIFY2(picture.reason.contains(refusal), qPrintable(picture.problem));
        }
    }

    // A photo shown on a card of 436×480 pixels is decoded at an eighth of its size, not
    // whole, and comes back fitted.
    void largeJpegIsDecodedAtAFraction()
    {
        const QByteArray photo = fixtures::encoded(fixtures::photoLike({4096, 3072}, false), "jpeg", 80);
        m_folder.write(u"1.jpg"_s, photo);
        const QSize card(436, 480);
        const PictureFile::Picture picture = PictureFile::read(m_folder.path(u"1.jpg"_s), card);
        QVERIFY2(picture.problem.isEmpty(), qPrintable(picture.problem));
        QCOMPARE(picture.image.size(), QSize(4096, 3072).scaled(card, Qt::KeepAspectRatio));
        // read(path) is the whole picture, as the check of a parent's folder sees it.
        QCOMPARE(PictureFile::read(m_folder.path(u"1.jpg"_s)).image.size(), QSize(4096, 3072));
    }

    // The parent reads Chinese; the system's own words go to the log.
    void aMissingFileIsSaidSo()
    {
        const PictureFile::Picture picture = PictureFile::read(m_folder.path(u"999/1/4.gif"_s));
        QVERIFY(picture.missing);
        QCOMPARE(picture.reason, u"没有这个文件"_s);
        QVERIFY(!picture.problem.contains(u"No such"_s));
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
