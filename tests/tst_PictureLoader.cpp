// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/DataFixture.h"
#include "support/PictureFixtures.h"

#include "scenes/PictureLoader.h"

#include <QSignalSpy>

using namespace Qt::StringLiterals;
using scenes::PictureLoader;

// The nine pictures of an entry, read and made for their slots off the screen's thread.
class TestPictureLoader : public QObject
{
    Q_OBJECT

private:
    ProgramFolderFixture m_folder;

    PictureLoader::Request request(int folder, int scale = 1) const
    {
        return {m_folder.folder(), u"999/%1"_s.arg(folder), QList<QSize>(9, QSize(333, 360)), scale};
    }

    // The slots delivered until the load is finished.
    static QList<PictureLoader::Slot> wait(PictureLoader &loader)
    {
        QSignalSpy finished(&loader, &PictureLoader::finished);
        if (!finished.wait(20000))
            return {};
        return finished.first().first().value<QList<PictureLoader::Slot>>();
    }

private Q_SLOTS:
    // A parent's photo on a card of the slot's size, as sharp as the screen: 1 to 4 pixels a
    // stage unit, the card's corners white like the program's pictures.
    void cardsAreMadeAtTheScreensPixels_data()
    {
        QTest::addColumn<QSize>("photo");
        QTest::addColumn<int>("scale");
        QTest::addColumn<bool>("fillsTheCard"); // else whole, over a pale copy of itself
        QTest::newRow("portrait 3:4, ordinary screen") << QSize(300, 400) << 1 << true;
        QTest::newRow("portrait 3:4, 4K screen") << QSize(3000, 4000) << 3 << true;
        QTest::newRow("square, largest") << QSize(800, 800) << 4 << true;
        QTest::newRow("landscape 4:3") << QSize(4000, 3000) << 2 << false;
        QTest::newRow("panorama") << QSize(4096, 1000) << 1 << false;
        // Grown more than thrice it shows its pixels: whole, in the middle, smaller.
        QTest::newRow("a small square on a 4K screen") << QSize(100, 110) << 3 << false;
    }
    void cardsAreMadeAtTheScreensPixels()
    {
        QFETCH(QSize, photo);
        QFETCH(int, scale);
        QFETCH(bool, fillsTheCard);
        QImage picture(photo, QImage::Format_RGB32);
        picture.fill(QColor(200, 30, 40));
        const QImage card = PictureLoader::card(picture, scale);
        QCOMPARE(card.size(), PictureLoader::SlotSize * scale);
        QCOMPARE(card.deviceIndependentSize().toSize(), PictureLoader::SlotSize);
        QCOMPARE(card.pixelColor(0, 0), QColor(Qt::white));
        QCOMPARE(card.pixelColor(card.width() / 2, card.height() / 2), QColor(200, 30, 40));
        // Just inside the card's top edge, in the middle: the photo itself, or its pale copy.
        const QColor edge = card.pixelColor(card.width() / 2, 5 * scale);
        QCOMPARE(edge == QColor(200, 30, 40), fillsTheCard);
        QVERIFY2(fillsTheCard || edge.lightness() > 120, qPrintable(edge.name()));
    }

    void nineArriveThenFinish()
    {
        writePictures(m_folder, 1);
        QFile::remove(m_folder.path(u"999/1/4.gif"_s));
        m_folder.write(u"999/1/6.gif"_s, picturefixtures::nestedUseSvg());
        PictureLoader loader;
        QSignalSpy ready(&loader, &PictureLoader::pictureReady);
        loader.load(request(1));
        QVERIFY(loader.isLoading());
        QVERIFY(ready.isEmpty()); // never within the call: it comes through the event loop
        const QList<PictureLoader::Slot> slots = wait(loader);
        QVERIFY(!loader.isLoading());
        QCOMPARE(ready.size(), 9);
        QCOMPARE(slots.size(), 9);
        for (int k = 1; k <= 9; ++k) {
            const PictureLoader::Slot &slot = slots[k - 1];
            QCOMPARE(slot.number, k);
            QCOMPARE(slot.missing, k == 4);
            QCOMPARE(slot.image.isNull(), k == 4 || k == 6);
            if (!slot.image.isNull())
                QCOMPARE(pictureTag(QPixmap::fromImage(slot.image)), qMakePair(1, k));
        }
        QVERIFY2(slots[5].reason.contains(u"SVG"_s), qPrintable(slots[5].reason));
    }

    // A word said while the pictures of the one before still load: only the new ones come.
    void aNewLoadDropsTheOldOne()
    {
        writePictures(m_folder, 1, 9, {2000, 2000});
        writePictures(m_folder, 2);
        PictureLoader loader;
        QList<int> folders;
        connect(&loader, &PictureLoader::pictureReady, this,
                [&](const PictureLoader::Slot &slot) { folders << pictureTag(QPixmap::fromImage(slot.image)).first; });
        QSignalSpy finished(&loader, &PictureLoader::finished);
        loader.load(request(1));
        loader.load(request(2));
        QVERIFY(finished.wait(20000));
        QCOMPARE(folders, QList<int>(9, 2));
        QTest::qWait(200); // what was still read of the first load comes to nothing
        QCOMPARE(finished.size(), 1);
        QCOMPARE(folders.size(), 9);
    }

    // The scene goes while its pictures are read: the workers find no one to hand them to.
    void theLoaderMayGoWhilePicturesAreRead()
    {
        const QByteArray camera = picturefixtures::encoded(picturefixtures::photoLike({3000, 2000}, true), "jpeg", 92);
        for (int k = 1; k <= 9; ++k)
            m_folder.writeUsers(u"999/70/%1.jpg"_s.arg(k), camera);
        {
            PictureLoader loader;
            loader.load(request(70, 4));
        }
        QTest::qWait(1500);
        // And one made afterwards works as ever.
        PictureLoader loader;
        loader.load(request(70, 2));
        const QList<PictureLoader::Slot> slots = wait(loader);
        QCOMPARE(slots.size(), 9);
        QVERIFY(slots.first().own);
        QCOMPARE(slots.first().image.size(), PictureLoader::SlotSize * 2);
    }
};

QTEST_MAIN(TestPictureLoader)
#include "tst_PictureLoader.moc"
