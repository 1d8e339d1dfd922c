// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/GameFixture.h"

#include "help/HelpForm.h"
#include "help/Shell.h"
#include "ui/ImageControl.h"
#include "ui/ListeningSign.h"

#include <QDesktopServices>
#include <QSignalSpy>
#include <QUrl>

// Stands in for the desktop's browser: QDesktopServices hands web addresses here.
class BrowserStandIn : public QObject
{
    Q_OBJECT
public:
    BrowserStandIn()
    {
        QDesktopServices::setUrlHandler(u"http"_s, this, "open");
        QDesktopServices::setUrlHandler(u"https"_s, this, "open");
        QDesktopServices::setUrlHandler(u"file"_s, this, "open");
    }
    ~BrowserStandIn() override
    {
        for (const QString &scheme : {u"http"_s, u"https"_s, u"file"_s})
            QDesktopServices::unsetUrlHandler(scheme);
    }
    QList<QUrl> opened;

public Q_SLOTS:
    void open(const QUrl &url) { opened << url; }
};

// The help screen: links, return, exit, and the hover rule of one highlight at a time.
class TestHelpForm : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void links_data();
    void links();
    void returnLeadsToTheMenu_data();
    void returnLeadsToTheMenu();
    void exitEndsTheGame();
    void reopeningStartsWithEveryHighlightHidden();
    void onlyWebAddressesReachTheBrowser_data();
    void onlyWebAddressesReachTheBrowser();
    void unknownSpeechShowsTheWayBack();

private:
    HelpForm *openHelp();
    std::unique_ptr<GameFixture> m_game;
};

void TestHelpForm::init()
{
    m_game = std::make_unique<GameFixture>();
}

void TestHelpForm::cleanup()
{
    m_game.reset();
}

HelpForm *TestHelpForm::openHelp()
{
    m_game->game->start();
    m_game->say(u"帮助"_s);
    auto *help = m_game->get<HelpForm>(u"help"_s);
    return help && QTest::qWaitForWindowExposed(help) ? help : nullptr;
}

static void clickAt(Screen *screen, QPoint stagePoint)
{
    QTest::mouseMove(screen->windowHandle(), screen->toWindow(QPoint(-30, -30)));
    QTest::mouseMove(screen->windowHandle(), screen->toWindow(stagePoint));
    QTest::mouseClick(screen->windowHandle(), Qt::LeftButton, {}, screen->toWindow(stagePoint));
}

void TestHelpForm::links_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QString>("address");
    const QString home = u"https://gcompris.net/"_s;
    QTest::newRow("first title") << QPoint(50, 260) << home;
    QTest::newRow("second title") << QPoint(50, 300) << home;
    QTest::newRow("third title") << QPoint(300, 350) << home;
    QTest::newRow("fourth title") << QPoint(50, 400) << home;
    QTest::newRow("overlap row: fifth title") << QPoint(50, 424) << home;
    QTest::newRow("sixth title: the second site") << QPoint(50, 490) << u"https://tuxpaint.org/"_s;
    QTest::newRow("invitation: the download page") << QPoint(100, 600) << u"https://gcompris.net/downloads-en.html"_s;
    QTest::newRow("invitation's highlight beyond its hot area") << QPoint(18, 600) << QString();
    QTest::newRow("bare stage") << QPoint(600, 700) << QString();
    QTest::newRow("the advice text") << QPoint(700, 200) << QString();
}

void TestHelpForm::links()
{
    QFETCH(QPoint, point);
    QFETCH(QString, address);
    BrowserStandIn browser;
    HelpForm *help = openHelp();
    QVERIFY(help);
    clickAt(help, point);
    clickAt(help, point); // every click hands the address over again
    if (address.isEmpty()) {
        QVERIFY(browser.opened.isEmpty());
        return;
    }
    QCOMPARE(browser.opened, (QList<QUrl>{QUrl(address), QUrl(address)}));
    // The screen stays, with the link's highlight under the pointer.
    QVERIFY(help->isVisible());
    int visible = 0;
    for (int k = 1; k <= 9; ++k)
        visible += help->image(u"Image%1"_s.arg(k))->isVisible();
    QCOMPARE(visible, 1);
}

