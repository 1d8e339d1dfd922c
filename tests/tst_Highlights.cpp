// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "scenes/Scenes.h"
#include "ui/Design.h"

#include <QImage>
#include <QTest>

using namespace Qt::StringLiterals;

// The designs against the artwork the build draws: every highlight is shown over its spot
// of the background, and no seam may show where it replaces the white word; every item word
// is painted where the design says.
class TestHighlights : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void highlightsMeetTheirBackground_data();
    void highlightsMeetTheirBackground();
    // The game takes an item's area as its word's click target and paints the red word over
    // it: the white word of the background must fill that area.
    void itemWordsFillTheirAreas_data();
    void itemWordsFillTheirAreas();
};

void TestHighlights::highlightsMeetTheirBackground_data()
{
    QTest::addColumn<QString>("background");
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QRect>("rect");
    QList<design::Screen> screens{design::builtInScreen(u":/designs/MainMenu.json"_s),
                                  design::builtInScreen(u":/designs/Help.json"_s)};
    for (const scenes::Scene &scene : scenes::all())
        screens << scene.design;
    for (const design::Screen &screen : std::as_const(screens)) {
        for (const design::Command &command : screen.commands) {
            if (command.highlight.isEmpty())
                continue;
            const design::Control *highlight = screen.control(command.highlight);
            QVERIFY2(highlight && !highlight->picture.isEmpty(), qPrintable(command.highlight));
            QTest::addRow("%s %s", qPrintable(screen.background), qPrintable(highlight->picture))
                << screen.background << highlight->picture << highlight->rect;
        }
    }
}

void TestHighlights::highlightsMeetTheirBackground()
{
    QFETCH(QString, background);
    QFETCH(QString, picture);
    QFETCH(QRect, rect);
    const QImage stage = QImage(u":/art/"_s + background).convertToFormat(QImage::Format_RGB32);
    const QImage shown = QImage(u":/art/"_s + picture).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(stage.size(), QSize(design::StageWidth, design::StageHeight));
    QCOMPARE(shown.size(), rect.size());
    // Along the picture's edge, two pixels deep, both show the same plain ground: the word's
    // shadow has faded out there in both. JPEG leaves a few levels of noise (a mean of 3 to 4
    // here); a word off its plaque or a shadow cut at the edge shows tens.
    int worst = 0;
    double sum = 0;
    int n = 0;
    for (int y = 0; y < rect.height(); ++y) {
        for (int x = 0; x < rect.width(); ++x) {
            if (x >= 2 && y >= 2 && x < rect.width() - 2 && y < rect.height() - 2)
                continue;
            const QRgb a = shown.pixel(x, y), b = stage.pixel(rect.topLeft() + QPoint(x, y));
            const int d = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                    std::abs(qBlue(a) - qBlue(b))});
            worst = std::max(worst, d);
            sum += d;
            ++n;
        }
    }
    QVERIFY2(sum / n < 6 && worst < 48, qPrintable(u"mean %1, worst %2"_s.arg(sum / n).arg(worst)));
}

void TestHighlights::itemWordsFillTheirAreas_data()
{
    QTest::addColumn<QString>("background");
    QTest::addColumn<QRect>("area");
    for (const scenes::Scene &scene : scenes::all()) {
        for (const scenes::ItemRow &item : scene.items) {
            QTest::addRow("%s %s", qPrintable(scene.design.background), qPrintable(item.spoken))
                << scene.design.background << item.area;
        }
    }
}

void TestHighlights::itemWordsFillTheirAreas()
{
    QFETCH(QString, background);
    QFETCH(QRect, area);
    const QImage stage = QImage(u":/art/"_s + background).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(stage.size(), QSize(design::StageWidth, design::StageHeight));
    // The white of the letters, looked for a little beyond the area: their dark shadow and
    // halo keep the bright specks of the meadow away from the words. The white's box stays
    // inside the ink box, up to a pixel or two where thin strokes taper off.
    const int around = 8;
    const int taper = 2;
    QRect white;
    const QRect searched = area.adjusted(-around, -around, around, around);
    for (int y = searched.top(); y <= searched.bottom(); ++y) {
        for (int x = searched.left(); x <= searched.right(); ++x) {
            const QRgb p = stage.pixel(x, y);
            if (std::min({qRed(p), qGreen(p), qBlue(p)}) >= 200)
                white |= QRect(x, y, 1, 1);
        }
    }
    const auto text = [](const QRect &r) {
        return u"[%1, %2, %3, %4]"_s.arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    };
    QVERIFY2(!white.isNull(), "no word painted there");
    QVERIFY2(area.adjusted(-1, -1, 1, 1).contains(white) && white.adjusted(-taper, -taper, taper, taper).contains(area),
             qPrintable(u"letters at "_s + text(white) + u" for the area "_s + text(area)));
}

QTEST_MAIN(TestHighlights)
#include "tst_Highlights.moc"
