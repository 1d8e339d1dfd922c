// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/GameFixture.h"

#include "app/Form1.h"
#include "ui/SharpArt.h"

#include <QBackingStore>
#include <QSignalSpy>

// The main menu: start-up, its six words said or clicked, and the end of the game.
class TestForm1 : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void words_data();
    void words();
    void nearMissesChangeNothing_data();
    void nearMissesChangeNothing();
    void exitEndsTheGame_data();
    void exitEndsTheGame();
    void windowManagerCloseEndsTheGame();
    void hiddenMenuOpensInPlaceOfTheScreenInFront();
    void withoutRecogniserTheMenuWorksByMouse();
    void menuKeepsItsHighlightWhileHidden();
    void theMeadowGoesOnToTheEdges_data();
    void theMeadowGoesOnToTheEdges();
};

void TestForm1::words_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("picture"); // clicked instead of said, where not empty
    QTest::addColumn<QString>("opens");

    const QString said;
    QTest::newRow("动物 said") << u"动物"_s << said << u"Form2"_s;
    QTest::newRow("植物 said") << u"植物"_s << said << u"Form3"_s;
    QTest::newRow("人造物品 said") << u"人造物品"_s << said << u"form4"_s;
    QTest::newRow("帮助 said") << u"帮助"_s << said << u"help"_s;
    QTest::newRow("the game's name opens help too") << u"米拉多卡"_s << said << u"help"_s;
    QTest::newRow("动物 hot area") << QString() << u"Image4"_s << u"Form2"_s;
    QTest::newRow("植物 hot area") << QString() << u"Image5"_s << u"Form3"_s;
    QTest::newRow("人造物品 hot area") << QString() << u"Image6"_s << u"form4"_s;
    QTest::newRow("帮助 hot area") << QString() << u"Image10"_s << u"help"_s;
    QTest::newRow("动物 highlight") << QString() << u"Image1"_s << u"Form2"_s;
    QTest::newRow("帮助 highlight") << QString() << u"Image8"_s << u"help"_s;
}

void TestForm1::words()
{
    QFETCH(QString, word);
    QFETCH(QString, picture);
    QFETCH(QString, opens);
    GameFixture game;
    game.game->start();
    if (picture.isEmpty())
        game.say(word);
    else
        game.click(u"Form1"_s, picture);
    QCOMPARE(game.visible(), QStringList{opens});
    QVERIFY(game.screens().isLoaded(u"Form1"_s));
    // A click chimes as a word said does.
    QCOMPARE(game.sounds.understood, 1);
}

void TestForm1::nearMissesChangeNothing_data()
{
    QTest::addColumn<QString>("heard");
    QTest::newRow("trailing blank") << u"动物 "_s;
    QTest::newRow("full-width letters are other characters") << u"动物ｓ"_s;
    QTest::newRow("a second word") << u"动物 植物"_s;
    QTest::newRow("a scene's word") << u"老虎"_s;
}

void TestForm1::nearMissesChangeNothing()
{
    QFETCH(QString, heard);
    GameFixture game;
    game.game->start();
    auto *menu = game.get<Form1>(u"Form1"_s);
    // Handed straight to the handler: the recogniser would never deliver them.
    menu->RC_Recognition(heard);
    // Said to the recogniser: not a live phrase, speech that changes nothing.
    game.say(heard);
    QCOMPARE(game.screens().loaded(), QStringList{u"Form1"_s});
    QVERIFY(menu->isVisible());
    QVERIFY(game.boxes.messages.isEmpty());
}

void TestForm1::exitEndsTheGame_data()
{
    QTest::addColumn<QString>("picture"); // clicked, or said where empty
    QTest::newRow("said") << QString();
    QTest::newRow("hot area clicked") << u"Image11"_s;
    QTest::newRow("highlight clicked") << u"Image7"_s;
}

void TestForm1::exitEndsTheGame()
{
    QFETCH(QString, picture);
    GameFixture game;
    QSignalSpy over(game.game.get(), &Game::over);
    game.game->start();
    if (picture.isEmpty())
        game.say(u"退出"_s);
    else
        game.click(u"Form1"_s, picture);
    QCOMPARE(over.size(), 1);
    QVERIFY(!game.screens().anyLoaded());
    // Its words are no longer heard.
    QVERIFY(game.game->speech().livePhrases().isEmpty());
}

void TestForm1::windowManagerCloseEndsTheGame()
{
    GameFixture game;
    QSignalSpy over(game.game.get(), &Game::over);
    game.game->start();
    game.say(u"动物"_s);
    Screen *scene = game.get(u"Form2"_s);
    QVERIFY(QTest::qWaitForWindowExposed(scene));
    scene->close(); // what the window manager's close button does
    QCOMPARE(over.size(), 1);
    QVERIFY(!game.screens().anyLoaded());
}