void TestHelpForm::returnLeadsToTheMenu_data()
{
    QTest::addColumn<QString>("from");
    QTest::newRow("opened from the menu") << u"Form1"_s;
    QTest::newRow("opened from a scene") << u"Form3"_s;
}

void TestHelpForm::returnLeadsToTheMenu()
{
    QFETCH(QString, from);
    ScreenRegistry &registry = m_game->screens();
    m_game->game->start();
    if (from != u"Form1")
        m_game->say(u"植物"_s);
    m_game->say(u"帮助"_s);
    auto *help = m_game->get<HelpForm>(u"help"_s);
    QVERIFY(help && help->isVisible());
    QCOMPARE(registry.loaded(), (QStringList{u"Form1"_s, u"help"_s}));
    clickAt(help, {660, 610});
    QCOMPARE(registry.loaded(), QStringList{u"Form1"_s});
    QCOMPARE(m_game->visible(), QStringList{u"Form1"_s});
}

void TestHelpForm::exitEndsTheGame()
{
    QSignalSpy ended(m_game->game.get(), &Game::over);
    HelpForm *help = openHelp();
    QVERIFY(help);
    clickAt(help, {790, 610});
    QCOMPARE(ended.size(), 1);
}

void TestHelpForm::reopeningStartsWithEveryHighlightHidden()
{
    HelpForm *help = openHelp();
    QVERIFY(help);
    QTest::mouseMove(help->windowHandle(), help->toWindow(QPoint(660, 610)));
    QVERIFY(help->image(u"Image8"_s)->isVisible());
    QTest::mouseClick(help->windowHandle(), Qt::LeftButton, {}, help->toWindow(QPoint(660, 610)));
    GameFixture::flush();
    m_game->say(u"帮助"_s);
    help = m_game->get<HelpForm>(u"help"_s);
    for (int k = 1; k <= 9; ++k)
        QVERIFY(!help->image(u"Image%1"_s.arg(k))->isVisible());
}

void TestHelpForm::onlyWebAddressesReachTheBrowser_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("opened");
    QTest::newRow("https") << u"https://gcompris.net/"_s << true;
    QTest::newRow("http") << u"http://example.org/a?b=c"_s << true;
    QTest::newRow("a local file") << u"file:///etc/passwd"_s << false;
    QTest::newRow("a program") << u"/usr/bin/xterm"_s << false;
    QTest::newRow("javascript") << u"javascript:alert(1)"_s << false;
    QTest::newRow("no host") << u"https://"_s << false;
}

void TestHelpForm::onlyWebAddressesReachTheBrowser()
{
    QFETCH(QString, address);
    QFETCH(bool, opened);
    BrowserStandIn browser;
    DesktopShell().openWebPage(address);
    QCOMPARE(browser.opened.size(), opened ? 1 : 0);
}

// The page keeps no speech of its own: the menu's words still work, and anything else said
// gets the sign's "?" and lights up 返回 for a moment.
void TestHelpForm::unknownSpeechShowsTheWayBack()
{
    HelpForm *help = openHelp();
    QVERIFY(help->listeningSign());
    m_game->engine()->setListening(true);
    ImageControl *back = help->image(u"Image8"_s);
    QVERIFY(!back->isVisible());
    m_game->say(u"返回"_s);
    QCOMPARE(help->listeningSign()->mood(), ListeningSign::Mood::Puzzled);
    QVERIFY(back->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(!back->isVisible(), 3 * ListeningSign::MomentMs);
    m_game->say(u"动物"_s);
    QCOMPARE(m_game->visible(), QStringList{u"Form2"_s});
}

QTEST_MAIN(TestHelpForm)
#include "tst_helpform.moc"
