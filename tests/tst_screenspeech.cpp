#include "support/TestSupport.h"

#include "speech/ScreenSpeech.h"

using namespace speech;

class TestScreenSpeech : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void recogniserCheck_data();
    void recogniserCheck();
    void commandSetFailures_data();
    void commandSetFailures();
    void nameOrderGivesEachScreenItsSet();
    void shutDownStopsListening();
};

void TestScreenSpeech::recogniserCheck_data()
{
    QTest::addColumn<QStringList>("recognisers");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<bool>("listening");

    const QStringList none;
    QTest::newRow("CHINESE in capitals") << QStringList{u"Sherpa CHINESE keywords"_s} << none << true;
    QTest::newRow("中文 in the name") << QStringList{u"关键词识别 中文"_s} << none << true;
    QTest::newRow("English first, Chinese second")
        << QStringList{u"English (US) recogniser"_s, u"中文 recogniser"_s}
        << QStringList{messages::notChinese()} << false;
    QTest::newRow("none installed") << QStringList{} << QStringList{messages::missingEngine()} << false;
}

void TestScreenSpeech::recogniserCheck()
{
    QFETCH(QStringList, recognisers);
    QFETCH(QStringList, messages);
    QFETCH(bool, listening);
    RecordingMessages boxes;
    TextSpeech engines(recognisers);
    ProgramFolderFixture folder;
    folder.addDefaultCommandSets();

    ScreenSpeech screen;
    screen.fillCommandSetList(folder.dir.path(), 0);
    screen.setUp();
    QCOMPARE(boxes.texts(), messages);
    QCOMPARE(screen.isListening(), listening);
    QCOMPARE(screen.SREngines, recognisers);
    if (!boxes.messages.isEmpty()) {
        const bool critical = messages.first() == messages::missingEngine();
        QCOMPARE(boxes.messages.first().title, critical ? QString() : messages::title());
        QCOMPARE(boxes.messages.first().icon, critical ? MessageSink::Icon::Critical : MessageSink::Icon::None);
    }
}

void TestScreenSpeech::commandSetFailures_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("message");

    QTest::newRow("invalid file") << QStringList{u"a.xml"_s} << "<GRAMMAR><RULE"_ba << 0 << messages::general();
    QTest::newRow("empty file") << QStringList{u"a.xml"_s} << ""_ba << 0 << messages::general();
    QTest::newRow("no command set at all") << QStringList{} << ""_ba << 0 << messages::noCommandSet();
    QTest::newRow("too few for a scene") << QStringList{u"a.xml"_s, u"b.xml"_s} << commandSet({u"动物"_s}) << 3
                                         << messages::noCommandSet();
}

void TestScreenSpeech::commandSetFailures()
{
    QFETCH(QStringList, files);
    QFETCH(QByteArray, content);
    QFETCH(int, position);
    QFETCH(QString, message);
    RecordingMessages boxes;
    TextSpeech engines;
    ProgramFolderFixture folder;
    for (const QString &f : files)
        folder.write(f, content);

    ScreenSpeech screen;
    screen.fillCommandSetList(folder.dir.path(), position);
    screen.setUp();
    QCOMPARE(boxes.texts(), QStringList{message});
    QVERIFY(!screen.isListening());
    screen.shutDown(); // nothing loaded: nothing to switch off, and no failure
}

void TestScreenSpeech::nameOrderGivesEachScreenItsSet()
{
    RecordingMessages boxes;
    TextSpeech engines;
    ProgramFolderFixture folder;
    // Written out of order, in mixed letter case, with a file that is not a command set.
    folder.write(u"d.xml"_s, commandSet({u"D"_s}));
    folder.write(u"B.XML"_s, commandSet({u"B"_s}));
    folder.write(u"a.xml"_s, commandSet({u"A"_s}));
    folder.write(u"C.xml"_s, commandSet({u"C"_s}));
    folder.write(u"notes.txt"_s, "x");

    const QStringList expected{u"A"_s, u"B"_s, u"C"_s, u"D"_s};
    for (int position = 0; position < 4; ++position) {
        ScreenSpeech screen;
        screen.fillCommandSetList(folder.dir.path(), position);
        QCOMPARE(screen.List2, (QStringList{u"a"_s, u"B"_s, u"C"_s, u"d"_s}));
        QCOMPARE(screen.File1, (QStringList{u"a.xml"_s, u"B.XML"_s, u"C.xml"_s, u"d.xml"_s}));
        screen.setUp();
        QVERIFY(screen.isListening());
        QCOMPARE(screen.grammar()->activePhrases().first().text, expected[position]);
    }
    QCOMPARE(boxes.texts(), QStringList{});
}

void TestScreenSpeech::shutDownStopsListening()
{
    RecordingMessages boxes;
    TextSpeech engines;
    ProgramFolderFixture folder;
    folder.addDefaultCommandSets();
    ScreenSpeech screen;
    screen.fillCommandSetList(folder.dir.path(), 0);
    screen.setUp();
    QVERIFY(!engines.engine()->phrases().isEmpty());
    screen.shutDown();
    QVERIFY(engines.engine()->phrases().isEmpty());
}

QTEST_GUILESS_MAIN(TestScreenSpeech)
#include "tst_screenspeech.moc"