void TestForm1::hiddenMenuOpensInPlaceOfTheScreenInFront()
{
    // The menu listens while it is hidden: what it opens takes the place of the screen in
    // front, so that nothing is left behind, and 退出 then ends the game.
    GameFixture game;
    QSignalSpy over(game.game.get(), &Game::over);
    ScreenRegistry &screens = game.screens();
    game.game->start();
    game.say(u"帮助"_s);
    QCOMPARE(game.visible(), QStringList{u"help"_s});
    game.say(u"动物"_s);
    QCOMPARE(screens.loaded(), (QStringList{u"Form1"_s, u"Form2"_s}));
    QCOMPARE(game.visible(), QStringList{u"Form2"_s});
    Screen *scene = screens.find(u"Form2"_s);
    game.say(u"植物"_s); // a menu word said on the animals scene
    QCOMPARE(screens.loaded(), (QStringList{u"Form1"_s, u"Form3"_s}));
    game.say(u"植物"_s); // already open: the same scene, nothing new
    QCOMPARE(screens.loaded(), (QStringList{u"Form1"_s, u"Form3"_s}));
    QVERIFY(screens.find(u"Form3"_s) != scene);
    game.say(u"米拉多卡"_s);
    QCOMPARE(screens.loaded(), (QStringList{u"Form1"_s, u"help"_s}));
    game.say(u"退出"_s); // heard by the hidden menu: help has no words of its own
    QCOMPARE(over.size(), 1);
    QVERIFY(!screens.anyLoaded());
}

void TestForm1::withoutRecogniserTheMenuWorksByMouse()
{
    GameFixture game(QStringList{});
    game.game->start();
    QCOMPARE(game.boxes.texts(), QStringList{u"没有安装语音识别引擎！ 请安装微软的语音识别引擎！下载地址是：\r\n"
                                             u"https://github.com/k2-fsa/sherpa-onnx/releases/tag/kws-models"_s});
    QCOMPARE(game.boxes.messages.first().icon, MessageSink::Icon::Critical);
    QVERIFY(game.get(u"Form1"_s)->isVisible());
    game.click(u"Form1"_s, u"Image4"_s);
    QCOMPARE(game.visible(), QStringList{u"Form2"_s});
}

void TestForm1::menuKeepsItsHighlightWhileHidden()
{
    // The menu is only hidden while a scene is open: it comes back with the highlight of the
    // word that was clicked, in its place.
    GameFixture game;
    game.game->start();
    Screen *menu = game.get(u"Form1"_s);
    menu->resize(1920, 1080);
    QVERIFY(QTest::qWaitForWindowExposed(menu));
    QTRY_VERIFY(SharpArt::instance().isKept(menu->design().background));
    const QRect place = menu->geometry();
    const auto stagePoint = [menu](QPoint p) { return menu->toWindow(p); };
    QTest::mouseMove(menu->windowHandle(), stagePoint({-30, -30}));
    QTest::mouseMove(menu->windowHandle(), stagePoint({300, 340}));
    QTest::mouseClick(menu->windowHandle(), Qt::LeftButton, {}, stagePoint({300, 340}));
    QCOMPARE(game.visible(), QStringList{u"Form2"_s});
    // Meanwhile it holds no copy of its window made for painting, nor of its background.
    QVERIFY(menu->backingStore()->size().width() <= 1);
    QVERIFY(!SharpArt::instance().isKept(menu->design().background));
    game.click(u"Form2"_s, u"Image2"_s); // return
    GameFixture::flush();
    QCOMPARE(game.visible(), QStringList{u"Form1"_s});
    QVERIFY(QTest::qWaitForWindowExposed(menu));
    QCOMPARE(menu->geometry(), place);
    QTRY_VERIFY(SharpArt::instance().isKept(menu->design().background));
    QCOMPARE(menu->backingStore()->size(), menu->size());
    QVERIFY(menu->image(u"Image1"_s)->isVisible());
    QVERIFY(!menu->image(u"Image2"_s)->isVisible());
}

QTEST_MAIN(TestForm1)
// On a screen of another shape the stage fills it one way, and the margins the other way take
// the meadow's own colours at the stage's edge: no navy frame.
void TestForm1::theMeadowGoesOnToTheEdges_data()
{
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QPoint>("margin");     // a point of the window beside the stage
    QTest::addColumn<QRect>("stageEdge");  // the band of the stage at its nearest edge, in stage units
    QTest::newRow("1920x1080, left") << QSize(1920, 1080) << QPoint(230, 540) << QRect(0, 334, 51, 100);
    QTest::newRow("1920x1080, right") << QSize(1920, 1080) << QPoint(1690, 540) << QRect(973, 334, 51, 100);
    QTest::newRow("1280x1024, top") << QSize(1280, 1024) << QPoint(640, 28) << QRect(462, 0, 100, 51);
    QTest::newRow("1280x1024, bottom") << QSize(1280, 1024) << QPoint(640, 996) << QRect(462, 717, 100, 51);
}

void TestForm1::theMeadowGoesOnToTheEdges()
{
    QFETCH(QSize, window);
    QFETCH(QPoint, margin);
    QFETCH(QRect, stageEdge);
    GameFixture game;
    game.game->start();
    Screen *menu = game.get(u"Form1"_s);
    menu->resize(window);
    QVERIFY(QTest::qWaitForWindowExposed(menu));
    const QImage shown = menu->grab().toImage();
    const QColor beside = shown.pixelColor(margin);
    const QRect band = menu->stageTransform().mapRect(QRectF(stageEdge)).toRect() & shown.rect();
    const QColor edge = QColor::fromRgb(shown.copy(band).scaled(1, 1, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).pixel(0, 0));
    const auto distance = [](const QColor &a, const QColor &b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
    };
    QVERIFY2(distance(beside, QColor(0, 0, 128)) > 200, qPrintable(beside.name()));
    // Close to the stage, the margin is nearly the colour of the stage's edge.
    QVERIFY2(distance(beside, edge) < 90, qPrintable(beside.name() + u' ' + edge.name()));
    QVERIFY(beside.green() > beside.blue());
}

#include "tst_form1.moc"
