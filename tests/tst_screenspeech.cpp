// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/DataFixture.h"
#include "support/NamedPipe.h"

#include "speech/ScreenSpeech.h"
#include "speech/TextEngine.h"

#include <optional>

using namespace speech;

// A screen's speech set-up against recognisers and command-set folders of all kinds.
class TestScreenSpeech : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void recogniserCheck_data();
    void recogniserCheck();
    void commandSetFailures_data();
    void commandSetFailures();
    void nameOrderGivesEachScreenItsSet();
    void aSetThatCannotBeUsedKeepsItsPlace_data();
    void aSetThatCannotBeUsedKeepsItsPlace();
    void shutDownStopsListening();
    void theUsersSetsKeepTheScreens_data();
    void theUsersSetsKeepTheScreens();

private:
    void installRecognisers(const QStringList &descriptions);
    std::unique_ptr<ScreenSpeech> setUpScreen(int position);

    std::unique_ptr<SpeechService> m_service;
    TextEngine *m_engine = nullptr;
    RecordingMessages m_boxes;
    std::unique_ptr<ProgramFolderFixture> m_folder;
    QStringList m_heard;
};

void TestScreenSpeech::init()
{
    m_service = std::make_unique<SpeechService>();
    m_folder = std::make_unique<ProgramFolderFixture>();
    m_boxes.messages.clear();
    m_heard.clear();
}

void TestScreenSpeech::cleanup()
{
    m_service.reset();
    m_engine = nullptr;
}

void TestScreenSpeech::installRecognisers(const QStringList &descriptions)
{
    for (const QString &d : descriptions) {
        m_service->installRecognizer(d, [this] {
            auto e = std::make_unique<TextEngine>();
            m_engine = e.get();
            return e;
        });
    }
}

std::unique_ptr<ScreenSpeech> TestScreenSpeech::setUpScreen(int position)
{
    auto screen = std::make_unique<ScreenSpeech>(*m_service, m_boxes, position);
    connect(screen.get(), &ScreenSpeech::recognized, this, [this](const QString &text) { m_heard << text; });
    screen->fillCommandSetList(m_folder->folder());
    screen->setUp();
    return screen;
}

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
    installRecognisers(recognisers);
    m_folder->addDefaultCommandSets();

    const auto screen = setUpScreen(0);
    QCOMPARE(m_boxes.texts(), messages);
    QCOMPARE(screen->isListening(), listening);
    if (!m_boxes.messages.isEmpty()) {
        const bool critical = messages.first() == messages::missingEngine();
        QCOMPARE(m_boxes.messages.first().title, critical ? QString() : messages::title());
        QCOMPARE(m_boxes.messages.first().icon, critical ? MessageSink::Icon::Critical : MessageSink::Icon::None);
    }
    if (listening) {
        m_engine->say(u"动物"_s);
        QCOMPARE(m_heard, QStringList{u"动物"_s});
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
    installRecognisers({u"TextEngine 中文"_s});
    for (const QString &f : files)
        m_folder->write(f, content);

    const auto screen = setUpScreen(position);
    QCOMPARE(m_boxes.texts(), QStringList{message});
    QVERIFY(!screen->isListening());
    screen->shutDown(); // nothing loaded: nothing to switch off, and no failure
}

void TestScreenSpeech::nameOrderGivesEachScreenItsSet()
{
    installRecognisers({u"TextEngine 中文"_s});
    // Written out of order, in mixed letter case, with a file that is not a command set: the
    // screen at position k hears the k-th in name order, letter case ignored.
    m_folder->write(u"d.xml"_s, commandSet({u"D"_s}));
    m_folder->write(u"B.XML"_s, commandSet({u"B"_s}));
    m_folder->write(u"a.xml"_s, commandSet({u"A"_s}));
    m_folder->write(u"C.xml"_s, commandSet({u"C"_s}));
    m_folder->write(u"notes.txt"_s, "x");

    const QStringList words{u"A"_s, u"B"_s, u"C"_s, u"D"_s};
    for (int position = 0; position < 4; ++position) {
        const auto screen = setUpScreen(position);
        QVERIFY(screen->isListening());
        m_heard.clear();
        for (const QString &w : words)
            m_engine->say(w);
        QCOMPARE(m_heard, QStringList{words[position]});
    }
    QCOMPARE(m_boxes.texts(), QStringList{});
}

void TestScreenSpeech::aSetThatCannotBeUsedKeepsItsPlace_data()
{
    QTest::addColumn<QString>("what"); // what stands where the second set should be
    QTest::newRow("a file nobody may read") << u"unreadable"_s;
    QTest::newRow("a folder") << u"folder"_s;
    QTest::newRow("a link to nowhere") << u"dangling link"_s;
    QTest::newRow("a link to itself") << u"looping link"_s;
    QTest::newRow("a named pipe") << u"pipe"_s;
}

