// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/SharpArt.h"

#include <QPainter>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The picture as a painter scaled by scale draws it, on a canvas of that many pixels.
QImage drawn(const QString &name, const QPixmap &picture, qreal scale)
{
    QImage canvas((QSizeF(picture.size()) * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::black);
    QPainter p(&canvas);
    p.scale(scale, scale);
    SharpArt::instance().draw(p, QRectF(QPointF(0, 0), QSizeF(picture.size())), name, picture, nullptr);
    return canvas;
}

// How much two pictures of one size differ, on average per channel.
double difference(const QImage &a, const QImage &b)
{
    const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int row = 0; row < x.height(); ++row) {
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row), q = y.pixel(col, row);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    }
    return sum / (3.0 * x.width() * x.height());
}

// Sharpness: the mean step between neighbouring pixels.
double edges(const QImage &image)
{
    const QImage g = image.convertToFormat(QImage::Format_Grayscale8);
    double sum = 0;
    for (int row = 0; row < g.height(); ++row) {
        const uchar *line = g.constScanLine(row);
        for (int col = 1; col < g.width(); ++col)
            sum += std::abs(int(line[col]) - int(line[col - 1]));
    }
    return sum / (double(g.width()) * g.height());
}

// Whether a background shown from its twice as large picture, read a band of rows at a time,
// is row by row the same as that picture scaled whole: a band's edge shows as a seam.
bool isTwiceScaledWhole(const QImage &shown, QString name)
{
    const QImage twice(u":/art/"_s + name.replace(u".jpg"_s, u"@2x.jpg"_s));
    QImage whole(shown.size(), QImage::Format_ARGB32_Premultiplied);
    whole.fill(Qt::black);
    QPainter p(&whole);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRectF(whole.rect()), twice, QRectF(twice.rect()));
    p.end();
    for (int row = 0; row < shown.height(); ++row) {
        const double off = difference(shown.copy(0, row, shown.width(), 1), whole.copy(0, row, whole.width(), 1));
        if (off > 0.1) {
            qWarning("row %d is %.2f levels off", row, off);
            return false;
        }
    }
    return true;
}

} // namespace

// The screens' artwork stays sharp on a larger screen.
class TestSharpArt : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void atItsOwnSizeThePictureItself()
    {
        const QPixmap picture(u":/art/form1_background.jpg"_s);
        QVERIFY(!picture.isNull());
        QCOMPARE(drawn(u"form1_background.jpg"_s, picture, 1.0), picture.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied));
        QVERIFY(!SharpArt::instance().isPending());
    }

    // A full-HD screen shows the stage at 1.4: the background drawn at twice its size is
    // there at once, sharper than the picture scaled up.
    void aBackgroundAtOnceFromTwiceItsSize()
    {
        const QPixmap picture(u":/art/form2_background.jpg"_s);
        const QImage sharp = drawn(u"form2_background.jpg"_s, picture, 1.40625);
        QVERIFY(!SharpArt::instance().isPending());
        const QImage soft = drawn(QString(), picture, 1.40625);
        QVERIFY2(edges(sharp) > edges(soft) * 1.1, qPrintable(u"%1 %2"_s.arg(edges(sharp)).arg(edges(soft))));
        QVERIFY(isTwiceScaledWhole(sharp, u"form2_background.jpg"_s));
    }

    // A laptop a little larger than the stage (1440 x 900 shows it at 1.17) and a 4K screen
    // (2.8): the background from its twice as large picture as well, at once, never drawn again
    // from its drawing (that took every core for seconds, and the game to 600 MB at 4K).
    void aBackgroundAtAnyLargerSizeFromTwiceItsSize_data()
    {
        QTest::addColumn<qreal>("scale");
        QTest::newRow("1440 x 900") << 900.0 / 768;
        QTest::newRow("3840 x 2160") << 2160.0 / 768;
    }
    void aBackgroundAtAnyLargerSizeFromTwiceItsSize()
    {
        QFETCH(qreal, scale);
        const QPixmap picture(u":/art/form4_background.jpg"_s);
        const QImage shown = drawn(u"form4_background.jpg"_s, picture, scale);
        QVERIFY(!SharpArt::instance().isPending());
        QVERIFY(SharpArt::instance().isKept(u"form4_background.jpg"_s));
        const QImage soft = drawn(QString(), picture, scale);
        QVERIFY2(edges(shown) > edges(soft) * 1.05, qPrintable(u"%1 %2"_s.arg(edges(shown)).arg(edges(soft))));
        QVERIFY(isTwiceScaledWhole(shown, u"form4_background.jpg"_s));
    }

    // A small screen (1024 x 600 shows the stage at 0.78) gets the picture made smaller, at
    // once: drawing every background again from its drawing took the game past 180 MB.
    void smallerFromThePictureItself()
    {
        const QPixmap picture(u":/art/form3_background.jpg"_s);
        const QImage small = drawn(u"form3_background.jpg"_s, picture, 0.78125);
        QVERIFY(!SharpArt::instance().isPending());
        QCOMPARE(small.size(), (QSizeF(picture.size()) * 0.78125).toSize());
        QVERIFY(difference(small, drawn(QString(), picture, 0.78125)) < 2);
    }

    // Scaled copies are kept for two screens, the main menu's and the one shown: a game walked
    // through every scene does not hold one for each.
    void scaledCopiesForTwoScreens()
    {
        const QStringList names{u"form1_background.jpg"_s, u"form2_background.jpg"_s, u"form3_background.jpg"_s};
        for (const QString &name : names) {
            const QPixmap picture(u":/art/"_s + name);
            QVERIFY2(!picture.isNull(), qPrintable(name));
            drawn(name, picture, 0.78125);
        }
        QVERIFY(!SharpArt::instance().isKept(names[0]));
        QVERIFY(SharpArt::instance().isKept(names[1]));
        QVERIFY(SharpArt::instance().isKept(names[2]));
        // The menu shown again stays when the next scene comes; the scene left goes.
        drawn(names[1], QPixmap(u":/art/"_s + names[1]), 0.78125);
        drawn(names[0], QPixmap(u":/art/"_s + names[0]), 0.78125);
        QVERIFY(SharpArt::instance().isKept(names[0]));
        QVERIFY(SharpArt::instance().isKept(names[1]));
        QVERIFY(!SharpArt::instance().isKept(names[2]));
    }

    // Larger than that, the drawing is rendered again at the screen's pixels, off the screen's
    // thread; meanwhile the picture is drawn scaled.
    void largerFromItsDrawing()
    {
        const QString name = u"hl_dongwu.jpg"_s;
        const QPixmap picture(u":/art/"_s + name);
        QVERIFY(!picture.isNull());
        const QImage meanwhile = drawn(name, picture, 3);
        QVERIFY(SharpArt::instance().isPending());
        QCOMPARE(meanwhile, drawn(QString(), picture, 3));
        QTRY_VERIFY_WITH_TIMEOUT(!SharpArt::instance().isPending(), 60000);
        const QImage sharp = drawn(name, picture, 3);
        QVERIFY(difference(sharp, meanwhile) > 0.5);
        QVERIFY(edges(sharp) > edges(meanwhile));
    }
};

QTEST_MAIN(TestSharpArt)
#include "tst_SharpArt.moc"
