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

design::Screen testDesign(bool oneHighlightAtATime, const QString &background = QString())
{
    QJsonObject object = QJsonDocument::fromJson(TestDesign).object();
    object.insert(u"oneHighlightAtATime"_s, oneHighlightAtATime);
    if (!background.isEmpty())
        object.insert(u"background"_s, background);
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

    NotingScreen *open(bool oneHighlightAtATime = false, const QString &background = QString())
    {
        m_screen = std::make_unique<NotingScreen>(testDesign(oneHighlightAtATime, background),
                                                  ScreenEnvironment{ProgramFolder(QString()), m_speech, m_messages, m_notes, m_navigation});
        m_screen->resize(1200, 900);
        m_screen->show();
        if (!QTest::qWaitForWindowExposed(m_screen.get()))
            return nullptr;
        return m_screen.get();
    }

    void moveTo(QPoint stagePoint)
    {
        QTest::mouseMove(m_screen->windowHandle(), m_screen->toWindow(stagePoint));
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

    // The stage as large as the window allows, its shape kept, centred; from a netbook to a
    // 4K television (whose 3840x2160 at scale factor 2 is a 1920x1080 window).
    void stageFit_data()
    {
        QTest::addColumn<QSizeF>("window");
        QTest::addColumn<qreal>("scale");
        QTest::addColumn<QPointF>("topLeft");
        QTest::newRow("exactly the stage") << QSizeF(1024, 768) << 1.0 << QPointF(0, 0);
        QTest::newRow("800x600, smaller than the stage") << QSizeF(800, 600) << 800.0 / 1024 << QPointF(0, 0);
        QTest::newRow("1024x600 netbook") << QSizeF(1024, 600) << 600.0 / 768 << QPointF((1024 - 800) / 2.0, 0);
        QTest::newRow("1366x768 laptop") << QSizeF(1366, 768) << 1.0 << QPointF(171, 0);
        QTest::newRow("1920x1080") << QSizeF(1920, 1080) << 1080.0 / 768 << QPointF(240, 0);
        QTest::newRow("3840x2160 at scale 1") << QSizeF(3840, 2160) << 2160.0 / 768 << QPointF(480, 0);
        QTest::newRow("1280x1024, taller than wide") << QSizeF(1280, 1024) << 1.25 << QPointF(0, 32);
        QTest::newRow("a narrow window") << QSizeF(600, 900) << 600.0 / 1024 << QPointF(0, (900 - 450) / 2.0);
        QTest::newRow("an odd pixel") << QSizeF(1025, 768) << 1.0 << QPointF(0.5, 0);
    }
    void stageFit()
    {
        QFETCH(QSizeF, window);
        QFETCH(qreal, scale);
        QFETCH(QPointF, topLeft);
        const QTransform fit = Screen::stageFit(window);
        QCOMPARE(fit.m11(), scale);
        QCOMPARE(fit.m22(), scale);
        QCOMPARE(fit.map(QPointF(0, 0)), topLeft);
        // Inside the window, touching it on two sides, centred.
        const QRectF stage = fit.mapRect(QRectF(0, 0, 1024, 768));
        QVERIFY(QRectF(QPointF(0, 0), window).adjusted(-1e-9, -1e-9, 1e-9, 1e-9).contains(stage));
        QVERIFY(qFuzzyCompare(stage.width(), window.width()) || qFuzzyCompare(stage.height(), window.height()));
        QCOMPARE(stage.center(), QRectF(QPointF(0, 0), window).center());
    }

    // The background at the stage's own size is held only where the screen shows it so; where
    // a copy at the screen's size is kept, it is let go (3 MB a screen) and read again when
    // the window changes. Every size shows the same picture.
    void backgroundHeldOnlyAtItsOwnSize()
    {
        QVERIFY(open(false, u"form1_background.jpg"_s));
        const QImage picture = QPixmap(u":/art/form1_background.jpg"_s).toImage().convertToFormat(QImage::Format_RGB32);
        // A quarter of the way in and down: meadow and sky, no control over it.
        const QPoint probe(256, 192);
        const auto shownThere = [&] {
            const QImage window = m_screen->grab().toImage().convertToFormat(QImage::Format_RGB32);
            const qreal pixels = window.devicePixelRatio();
            return QColor(window.pixel((QPointF(m_screen->toWindow(probe)) * pixels).toPoint()));
        };
        for (const QSize size : {QSize(1920, 1080), QSize(1366, 768), QSize(1024, 600), QSize(1366, 768)}) {
            m_screen->resize(size);
            QTRY_COMPARE(m_screen->stageScale(), Screen::stageFit(QSizeF(size)).m11());
            const qreal pixels = m_screen->stageScale() * m_screen->devicePixelRatioF();
            // Past twice the picture's size the drawing is made again off the screen's thread
            // (SharpArt's own test; a checked build takes a minute for a whole background).
            if (pixels > 2.1)
                continue;
            m_screen->stage()->repaint();
            QTest::qWait(20);
            const bool ownSize = std::abs(pixels - 1) <= 0.03;
            QVERIFY2(m_screen->stageHoldsBackground() == ownSize,
                     qPrintable(u"%1x%2 at %3 pixels a unit"_s.arg(size.width()).arg(size.height()).arg(pixels)));
            const QColor expected(picture.pixel(probe)), shown = shownThere();
            QVERIFY2(std::abs(shown.red() - expected.red()) + std::abs(shown.green() - expected.green())
                             + std::abs(shown.blue() - expected.blue()) < 30,
                     qPrintable(u"%1x%2: %3 shown, %4 drawn"_s.arg(size.width()).arg(size.height()).arg(shown.name(), expected.name())));
        }
    }

    // The real window at several sizes (and, in the run at scale factor 2, at twice the
    // pixels): the stage is where the fit says, the controls keep their stage units, and a
    // click where the window shows a hot area runs its row; the margin is the window's.
    void clickAtTheScaledPlace_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::newRow("1024x768") << QSize(1024, 768);
        QTest::newRow("800x600") << QSize(800, 600);
        QTest::newRow("1024x600") << QSize(1024, 600);
        QTest::newRow("1366x768") << QSize(1366, 768);
        QTest::newRow("1920x1080") << QSize(1920, 1080);
        QTest::newRow("1280x1024") << QSize(1280, 1024);
    }
    void clickAtTheScaledPlace()
    {
        QFETCH(QSize, window);
        NotingScreen *screen = open();
        QVERIFY(screen);
        screen->resize(window);
        QCOMPARE(screen->size(), window);
        QCOMPARE(screen->stageTransform(), Screen::stageFit(QSizeF(window)));
        QCOMPARE(screen->image(u"Hot3"_s)->geometry(), QRect(100, 300, 100, 40));
        moveTo({-30, -30});
        moveTo({150, 320});
        QCOMPARE(visibleHighlights(), QStringList{u"Light3"_s});
        // Just outside the hot area's scaled rectangle nothing runs; inside, its row does.
        QTest::mouseClick(screen->windowHandle(), Qt::LeftButton, {}, screen->toWindow(QPointF(150, 350)));
        QCOMPARE(screen->ran, QStringList{});
        QTest::mouseClick(screen->windowHandle(), Qt::LeftButton, {}, screen->toWindow(QPointF(197, 337)));
        QCOMPARE(screen->ran, QStringList{u"三 clicked"_s});
        // A move over the margin hides the highlight, where the window has a margin.
        const QRectF stage = screen->stageTransform().mapRect(QRectF(0, 0, 1024, 768));
        if (stage.left() >= 2) {
            moveTo({150, 320});
            QTest::mouseMove(screen->windowHandle(), QPoint(1, window.height() / 2));
            QCOMPARE(visibleHighlights(), QStringList{});
        }
    }

    // A tap on a touch screen is a click.
    void touchTapRunsTheRow()
    {
        NotingScreen *screen = open();
        QVERIFY(screen);
        screen->resize(1920, 1080);
        QSignalSpy clicked(screen, &Screen::commandClicked);
        static QPointingDevice *touch = QTest::createTouchDevice();
        const QPoint at = screen->toWindow(QPointF(150, 160));
        QTest::touchEvent(screen->windowHandle(), touch).press(0, at);
        QTest::touchEvent(screen->windowHandle(), touch).release(0, at);
        QTRY_COMPARE(screen->ran, QStringList{u"二 clicked"_s});
        QCOMPARE(clicked.size(), 1);
        QCOMPARE(clicked.first().first().toString(), u"二"_s);
    }

    // F11 puts the screen into a window with a frame, and back.
    void f11SwitchesBetweenFullScreenAndAWindow()
    {
        NotingScreen *screen = open();
        QVERIFY(screen);
        screen->showFullScreenOnScreen();
        QVERIFY(screen->isFullScreen());
        QTest::keyClick(screen->windowHandle(), Qt::Key_F11);
        QVERIFY(Screen::inWindow());
        QTRY_VERIFY(!screen->isFullScreen());
        QVERIFY(!(screen->windowFlags() & Qt::FramelessWindowHint));
        QTest::keyClick(screen->windowHandle(), Qt::Key_F11);
        QVERIFY(!Screen::inWindow());
        QTRY_VERIFY(screen->isFullScreen());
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
        QTest::mouseClick(screen->windowHandle(), Qt::LeftButton, {}, screen->toWindow(point));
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