void TestScreenSpeech::aSetThatCannotBeUsedKeepsItsPlace()
{
    // The second set cannot be used: its screen says so and hears nothing, and the screens
    // after it still hear their own sets, not their neighbours'.
    QFETCH(QString, what);
    installRecognisers({u"TextEngine 中文"_s});
    const QStringList words{u"A"_s, u"B"_s, u"C"_s, u"D"_s};
    for (int i = 0; i < 4; ++i) {
        if (i != 1)
            m_folder->write(u"%1.xml"_s.arg(i), commandSet({words[i]}));
    }
    const QString second = m_folder->path(u"1.xml"_s);
    std::optional<UnreadableFile> unreadable;
    std::optional<UnreadableFile::AsOthers> asOthers;
    if (what == u"unreadable") {
        m_folder->write(u"1.xml"_s, commandSet({words[1]}));
        unreadable.emplace(*m_folder, u"1.xml"_s);
        asOthers.emplace();
    } else if (what == u"folder") {
        QVERIFY(QDir().mkpath(second));
    } else if (what == u"dangling link") {
        QVERIFY(QFile::link(m_folder->path(u"gone.xml"_s), second));
    } else if (what == u"looping link") {
        QVERIFY(QFile::link(second, second));
    }
    std::optional<NamedPipe> pipe;
    if (what == u"pipe")
        pipe.emplace(second);

    for (int position = 0; position < 4; ++position) {
        m_boxes.messages.clear();
        const auto screen = setUpScreen(position);
        QCOMPARE(screen->commandSets(), (QStringList{u"0"_s, u"1"_s, u"2"_s, u"3"_s}));
        m_heard.clear();
        for (const QString &w : words)
            m_engine->say(w);
        if (position == 1) {
            QCOMPARE(m_boxes.texts(), QStringList{messages::general()});
            QCOMPARE(m_heard, QStringList());
        } else {
            QCOMPARE(m_boxes.texts(), QStringList());
            QCOMPARE(m_heard, QStringList{words[position]});
        }
    }
}

void TestScreenSpeech::shutDownStopsListening()
{
    installRecognisers({u"TextEngine 中文"_s});
    m_folder->addDefaultCommandSets();
    const auto screen = setUpScreen(0);
    QVERIFY(!m_engine->phrases().isEmpty());
    screen->shutDown();
    QVERIFY(m_engine->phrases().isEmpty());
    m_engine->say(u"动物"_s);
    QCOMPARE(m_heard, QStringList());
}

// A parent's set replaces the program's of the same name, letter case ignored; one of any
// other name, even one that sorts first, is never used and shifts no screen.
void TestScreenSpeech::theUsersSetsKeepTheScreens_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("heard"); // by the screens at positions 0 to 3
    QTest::addColumn<bool>("unused");
    QTest::addColumn<QString>("other"); // a second set of the user's, of the words "other"
    QTest::newRow("the same name") << u"b.xml"_s << QStringList{u"A"_s, u"mine"_s, u"C"_s, u"D"_s} << false << QString();
    QTest::newRow("the same name in capitals") << u"B.XML"_s << QStringList{u"A"_s, u"mine"_s, u"C"_s, u"D"_s} << false << QString();
    QTest::newRow("a name before all") << u"0_mine.xml"_s << QStringList{u"A"_s, u"B"_s, u"C"_s, u"D"_s} << true << QString();
    QTest::newRow("a second copy under another name")
        << u"a 我的.xml"_s << QStringList{u"A"_s, u"B"_s, u"C"_s, u"D"_s} << true << QString();
    // Two of one name in two cases: the very same name replaces, the other is named unused.
    QTest::newRow("the same name beside one in capitals")
        << u"b.xml"_s << QStringList{u"A"_s, u"mine"_s, u"C"_s, u"D"_s} << false << u"B.XML"_s;
    QTest::newRow("one in capitals beside the same name")
        << u"B.XML"_s << QStringList{u"A"_s, u"other"_s, u"C"_s, u"D"_s} << true << u"b.xml"_s;
}
void TestScreenSpeech::theUsersSetsKeepTheScreens()
{
    QFETCH(QString, name);
    QFETCH(QStringList, heard);
    QFETCH(bool, unused);
    QFETCH(QString, other);
    installRecognisers({u"TextEngine 中文"_s});
    for (const char *set : {"a", "b", "c", "d"})
        m_folder->write(QString::fromLatin1(set) + u".xml"_s, commandSet({QString::fromLatin1(set).toUpper()}));
    m_folder->writeUsers(name, commandSet({u"mine"_s}));
    QStringList unusedSets;
    if (unused)
        unusedSets << m_folder->userDir.filePath(name);
    if (!other.isEmpty()) {
        m_folder->writeUsers(other, commandSet({u"other"_s}));
        if (!unused)
            unusedSets << m_folder->userDir.filePath(other);
    }
    for (int position = 0; position < 4; ++position) {
        const auto screen = setUpScreen(position);
        QVERIFY(screen->isListening());
        QCOMPARE(screen->commandSets(), (QStringList{u"a"_s, u"b"_s, u"c"_s, u"d"_s}));
        QCOMPARE(screen->unusedCommandSets(), unusedSets);
        m_heard.clear();
        for (const QString &w : {u"A"_s, u"B"_s, u"C"_s, u"D"_s, u"mine"_s, u"other"_s})
            m_engine->say(w);
        QCOMPARE(m_heard, QStringList{heard[position]});
    }
}

QTEST_GUILESS_MAIN(TestScreenSpeech)
#include "tst_screenspeech.moc"
