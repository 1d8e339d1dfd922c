// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/GameFixture.h"

#include "ui/ImageControl.h"
#include "ui/ListeningSign.h"

#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

using Mood = ListeningSign::Mood;

// The mascot that shows the child whether the game hears: driven by the text engine, which
// also stands in for the microphone's state and loudness.
class TestListeningSign : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void moods_data();
    void moods();
    void momentsPassAndTheSignIsAwakeAgain();
    void signThatCannotHearTellsTheParentWhy();
    void signOnEverySpeechScreen();
    void manyNotesFitTheStageAndScroll();
};

void TestListeningSign::moods_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<bool>("soundsOn");
    QTest::addColumn<Mood>("mood");
    QTest::addColumn<int>("sounds");

    // Steps: "listen"/"deaf" (a microphone comes or goes), "nomic" (the engine finds none),
    // "level x" (loudness), "say w" (the child says w).
    QTest::newRow("the speech parts load: a look of its own") << QStringList{} << true << Mood::Loading << 0;
    QTest::newRow("no microphone: cannot hear") << QStringList{u"nomic"_s} << true << Mood::CannotHear << 0;
    QTest::newRow("listening: awake") << QStringList{u"listen"_s} << true << Mood::Awake << 0;
    QTest::newRow("a voice: hearing") << QStringList{u"listen"_s, u"level 0.6"_s} << true << Mood::Hearing << 0;
    QTest::newRow("a murmur is no voice") << QStringList{u"listen"_s, u"level 0.1"_s} << true << Mood::Awake << 0;
    QTest::newRow("the voice ends") << QStringList{u"listen"_s, u"level 0.6"_s, u"level 0"_s} << true << Mood::Awake << 0;
    QTest::newRow("the microphone goes: cannot hear, not loading")
        << QStringList{u"listen"_s, u"level 0.6"_s, u"deaf"_s} << true << Mood::CannotHear << 0;
    QTest::newRow("a microphone comes back") << QStringList{u"nomic"_s, u"listen"_s} << true << Mood::Awake << 0;
    QTest::newRow("no word of the screen: puzzled") << QStringList{u"listen"_s, u"say 你好"_s} << true << Mood::Puzzled
                                                     << 0;
    QTest::newRow("a word: happy, and one sound") << QStringList{u"listen"_s, u"say 帮助"_s} << true << Mood::Happy
                                                  << 1;
    QTest::newRow("sounds off: happy, no sound") << QStringList{u"listen"_s, u"say 帮助"_s} << false << Mood::Happy
                                                 << 0;
}

void TestListeningSign::moods()
{
    QFETCH(QStringList, steps);
    QFETCH(bool, soundsOn);
    QFETCH(Mood, mood);
    QFETCH(int, sounds);
    Settings settings;
    settings.sounds = soundsOn;
    GameFixture game({u"TextEngine 中文 (Mandarin)"_s}, settings);
    game.game->start();
    ListeningSign *sign = game.get(u"Form1"_s)->listeningSign();
    QVERIFY(sign && sign->isVisible());
    for (const QString &step : std::as_const(steps)) {
        if (step == u"listen")
            game.engine()->setListening(true);
        else if (step == u"deaf")
            game.engine()->setListening(false);
        else if (step == u"nomic")
            Q_EMIT game.engine()->deviceProblem(u"没有找到麦克风。"_s);
        else if (step.startsWith(u"level "))
            game.engine()->hearSound(step.mid(6).toFloat());
        else if (step.startsWith(u"say "))
            game.say(step.mid(4));
    }
    // The menu, hidden or not, shows what every speech screen shows.
    QCOMPARE(sign->mood(), mood);
    QCOMPARE(game.sounds.understood, sounds);
}

void TestListeningSign::momentsPassAndTheSignIsAwakeAgain()
{
    GameFixture game;
    game.game->start();
    ListeningSign *sign = game.get(u"Form1"_s)->listeningSign();
    game.engine()->setListening(true);
    game.say(u"你好"_s);
    QCOMPARE(sign->mood(), Mood::Puzzled);
    QTRY_COMPARE_WITH_TIMEOUT(sign->mood(), Mood::Awake, 3 * ListeningSign::MomentMs);
}

void TestListeningSign::signThatCannotHearTellsTheParentWhy()
{
    GameFixture game;
    game.game->start();
    ListeningSign *sign = game.get(u"Form1"_s)->listeningSign();
    QVERIFY(QTest::qWaitForWindowExposed(game.get(u"Form1"_s)));
    const QString missing = u"没有找到麦克风。请接上麦克风。"_s;
    game.engine();
    Q_EMIT game.engine()->deviceProblem(missing);
    QVERIFY(sign->note().startsWith(missing));
    // While it cannot hear, the words can be clicked; the note says so.
    QVERIFY2(sign->note().contains(u"用鼠标点画面上的词"_s), qPrintable(sign->note()));
    // A click on the face opens the note in a bubble that stays, and nothing else happens:
    // no box. The next click anywhere closes it.
    const QPoint face = sign->faceBox().center().toPoint();
    QTest::mouseClick(sign, Qt::LeftButton, {}, face);
    QVERIFY(sign->isNoteOpen());
    auto *bubble = sign->parentWidget()->findChild<QLabel *>(u"ParentNote"_s);
    QVERIFY(bubble && bubble->isVisible());
    QVERIFY(bubble->text().startsWith(missing));
    QTest::qWait(50);
    QVERIFY(sign->isNoteOpen());
    QVERIFY(game.boxes.messages.isEmpty());
    QTest::mouseClick(game.get(u"Form1"_s)->stage(), Qt::LeftButton, {}, QPoint(500, 100));
    QVERIFY(!sign->isNoteOpen());
    // A screen opened later knows it too.
    game.say(u"动物"_s);
    QVERIFY(game.get(u"Form2"_s)->listeningSign()->note().startsWith(missing));
    game.engine()->setListening(true);
    QVERIFY(!sign->note().contains(missing));
}

