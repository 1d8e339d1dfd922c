// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/MessageSink.h"
#include "speech/SpeechService.h"
#include "ui/ImageControl.h"
#include "ui/Screen.h"

#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Two touching hot areas and a third apart; the first highlight reaches beyond its hot area,
// as the designs' highlights do; a label that takes no moves; a word that is only said.
const char TestDesign[] = R"({
  "name": "Test", "title": "Test", "stage": "Picture2",
  "controls": [
    {"name": "Hot1", "kind": "image", "rect": [100, 100, 100, 40]},
    {"name": "Hot2", "kind": "image", "rect": [100, 140, 100, 40]},
    {"name": "Hot3", "kind": "image", "rect": [100, 300, 100, 40]},
    {"name": "Light1", "kind": "image", "rect": [95, 98, 110, 44], "visible": false},
    {"name": "Light2", "kind": "image", "rect": [100, 140, 100, 40], "visible": false},
    {"name": "Light3", "kind": "image", "rect": [100, 300, 100, 40], "visible": false},
    {"name": "Label1", "kind": "label", "rect": [400, 100, 200, 50]},
    {"name": "List2", "kind": "hidden", "rect": [0, 0, 145, 112]}
  ],
  "commands": [
    {"word": "一", "hotArea": "Hot1", "highlight": "Light1", "action": "note"},
    {"word": "二", "hotArea": "Hot2", "highlight": "Light2", "action": "note"},
    {"word": "三", "hotArea": "Hot3", "highlight": "Light3", "action": "note"},
    {"word": "只说", "action": "note"}
  ]
})";

class NoMessages : public MessageSink
{
public:
    void show(const QString &, const QString &, Icon) override {}
};

class NoNavigation : public Navigation
{
public:
    void show(const QString &) override {}
    void hide(const QString &) override {}
    void unload(const QString &) override {}
    void unloadAll() override {}
};

// A screen that notes which of its commands ran, and how.
class NotingScreen : public Screen
{
public:
    NotingScreen(design::Screen design, const ScreenEnvironment &environment) : Screen(std::move(design), environment)
    {
        for (const design::Command &command : this->design().commands) {
            addCommand(command, [this, word = command.word](Origin origin) {
                ran << word + (origin == Origin::Said ? u" said"_s : u" clicked"_s);
            });
        }
    }
    QStringList ran;
};

design::Screen testDesign(bool oneHighlightAtATime)
{
    QJsonObject object = QJsonDocument::fromJson(TestDesign).object();
    object.insert(u"oneHighlightAtATime"_s, oneHighlightAtATime);
    Result<design::Screen> design = design::fromJson(object);
    if (!design)
        qFatal("%s", qPrintable(design.problem()));
    return std::move(design).value();
}

} // namespace

// The screen framework: stage centring, hover highlighting and clicks, driven through the
// window as the pointer would.
class TestScreen : public QObject
{
    Q_OBJECT

    speech::SpeechService m_speech;
    NoMessages m_messages;
    ParentNotes m_notes;
    NoNavigation m_navigation;
    std::unique_ptr<NotingScreen> m_screen;

    NotingScreen *open(bool oneHighlightAtATime = false)
    {
        m_screen = std::make_unique<NotingScreen>(testDesign(oneHighlightAtATime),
                                                  ScreenEnvironment{ProgramFolder(QString()), m_speech, m_messages, m_notes, m_navigation});
        m_screen->resize(1200, 900);
        m_screen->show();
        if (!QTest::qWaitForWindowExposed(m_screen.get()))
            return nullptr;
        return m_screen.get();
    }

    void moveTo(QPoint stagePoint)
    {
        QTest::mouseMove(m_screen->windowHandle(), m_screen->stage()->mapTo(m_screen.get(), stagePoint));
    }

    QStringList visibleHighlights() const
    {
        QStringList out;
        for (const QString &name : {u"Light1"_s, u"Light2"_s, u"Light3"_s}) {
            if (m_screen->image(name)->isVisible())
                out << name;
        }
        return out;
    }

private Q_SLOTS:
    void cleanup() { m_screen.reset(); }

