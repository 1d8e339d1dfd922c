// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/Mascot.h"

#include <QPainter>
#include <QSvgRenderer>
#include <QTest>

using namespace Qt::StringLiterals;
using mascot::Look;

namespace {

QImage drawn(int size, const Look &look = {}, int canvas = 0)
{
    QImage image(std::max(canvas, size), std::max(canvas, size), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    mascot::drawHeadsetFace(p, QRectF(0, 0, size, size), look);
    return image;
}

int count(const QImage &image, const QRect &area, const std::function<bool(QColor)> &wanted)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            n += wanted(QColor::fromRgba(image.pixel(x, y)));
    }
    return n;
}

bool yellow(QColor c)
{
    return c.alpha() > 200 && c.red() > 200 && c.green() > 140 && c.blue() < 120;
}

bool mouthRed(QColor c)
{
    return c.alpha() > 200 && c.red() > 120 && c.red() < 190 && c.green() < 80 && c.blue() < 60;
}

Look talking(qreal open)
{
    return {Look::Eyes::Open, Look::Mouth::Talking, open};
}

} // namespace

// The mascot's face, drawn from its SVG drawing in the moods of the listening sign.
class TestMascot : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void drawingHasEveryPart_data();
    void drawingHasEveryPart();
    void faceFillsItsSquareAtEverySize_data();
    void faceFillsItsSquareAtEverySize();
    void everyMoodLooksDifferent();
    void talkingMouthOpensWithTheVoice();
    void windowIconHasEveryThemeSize();
};

void TestMascot::drawingHasEveryPart_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("ids");
    QTest::newRow("large") << u":/mascot/mascot.svg"_s
                           << QStringList{u"headband"_s, u"face"_s, u"eyes-open"_s, u"eyes-closed"_s, u"cheeks"_s,
                                          u"cheeks-glowing"_s, u"mouth-smile"_s, u"mouth-talking"_s, u"mouth-grin"_s,
                                          u"mouth-wondering"_s, u"headset"_s};
    QTest::newRow("16 pixels") << u":/mascot/mascot-16.svg"_s << QStringList{u"face"_s};
}

void TestMascot::drawingHasEveryPart()
{
    QFETCH(QString, file);
    QFETCH(QStringList, ids);
    QSvgRenderer svg(file);
    QVERIFY(svg.isValid());
    for (const QString &id : std::as_const(ids))
        QVERIFY2(svg.elementExists(id), qPrintable(id));
}

void TestMascot::faceFillsItsSquareAtEverySize_data()
{
    QTest::addColumn<int>("size");
    for (const int size : {16, 24, 42, 120, 200})
        QTest::addRow("%d px", size) << size;
}

void TestMascot::faceFillsItsSquareAtEverySize()
{
    QFETCH(int, size);
    // Drawn on a larger canvas: nothing may spill out of the face's square.
    const QImage image = drawn(size, {}, size * 2);
    const QRect square(0, 0, size, size);
    QVERIFY(count(image, square, yellow) > size * size / 5);
    QCOMPARE(count(image, QRect(size, 0, size, 2 * size), [](QColor c) { return c.alpha() > 0; }), 0);
    QCOMPARE(count(image, QRect(0, size, size, size), [](QColor c) { return c.alpha() > 0; }), 0);
    // Round, on a clear ground: the corners stay empty.
    QCOMPARE(qAlpha(image.pixel(0, size - 1)), 0);
}

void TestMascot::everyMoodLooksDifferent()
{
    const QList<std::pair<const char *, Look>> moods{
        {"smiling", {}},
        {"asleep", {Look::Eyes::Closed, Look::Mouth::Smile, 0}},
        {"talking", talking(0.5)},
        {"grinning", {Look::Eyes::Open, Look::Mouth::Grin, 0}},
        {"wondering", {Look::Eyes::Open, Look::Mouth::Wondering, 0}},
    };
    QList<QImage> images;
    for (const auto &mood : moods)
        images.append(drawn(120, mood.second));
    for (qsizetype i = 0; i < images.size(); ++i) {
        for (qsizetype j = i + 1; j < images.size(); ++j)
            QVERIFY2(images[i] != images[j], qPrintable(u"%1 and %2 look alike"_s.arg(QLatin1String(moods[i].first),
                                                                                      QLatin1String(moods[j].first))));
    }
    // Asleep, the eyes are low curves: no ink where the tops of the open eyes are.
    const QRect eyes(40, 44, 40, 10);
    const auto ink = [](QColor c) { return c.alpha() > 200 && c.value() < 100; };
    QVERIFY(count(images[1], eyes, ink) * 4 < count(images[0], eyes, ink));
}

void TestMascot::talkingMouthOpensWithTheVoice()
{
    const QRect mouth(40, 60, 40, 30);
    const int quiet = count(drawn(120, talking(0)), mouth, mouthRed);
    const int half = count(drawn(120, talking(0.5)), mouth, mouthRed);
    const int loud = count(drawn(120, talking(1)), mouth, mouthRed);
    QVERIFY2(0 < quiet && quiet < half && half < loud,
             qPrintable(u"%1 %2 %3"_s.arg(quiet).arg(half).arg(loud)));
    // Louder than loud opens it no further.
    QCOMPARE(drawn(120, talking(3)), drawn(120, talking(1)));
}

void TestMascot::windowIconHasEveryThemeSize()
{
    const QIcon icon = mascot::windowIcon();
    const QList<QSize> sizes = icon.availableSizes();
    for (const int size : {16, 24, 32, 48, 64, 128, 256})
        QVERIFY2(sizes.contains(QSize(size, size)), qPrintable(QString::number(size)));
    const QImage small = icon.pixmap(QSize(16, 16)).toImage();
    QCOMPARE(small.size(), QSize(16, 16));
    QVERIFY(count(small, small.rect(), yellow) > 30);
}

QTEST_MAIN(TestMascot)
#include "tst_Mascot.moc"