// Every screen, the help page too, has the sign in the same place. Its resting face is under
// none of the pictures a child clicks, and it lies under all of them where it grows.
void TestListeningSign::signOnEverySpeechScreen()
{
    GameFixture game;
    for (const QString &name : {u"Form1"_s, u"Form2"_s, u"Form3"_s, u"form4"_s, u"help"_s}) {
        game.screens().show(name);
        Screen *screen = game.get(name);
        ListeningSign *sign = screen->listeningSign();
        QVERIFY2(sign, qPrintable(name));
        const QRect rest = sign->faceBox().toAlignedRect().translated(sign->pos());
        // Large enough to be seen across a room: a hundred units is 25 mm on a 15.6" laptop.
        QVERIFY(rest.width() >= 90);
        QVERIFY(QRect(0, 0, 1024, 768).contains(rest));
        const QList<QWidget *> above = screen->stage()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
        for (const CommandTable::Row &row : screen->commands().rows()) {
            for (const QString &picture : {row.hotArea, row.highlight}) {
                if (picture.isEmpty())
                    continue;
                ImageControl *command = screen->image(picture);
                QVERIFY2(!command->geometry().intersects(rest), qPrintable(picture));
                QVERIFY2(above.indexOf(command) > above.indexOf(sign), qPrintable(picture));
            }
        }
    }
}

// Thirty notes make a box taller than the stage: it stays on the stage, and its last note is
// reached by scrolling.
void TestListeningSign::manyNotesFitTheStageAndScroll()
{
    GameFixture game;
    game.game->start();
    Screen *menu = game.get(u"Form1"_s);
    QVERIFY(QTest::qWaitForWindowExposed(menu));
    const QString why = u"读不出来，请换一张 GIF、PNG 或 JPEG 图片，或者把它删掉，游戏会在这个格子里留空。"_s;
    for (int i = 1; i <= 30; ++i)
        game.game->notes().add(u"第 %1 个问题：图片 999/%1/3.gif "_s.arg(i) + why);
    ListeningSign *sign = menu->listeningSign();
    QTest::mouseClick(sign, Qt::LeftButton, {}, sign->faceBox().center().toPoint());
    QVERIFY(sign->isNoteOpen());
    auto *box = menu->stage()->findChild<QScrollArea *>(u"ParentNoteBox"_s);
    QVERIFY(box && box->isVisible());
    QVERIFY(QRect(0, 0, 1024, 768).contains(box->geometry()));
    QScrollBar *bar = box->verticalScrollBar();
    QTRY_VERIFY(bar->maximum() > 0);
    // A turn of the wheel in the box scrolls it and leaves it open.
    const QPoint inside = box->viewport()->rect().center();
    QWheelEvent wheel(inside, box->viewport()->mapToGlobal(inside), {}, QPoint(0, -120 * 5), Qt::NoButton, {},
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(box->viewport(), &wheel);
    QVERIFY(bar->value() > 0);
    // Dragging the text up, as a finger does, scrolls on.
    const int before = bar->value();
    const QPoint middle = menu->toWindow(QPointF(box->geometry().center()));
    QTest::mousePress(menu->windowHandle(), Qt::LeftButton, {}, middle);
    QTest::mouseMove(menu->windowHandle(), middle - QPoint(0, 40));
    QTest::mouseMove(menu->windowHandle(), middle - QPoint(0, 120));
    QTest::mouseRelease(menu->windowHandle(), Qt::LeftButton, {}, middle - QPoint(0, 120));
    QVERIFY2(bar->value() > before + 60, qPrintable(u"%1 -> %2"_s.arg(before).arg(bar->value())));
    QVERIFY(sign->isNoteOpen());
    // A click in the box, through the window as a finger would, leaves it open too.
    QTest::mouseClick(menu->windowHandle(), Qt::LeftButton, {}, menu->toWindow(QPointF(box->geometry().center())));
    QVERIFY(sign->isNoteOpen());
    bar->setValue(bar->maximum());
    auto *text = box->findChild<QLabel *>(u"ParentNote"_s);
    QVERIFY(text->text().contains(u"第 30 个问题：图片 999/30/3.gif "_s + why));
    QTest::mouseClick(menu->windowHandle(), Qt::LeftButton, {}, menu->toWindow(QPointF(900, 60)));
    QVERIFY(!sign->isNoteOpen());
}

QTEST_MAIN(TestListeningSign)
#include "tst_ListeningSign.moc"
