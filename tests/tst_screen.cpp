#include "support/GameFixture.h"

#include "help/HelpForm.h"
#include "scenes/SceneForm.h"
#include "ui/ImageControl.h"

#include <QDesktopServices>
#include <QUrl>

// Takes the web addresses that would go to the desktop's browser.
class NoBrowser : public QObject
{
    Q_OBJECT
public:
    NoBrowser() { QDesktopServices::setUrlHandler(u"https"_s, this, "open"); }
    ~NoBrowser() override { QDesktopServices::unsetUrlHandler(u"https"_s); }
public Q_SLOTS:
    void open(const QUrl &) {}
};

// The screen framework: stage centring, hover highlighting and clicks, driven through the
// window as the pointer would.
class TestScreen : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void centring_data();
    void centring();
    void hover_data();
    void hover();
    void clickOnHotAreaAndHighlightDoTheSame_data();
    void clickOnHotAreaAndHighlightDoTheSame();
    void menuKeepsItsHighlightWhileHidden();
};

void TestScreen::centring_data()
{
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QPoint>("stagePosition");

    QTest::newRow("exactly the stage") << QSize(1024, 768) << QPoint(0, 0);
    QTest::newRow("1280x1024") << QSize(1280, 1024) << QPoint(128, 128);
    QTest::newRow("one pixel wider: half a pixel, rounded down") << QSize(1025, 768) << QPoint(0, 0);
    QTest::newRow("one pixel taller and wider, odd") << QSize(1027, 771) << QPoint(1, 1);
    QTest::newRow("smaller than the stage") << QSize(800, 600) << QPoint(-112, -84);
}

void TestScreen::centring()
{
    QFETCH(QSize, window);
    QFETCH(QPoint, stagePosition);
    GameFixture game;
    game.screens().show(ScreenId::help);
    Screen &screen = *game.get(ScreenId::help);
    screen.resize(window);
    QCOMPARE(screen.size(), window);
    QCOMPARE(screen.stage()->pos(), stagePosition);
    // Controls keep their place on the stage.
    QCOMPARE(screen.image(u"Image11"_s)->mapTo(&screen, QPoint(0, 0)), stagePosition + QPoint(23, 240));
}

// Points are on the stage; negative ones lie in the window margin.
using Moves = QList<QPoint>;

void TestScreen::hover_data()
{
    QTest::addColumn<ScreenId>("id");
    QTest::addColumn<Moves>("moves");
    QTest::addColumn<QStringList>("visible");

    QTest::newRow("menu: hot area shows its highlight") << ScreenId::Form1 << Moves{{300, 340}} << QStringList{u"Image1"_s};
    QTest::newRow("menu: a second highlight keeps the first")
        << ScreenId::Form1 << Moves{{300, 340}, {480, 330}} << QStringList{u"Image1"_s, u"Image2"_s};
    QTest::newRow("menu: bare stage hides every highlight")
        << ScreenId::Form1 << Moves{{300, 340}, {480, 330}, {500, 100}} << QStringList{};
    QTest::newRow("menu: window margin hides every highlight")
        << ScreenId::Form1 << Moves{{90, 550}, {-20, -20}} << QStringList{};
    QTest::newRow("menu: a highlight takes no moves")
        << ScreenId::Form1 << Moves{{300, 340}, {379, 320}} << QStringList{u"Image1"_s};
    QTest::newRow("menu: help and exit") << ScreenId::Form1 << Moves{{90, 550}, {90, 630}}
                                         << QStringList{u"Image8"_s, u"Image7"_s};
    QTest::newRow("scene: hot area shows its highlight")
        << ScreenId::Form2 << Moves{{670, 610}} << QStringList{u"Image1"_s};
    QTest::newRow("scene: label and picture slots take no moves")
        << ScreenId::Form2 << Moves{{780, 610}, {500, 80}, {700, 200}} << QStringList{u"Image3"_s};
    QTest::newRow("scene: three highlights, then bare stage")
        << ScreenId::form4 << Moves{{670, 610}, {790, 610}, {900, 610}, {300, 700}} << QStringList{};
    QTest::newRow("help: one highlight at a time")
        << ScreenId::help << Moves{{100, 260}, {100, 300}} << QStringList{u"Image2"_s};
    QTest::newRow("help: the overlap row belongs to the fifth entry")
        << ScreenId::help << Moves{{100, 424}} << QStringList{u"Image5"_s};
    QTest::newRow("help: straight from one title to the next and on")
        << ScreenId::help << Moves{{100, 420}, {100, 424}, {100, 480}, {700, 600}} << QStringList{u"Image8"_s};
    QTest::newRow("help: bare stage") << ScreenId::help << Moves{{100, 260}, {600, 700}} << QStringList{};
}

static void moveTo(Screen *screen, QPoint stagePoint)
{
    QTest::mouseMove(screen->windowHandle(), screen->stage()->mapTo(screen, stagePoint));
}

