#include "support/TestSupport.h"

#include "app/Form1.h"
#include "speech/ScreenSpeech.h"

// The main menu: start-up, its six voice commands and the end of the game.
class TestForm1 : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void voiceCommands_data();
    void voiceCommands();
    void exitEndsTheGame_data();
    void exitEndsTheGame();
    void hiddenMenuStillActsOnItsWords();
    void withoutRecogniserTheMenuWorksByMouse();

private:
    std::unique_ptr<RecordingMessages> m_boxes;
    std::unique_ptr<ProgramFolderFixture> m_folder;
};

void TestForm1::init()
{
    m_boxes = std::make_unique<RecordingMessages>();
    m_folder = std::make_unique<ProgramFolderFixture>();
    m_folder->addDefaultCommandSets();
}

void TestForm1::cleanup()
{
    m_folder.reset();
    m_boxes.reset();
}

void TestForm1::voiceCommands_data()
{
    QTest::addColumn<QString>("said");
    QTest::addColumn<int>("opens"); // a ScreenId, or -1 for nothing

    QTest::newRow("动物") << u"动物"_s << int(ScreenId::Form2);
    QTest::newRow("植物") << u"植物"_s << int(ScreenId::Form3);
    QTest::newRow("人造物品") << u"人造物品"_s << int(ScreenId::form4);
    QTest::newRow("帮助") << u"帮助"_s << int(ScreenId::help);
    QTest::newRow("the name opens help too") << u"米拉多卡"_s << int(ScreenId::help);
    QTest::newRow("trailing blank") << u"动物 "_s << -1;
    QTest::newRow("full-width letters are other characters") << u"动物ｓ"_s << -1;
    QTest::newRow("a second word") << u"动物 植物"_s << -1;
    QTest::newRow("a scene's word") << u"老虎"_s << -1;
}

void TestForm1::voiceCommands()
{
    QFETCH(QString, said);
    QFETCH(int, opens);
    TextSpeech speech;
    Screens screens;
    ScreenRegistry &registry = ScreenRegistry::instance();
    registry.show(ScreenId::Form1);
    // Near-misses go through the dispatch itself: the engine would never deliver them.
    auto *menu = Screens::get<Form1>(ScreenId::Form1);
    if (opens < 0) {
        menu->RC_Recognition(1, 0, 0, speech::RecoResult(said));
        QVERIFY(menu->isVisible());
        for (ScreenId id : {ScreenId::Form2, ScreenId::Form3, ScreenId::form4, ScreenId::help})
            QVERIFY(!registry.isLoaded(id));
        return;
    }
    speech.say(said);
    QVERIFY(registry.isLoaded(ScreenId(opens)));
    QVERIFY(registry.find(ScreenId(opens))->isVisible());
    QVERIFY(!menu->isVisible());
    QVERIFY(registry.isLoaded(ScreenId::Form1));
}

void TestForm1::exitEndsTheGame_data()
{
    QTest::addColumn<bool>("spoken");
    QTest::newRow("said") << true;
    QTest::newRow("clicked") << false;
}

void TestForm1::exitEndsTheGame()
{
    QFETCH(bool, spoken);
    TextSpeech speech;
    Screens screens;
    QSignalSpy ended(&ScreenRegistry::instance(), &ScreenRegistry::lastScreenUnloaded);
    ScreenRegistry::instance().show(ScreenId::Form1);
    if (spoken)
        speech.say(u"退出"_s);
    else
        Screens::get<Form1>(ScreenId::Form1)->Image7_Click();
    QCOMPARE(ended.size(), 1);
    QVERIFY(!ScreenRegistry::instance().anyLoaded());
    // Its words are no longer heard.
    QVERIFY(speech::SpeechService::instance().livePhrases().isEmpty());
}

void TestForm1::hiddenMenuStillActsOnItsWords()
{
    TextSpeech speech;
    Screens screens;
    ScreenRegistry &registry = ScreenRegistry::instance();
    QSignalSpy ended(&registry, &ScreenRegistry::lastScreenUnloaded);
    registry.show(ScreenId::Form1);
    speech.say(u"帮助"_s);
    QVERIFY(registry.find(ScreenId::help)->isVisible());
    // Said again while help is open: the menu opens the scene in front of help.
    speech.say(u"动物"_s);
    QVERIFY(registry.isLoaded(ScreenId::Form2));
    QVERIFY(registry.isLoaded(ScreenId::help));
    Screen *scene = registry.find(ScreenId::Form2);
    speech.say(u"动物"_s); // already open: the same scene, nothing new
    QCOMPARE(registry.find(ScreenId::Form2), scene);
    // The scene's own "退出" (the newest context) ends the game only when nothing else is
    // left; here the help screen is still open.
    speech.say(u"退出"_s);
    QVERIFY(!registry.isLoaded(ScreenId::Form1));
    QVERIFY(!registry.isLoaded(ScreenId::Form2));
    QVERIFY(registry.isLoaded(ScreenId::help));
    QCOMPARE(ended.size(), 0);
}

void TestForm1::withoutRecogniserTheMenuWorksByMouse()
{
    TextSpeech speech(QStringList{});
    Screens screens;
    ScreenRegistry &registry = ScreenRegistry::instance();
    registry.show(ScreenId::Form1);
    QCOMPARE(m_boxes->texts(), QStringList{speech::messages::missingEngine()});
    QVERIFY(registry.find(ScreenId::Form1)->isVisible());
    Screens::get<Form1>(ScreenId::Form1)->Image1_Click();
    QVERIFY(registry.find(ScreenId::Form2)->isVisible());
}

QTEST_MAIN(TestForm1)
#include "tst_form1.moc"
