#include "scenes/Scenes.h"
#include "ui/Design.h"

#include <QImage>
#include <QTest>

using namespace Qt::StringLiterals;

// The designs against the artwork the build draws: every highlight is shown over its spot
// of the background, and no seam may show where it replaces the white word.
class TestHighlights : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void highlightsMeetTheirBackground_data();
    void highlightsMeetTheirBackground();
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

QTEST_MAIN(TestHighlights)
#include "tst_Highlights.moc"
