#include "support/GameFixture.h"

#include "app/Form1.h"
#include "speech/ScreenSpeech.h"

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
    void hiddenMenuStillActsOnItsWords();
    void withoutRecogniserTheMenuWorksByMouse();
};

void TestForm1::words_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("said"); // or clicked
    QTest::addColumn<ScreenId>("opens");

    for (bool said : {true, false}) {
        const char *how = said ? "said" : "clicked";
        QTest::addRow("动物 %s", how) << u"动物"_s << said << ScreenId::Form2;
        QTest::addRow("植物 %s", how) << u"植物"_s << said << ScreenId::Form3;
        QTest::addRow("人造物品 %s", how) << u"人造物品"_s << said << ScreenId::form4;
        QTest::addRow("帮助 %s", how) << u"帮助"_s << said << ScreenId::help;
    }
    QTest::newRow("the game's name opens help too") << u"米拉多卡"_s << true << ScreenId::help;
}

void TestForm1::words()
{
    QFETCH(QString, word);
    QFETCH(bool, said);
    QFETCH(ScreenId, opens);
    GameFixture game;
    game.game->start();
    if (said)
        game.say(word);
    else
        game.get(ScreenId::Form1)->runCommand(word, Screen::Origin::Clicked);
    QVERIFY(game.screens().find(opens)->isVisible());
    QVERIFY(!game.get(ScreenId::Form1)->isVisible());
    QVERIFY(game.screens().isLoaded(ScreenId::Form1));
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
    auto *menu = game.get<Form1>(ScreenId::Form1);
    // Handed straight to the handler: the recogniser would never deliver them.
    menu->RC_Recognition(1, 0, 0, speech::RecoResult(heard));
    // Said to the recogniser: not a live phrase, a false recognition that changes nothing.
    game.say(heard);
    QVERIFY(menu->isVisible());
    for (ScreenId id : {ScreenId::Form2, ScreenId::Form3, ScreenId::form4, ScreenId::help})
        QVERIFY(!game.screens().isLoaded(id));
    QVERIFY(game.boxes.messages.isEmpty());
}

void TestForm1::exitEndsTheGame_data()
{
    QTest::addColumn<bool>("said");
    QTest::newRow("said") << true;
    QTest::newRow("clicked") << false;
}

void TestForm1::exitEndsTheGame()
{
    QFETCH(bool, said);
    GameFixture game;
    QSignalSpy over(game.game.get(), &Game::over);
    game.game->start();
    if (said)
        game.say(u"退出"_s);
    else
        game.get(ScreenId::Form1)->runCommand(u"退出"_s, Screen::Origin::Clicked);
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
    Screen *menu = game.get(ScreenId::Form1);
    QVERIFY(QTest::qWaitForWindowExposed(menu));
    menu->close(); // what the window manager's close button does
    QCOMPARE(over.size(), 1);
    QVERIFY(!game.screens().anyLoaded());
}

void TestForm1::hiddenMenuStillActsOnItsWords()
{
    GameFixture game;
    QSignalSpy over(game.game.get(), &Game::over);
    ScreenRegistry &screens = game.screens();
    game.game->start();
    game.say(u"帮助"_s);
    QVERIFY(screens.find(ScreenId::help)->isVisible());
    // Said while help is open: the menu opens the scene in front of help.
    game.say(u"动物"_s);
    QVERIFY(screens.isLoaded(ScreenId::Form2));
    QVERIFY(screens.isLoaded(ScreenId::help));
    Screen *scene = screens.find(ScreenId::Form2);
    game.say(u"动物"_s); // already open: the same scene, nothing new
    QCOMPARE(screens.find(ScreenId::Form2), scene);
    // The scene's own "退出" (the newest context) ends the game only when nothing else is
    // left; here the help screen is still open.
    game.say(u"退出"_s);
    QVERIFY(!screens.isLoaded(ScreenId::Form1));
    QVERIFY(!screens.isLoaded(ScreenId::Form2));
    QVERIFY(screens.isLoaded(ScreenId::help));
    QCOMPARE(over.size(), 0);
}

void TestForm1::withoutRecogniserTheMenuWorksByMouse()
{
    GameFixture game(QStringList{});
    game.game->start();
    QCOMPARE(game.boxes.texts(), QStringList{speech::messages::missingEngine()});
    QVERIFY(game.get(ScreenId::Form1)->isVisible());
    game.get(ScreenId::Form1)->runCommand(u"动物"_s, Screen::Origin::Clicked);
    QVERIFY(game.screens().find(ScreenId::Form2)->isVisible());
}

QTEST_MAIN(TestForm1)
#include "tst_form1.moc"