static QStringList visibleHighlights(Screen *screen)
{
    QStringList out;
    for (const design::HoverPair &pair : screen->design().pairs) {
        if (screen->image(pair.highlight)->isVisible())
            out << pair.highlight;
    }
    return out;
}

void TestScreen::hover()
{
    QFETCH(ScreenId, id);
    QFETCH(Moves, moves);
    QFETCH(QStringList, visible);
    GameFixture game;
    game.screens().show(id);
    Screen *screen = game.get(id);
    screen->resize(1200, 900);
    QVERIFY(QTest::qWaitForWindowExposed(screen));
    QCOMPARE(visibleHighlights(screen), QStringList{});
    // Qt drops a move to where the pointer already is: start from the margin.
    moveTo(screen, {-30, -30});
    for (QPoint p : moves)
        moveTo(screen, p);
    QStringList got = visibleHighlights(screen);
    got.sort();
    visible.sort();
    QCOMPARE(got, visible);
}

void TestScreen::clickOnHotAreaAndHighlightDoTheSame_data()
{
    QTest::addColumn<ScreenId>("id");
    QTest::addColumn<QPoint>("hotArea");
    QTest::addColumn<QPoint>("highlightOnly");
    QTest::addColumn<ScreenId>("opens");

    // The second point lies on the highlight but outside its hot area.
    QTest::newRow("menu: animals") << ScreenId::Form1 << QPoint(300, 340) << QPoint(379, 320) << ScreenId::Form2;
    QTest::newRow("menu: plants") << ScreenId::Form1 << QPoint(480, 330) << QPoint(563, 330) << ScreenId::Form3;
    QTest::newRow("menu: man-made objects") << ScreenId::Form1 << QPoint(700, 330) << QPoint(614, 300) << ScreenId::form4;
    QTest::newRow("menu: help") << ScreenId::Form1 << QPoint(90, 550) << QPoint(90, 582) << ScreenId::help;
    QTest::newRow("scene: return") << ScreenId::Form2 << QPoint(670, 610) << QPoint(626, 600) << ScreenId::Form1;
    QTest::newRow("scene: help") << ScreenId::Form3 << QPoint(900, 600) << QPoint(858, 590) << ScreenId::help;
    QTest::newRow("help: invitation reaches beyond its hot area")
        << ScreenId::help << QPoint(100, 600) << QPoint(18, 600) << ScreenId::Form1;
}

void TestScreen::clickOnHotAreaAndHighlightDoTheSame()
{
    QFETCH(ScreenId, id);
    QFETCH(QPoint, hotArea);
    QFETCH(QPoint, highlightOnly);
    QFETCH(ScreenId, opens);
    // Links go nowhere.
    NoBrowser noBrowser;
    for (QPoint target : {hotArea, highlightOnly}) {
        GameFixture game;
        ScreenRegistry &registry = game.screens();
        registry.show(ScreenId::Form1); // the menu stays loaded behind the others
        if (id != ScreenId::Form1) {
            registry.show(id);
            registry.hide(ScreenId::Form1);
        }
        Screen *screen = game.get(id);
        QVERIFY(QTest::qWaitForWindowExposed(screen));
        moveTo(screen, {-30, -30});
        moveTo(screen, hotArea); // shows the highlight
        const bool helpLink = id == ScreenId::help;
        QTest::mouseClick(screen->windowHandle(), Qt::LeftButton, {}, screen->stage()->mapTo(screen, target));
        if (helpLink) {
            // The invitation is a link: the help screen stays.
            QVERIFY(registry.isLoaded(ScreenId::help));
        } else {
            QVERIFY2(registry.isLoaded(opens), qPrintable(u"clicked at %1,%2"_s.arg(target.x()).arg(target.y())));
            QVERIFY(registry.find(opens)->isVisible());
            QVERIFY(!registry.isLoaded(id) || !registry.find(id)->isVisible());
        }
    }
}

void TestScreen::menuKeepsItsHighlightWhileHidden()
{
    GameFixture game;
    ScreenRegistry &registry = game.screens();
    registry.show(ScreenId::Form1);
    Screen *menu = game.get(ScreenId::Form1);
    QVERIFY(QTest::qWaitForWindowExposed(menu));
    moveTo(menu, {300, 340});
    QTest::mouseClick(menu->windowHandle(), Qt::LeftButton, {}, menu->stage()->mapTo(menu, QPoint(300, 340)));
    QVERIFY(!menu->isVisible());
    SceneForm *scene = game.get<SceneForm>(ScreenId::Form2);
    QVERIFY(scene);
    scene->runCommand(u"返回"_s, Screen::Origin::Clicked);
    GameFixture::flush();
    QVERIFY(menu->isVisible());
    QCOMPARE(visibleHighlights(menu), QStringList{u"Image1"_s});
}

QTEST_MAIN(TestScreen)
#include "tst_screen.moc"