    void centring_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<QPoint>("stagePosition");
        QTest::newRow("exactly the stage") << QSize(1024, 768) << QPoint(0, 0);
        QTest::newRow("1280x1024") << QSize(1280, 1024) << QPoint(128, 128);
        QTest::newRow("one pixel wider: half a pixel, rounded down") << QSize(1025, 768) << QPoint(0, 0);
        QTest::newRow("one pixel taller and wider, odd") << QSize(1027, 771) << QPoint(1, 1);
        QTest::newRow("smaller than the stage") << QSize(800, 600) << QPoint(-112, -84);
    }
    void centring()
    {
        QFETCH(QSize, window);
        QFETCH(QPoint, stagePosition);
        NotingScreen *screen = open();
        QVERIFY(screen);
        screen->resize(window);
        QCOMPARE(screen->size(), window);
        QCOMPARE(screen->stage()->pos(), stagePosition);
        // Controls keep their place on the stage.
        QCOMPARE(screen->image(u"Hot3"_s)->mapTo(screen, QPoint(0, 0)), stagePosition + QPoint(100, 300));
    }

    // Points are on the stage; negative ones lie in the window margin.
    void hover_data()
    {
        QTest::addColumn<bool>("oneAtATime");
        QTest::addColumn<QList<QPoint>>("moves");
        QTest::addColumn<QStringList>("visible");
        QTest::newRow("a hot area shows its highlight") << false << QList<QPoint>{{150, 120}} << QStringList{u"Light1"_s};
        QTest::newRow("a second highlight keeps the first")
            << false << QList<QPoint>{{150, 120}, {150, 320}} << (QStringList{u"Light1"_s, u"Light3"_s});
        QTest::newRow("bare stage hides every highlight")
            << false << QList<QPoint>{{150, 120}, {150, 320}, {500, 500}} << QStringList{};
        QTest::newRow("the window margin hides every highlight")
            << false << QList<QPoint>{{150, 120}, {-20, -20}} << QStringList{};
        QTest::newRow("a highlight takes no moves: its strip beyond the hot area")
            << false << QList<QPoint>{{150, 120}, {97, 120}} << QStringList{u"Light1"_s};
        QTest::newRow("a label takes no moves") << false << QList<QPoint>{{150, 320}, {450, 120}} << QStringList{u"Light3"_s};
        QTest::newRow("one at a time: touching hot areas")
            << true << QList<QPoint>{{150, 120}, {150, 150}} << QStringList{u"Light2"_s};
        QTest::newRow("one at a time: bare stage") << true << QList<QPoint>{{150, 120}, {500, 500}} << QStringList{};
    }
    void hover()
    {
        QFETCH(bool, oneAtATime);
        QFETCH(QList<QPoint>, moves);
        QFETCH(QStringList, visible);
        QVERIFY(open(oneAtATime));
        QCOMPARE(visibleHighlights(), QStringList{});
        // Qt drops a move to where the pointer already is: start from the margin.
        moveTo({-30, -30});
        for (QPoint p : moves)
            moveTo(p);
        QCOMPARE(visibleHighlights(), visible);
    }

    // A click on a hot area, or on its highlight where the highlight reaches beyond it, runs
    // the row; the bare stage and a word that is only said have nothing to click.
    void clicksRunTheRow_data()
    {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<QStringList>("ran");
        QTest::newRow("hot area") << QPoint(150, 120) << QStringList{u"一 clicked"_s};
        QTest::newRow("highlight beyond its hot area") << QPoint(97, 120) << QStringList{u"一 clicked"_s};
        QTest::newRow("the touching hot area") << QPoint(150, 160) << QStringList{u"二 clicked"_s};
        QTest::newRow("bare stage") << QPoint(500, 500) << QStringList{};
    }
    void clicksRunTheRow()
    {
        QFETCH(QPoint, point);
        QFETCH(QStringList, ran);
        NotingScreen *screen = open();
        QVERIFY(screen);
        moveTo({-30, -30});
        moveTo({150, 120}); // shows the first highlight
        moveTo(point);
        QTest::mouseClick(screen->windowHandle(), Qt::LeftButton, {}, screen->stage()->mapTo(screen, point));
        QCOMPARE(screen->ran, ran);
    }

    // Words run every row that holds them exactly, a said word as a clicked one.
    void saidWordsRunTheSameRows()
    {
        NotingScreen *screen = open();
        QVERIFY(screen);
        QVERIFY(screen->runCommand(u"一"_s, Screen::Origin::Said));
        QVERIFY(screen->runCommand(u"只说"_s, Screen::Origin::Said));
        QVERIFY(!screen->runCommand(u"一 "_s, Screen::Origin::Said));
        QCOMPARE(screen->ran, (QStringList{u"一 said"_s, u"只说 said"_s}));
    }

    void windowManagerCloseAsksTheGame()
    {
        NotingScreen *screen = open();
        QVERIFY(screen);
        QSignalSpy asked(screen, &Screen::closeRequested);
        screen->close();
        QCOMPARE(asked.size(), 1);
        QVERIFY(screen->isVisible()); // the game decides
    }
};

QTEST_MAIN(TestScreen)
#include "tst_screen.moc"
