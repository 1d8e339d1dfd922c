// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/GameFixture.h"
#include "support/NamedPipe.h"
#include "support/PictureFixtures.h"

#include "scenes/SceneForm.h"
#include "ui/ImageControl.h"
#include "ui/ListeningSign.h"

#include <QBuffer>
#include <QHash>
#include <QLabel>
#include <QSignalSpy>

#include <optional>

// The picture-word scenes: start-up, item words and pictures, navigation and bad data.
class TestSceneForm : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void slotsCloseUpIntoRows_data();
    void slotsCloseUpIntoRows();
    void itemWords_data();
    void itemWords();
    void theWordComesFirstThenItsPictures_data();
    void theWordComesFirstThenItsPictures();
    void picturesOfAWordSaidBeforeNeverShow();
    void returnIsAnsweredWhilePicturesLoad();
    void picturesAreReadAgainEveryTime();
    void slotTakesThePictureSize();
    void hugePictureStaysInTheGrid();
    void navigation_data();
    void navigation();
    void helpClickOrder_data();
    void helpClickOrder();
    void everyVisitStartsAfresh();
    void menuStillHearsItsWords();
    void badData_data();
    void badData();
    void theUsersOwnPicturesAndWords();
    void fewerThanNinePicturesFillTheGrid_data();
    void fewerThanNinePicturesFillTheGrid();
    void itemWordsAreClickedWhileTheGameCannotHear_data();
    void itemWordsAreClickedWhileTheGameCannotHear();
    void redWordsAreDrawnOnceTheSceneIsUp();

private:
    SceneForm *open(const QString &name);
    std::unique_ptr<GameFixture> m_game;
};

void TestSceneForm::init()
{
    // The scenes' own notes are looked at here; the practice record has tests of its own (and
    // cannot be written while a word is said as another user).
    Settings settings;
    settings.practice = false;
    m_game = std::make_unique<GameFixture>(QStringList{u"TextEngine 中文 (Mandarin)"_s}, settings);
    m_game->folder.write(u"pictext.ini"_s, gbk(u"; 图片索引\r\n[1.老虎]\r\n[2.狮子]\r\n[3.猎豹]\r\n"
                                               "[4.黑熊]\r\n[ 5.苹果]\r\n[6.火箭]\r\n"_s));
    for (int n = 1; n <= 6; ++n)
        writePictures(m_game->folder, n);
}

void TestSceneForm::cleanup()
{
    m_game.reset();
}

SceneForm *TestSceneForm::open(const QString &name)
{
    ScreenRegistry &screens = m_game->screens();
    screens.show(u"Form1"_s);
    screens.show(name);
    screens.hide(u"Form1"_s);
    return m_game->get<SceneForm>(name);
}

// A click on the hot area over a command word of a scene.
static void click(SceneForm *scene, const QString &word)
{
    const QHash<QString, QString> hotAreas{{u"返回"_s, u"Image2"_s}, {u"退出"_s, u"Image4"_s}, {u"帮助"_s, u"Image6"_s}};
    QWidget *hot = scene->image(hotAreas.value(word));
    QVERIFY(hot);
    QTest::mouseClick(hot, Qt::LeftButton, {}, QPoint(hot->width() / 2, hot->height() / 2));
}

// The first half of one of the game's own GIFs: a picture whose end was lost.
static QByteArray halfOfARealGif()
{
    QFile gif(QStringLiteral(PROGRAM_DIR "/999/1/1.gif"));
    if (!gif.open(QIODevice::ReadOnly))
        qFatal("the build makes the default pictures");
    const QByteArray bytes = gif.readAll();
    return bytes.left(bytes.size() / 2);
}

// Pictures come in off the screen's thread: the event loop runs until all of them are in.
static void settle(SceneForm *scene)
{
    QTRY_VERIFY_WITH_TIMEOUT(!scene->loadingPictures(), 20000);
}

// A photo of one colour, encoded as a parent's camera or editor saves it.
static QByteArray photo(QSize size, QColor colour, const char *format)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return picturefixtures::encoded(image, format, 100);
}

// The colour at the middle of a slot's picture.
static QColor middle(const QPixmap &shown)
{
    return shown.toImage().pixelColor(shown.width() / 2, shown.height() / 2);
}

static QList<QPair<int, int>> shownPictures(SceneForm *scene)
{
    QList<QPair<int, int>> out;
    for (int i = 0; i < 9; ++i)
        out << (scene->Image7(i)->picture().isNull() ? qMakePair(-1, -1) : pictureTag(scene->Image7(i)->picture()));
    return out;
}

static const QList<QPair<int, int>> NoPictures(9, qMakePair(-1, -1));

static QList<QPair<int, int>> folderPictures(int folder)
{
    QList<QPair<int, int>> out;
    for (int k = 1; k <= 9; ++k)
        out << qMakePair(folder, k);
    return out;
}

void TestSceneForm::slotsCloseUpIntoRows_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QList<int>>("lefts");
    QTest::addColumn<QList<int>>("tops");
    QTest::newRow("animals") << u"Form2"_s << QList<int>{672, 781, 890} << QList<int>{160, 280, 400};
    QTest::newRow("plants") << u"Form3"_s << QList<int>{672, 781, 890} << QList<int>{176, 296, 416};
    QTest::newRow("man-made objects") << u"form4"_s << QList<int>{664, 773, 882} << QList<int>{184, 304, 424};
}

void TestSceneForm::slotsCloseUpIntoRows()
{
    QFETCH(QString, id);
    QFETCH(QList<int>, lefts);
    QFETCH(QList<int>, tops);
    SceneForm *scene = open(id);
    for (int i = 0; i < 9; ++i)
        QCOMPARE(scene->Image7(i)->geometry(), QRect(lefts[i % 3], tops[i / 3], 109, 120));
}

void TestSceneForm::itemWords_data()
{
    QTest::addColumn<QString>("said");
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("folder"); // -1: no pictures

    QTest::newRow("tiger") << u"老虎"_s << u"老虎"_s << 1;
    QTest::newRow("leopard shows the cheetah's pictures") << u"豹子"_s << u"豹子"_s << 3;
    QTest::newRow("cheetah itself is no word of the scene") << u"猎豹"_s << QString() << -1;
    QTest::newRow("a plant on the animals scene") << u"苹果"_s << QString() << -1;
    QTest::newRow("trailing blank") << u"老虎 "_s << QString() << -1;
    QTest::newRow("second word") << u"老虎 狮子"_s << QString() << -1;
}

void TestSceneForm::itemWords()
{
    QFETCH(QString, said);
    QFETCH(QString, label);
    QFETCH(int, folder);
    SceneForm *scene = open(u"Form2"_s);
    scene->RC_Recognition(said);
    QCOMPARE(scene->Label1()->text(), label);
    settle(scene);
    if (folder < 0) {
        QVERIFY(scene->Image7(0)->picture().isNull());
    } else {
        QCOMPARE(shownPictures(scene), folderPictures(folder));
        // The buffer is never seen and holds the ninth picture.
        QVERIFY(!scene->Picture1()->isVisible());
        QCOMPARE(pictureTag(scene->Picture1()->picture()), qMakePair(folder, 9));
    }
    QVERIFY(m_game->boxes.messages.isEmpty());
}

void TestSceneForm::theWordComesFirstThenItsPictures_data()
{
    QTest::addColumn<QString>("said");
    QTest::addColumn<int>("folder");
    QTest::newRow("老虎: pictures looked up first") << u"老虎"_s << 1;
    QTest::newRow("豹子: label first") << u"豹子"_s << 3;
}

void TestSceneForm::theWordComesFirstThenItsPictures()
{
    QFETCH(QString, said);
    QFETCH(int, folder);
    SceneForm *scene = open(u"Form2"_s);
    m_game->say(u"黑熊"_s);
    settle(scene);
    QCOMPARE(shownPictures(scene), folderPictures(4));
    // Whichever is looked up first, the word shows at once, and the bear's pictures go
    // before the new ones come.
    m_game->say(said);
    QCOMPARE(scene->Label1()->text(), said);
    QVERIFY(scene->loadingPictures());
    QCOMPARE(shownPictures(scene), NoPictures);
    settle(scene);
    QCOMPARE(shownPictures(scene), folderPictures(folder));
}

void TestSceneForm::picturesOfAWordSaidBeforeNeverShow()
{
    // Large pictures for the tiger, so that they are still being read when the lion is said.
    for (int k = 1; k <= 9; ++k)
        m_game->folder.write(u"999/1/%1.gif"_s.arg(k), photo({3000, 3000}, QColor(1, k * 20, 0), "png"));
    SceneForm *scene = open(u"Form2"_s);
    m_game->say(u"老虎"_s);
    m_game->say(u"狮子"_s);
    QCOMPARE(scene->Label1()->text(), u"狮子"_s);
    while (scene->loadingPictures()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        for (const auto &tag : shownPictures(scene))
            QVERIFY(tag.first != 1);
    }
    QCOMPARE(shownPictures(scene), folderPictures(2));
    QVERIFY(m_game->game->notes().notes().isEmpty());
}

void TestSceneForm::returnIsAnsweredWhilePicturesLoad()
{
    // Nine pictures as a camera makes them, each a second or more to decode on the screen's
    // thread.
    m_game->folder.writeUsers(u"pictext.ini"_s, u"[70.老虎]\n"_s.toUtf8());
    const QByteArray camera = picturefixtures::encoded(picturefixtures::photoLike({4096, 3072}, true), "jpeg", 92);
    for (int k = 1; k <= 9; ++k)
        m_game->folder.writeUsers(u"999/70/%1.jpg"_s.arg(k), camera);
    SceneForm *scene = open(u"Form2"_s);
    m_game->say(u"老虎"_s);
    QVERIFY(scene->loadingPictures());
    m_game->say(u"返回"_s);
    QVERIFY(m_game->screens().find(u"Form1"_s)->isVisible());
    QVERIFY(!m_game->screens().isLoaded(u"Form2"_s));
    GameFixture::flush();
    // The pictures read meanwhile go nowhere; the menu still answers.
    QTest::qWait(300);
    m_game->say(u"动物"_s);
    scene = m_game->get<SceneForm>(u"Form2"_s);
    QVERIFY(scene);
    QCOMPARE(shownPictures(scene), NoPictures);
}

void TestSceneForm::picturesAreReadAgainEveryTime()
{
    SceneForm *scene = open(u"Form2"_s);
    m_game->say(u"黑熊"_s);
    settle(scene);
    QCOMPARE(shownPictures(scene), folderPictures(4));
    writePictures(m_game->folder, 1);
    QFile::remove(m_game->folder.path(u"999/4/1.gif"_s));
    QFile::copy(m_game->folder.path(u"999/1/1.gif"_s), m_game->folder.path(u"999/4/1.gif"_s));
    QFile::copy(m_game->folder.path(u"999/1/9.gif"_s), m_game->folder.path(u"999/4/10.gif"_s)); // never read
    m_game->say(u"黑熊"_s);
    settle(scene);
    QCOMPARE(shownPictures(scene).first(), qMakePair(1, 1));
    QCOMPARE(shownPictures(scene).last(), qMakePair(4, 9));
}

void TestSceneForm::slotTakesThePictureSize()
{
    writePictures(m_game->folder, 1, 9, QSize(150, 100));
    SceneForm *scene = open(u"Form2"_s);
    m_game->say(u"老虎"_s);
    settle(scene);
    // Its own size at its own corner; the neighbours do not move.
    QCOMPARE(scene->Image7(0)->geometry(), QRect(672, 160, 150, 100));
    QCOMPARE(scene->Image7(1)->geometry(), QRect(781, 160, 150, 100));
}

void TestSceneForm::hugePictureStaysInTheGrid()
{
    // A valid picture of 4000 x 4000 would cover the commands under the grid: it is made to
    // fit its slot, and the others keep their own size.
    QImage huge(4000, 4000, QImage::Format_RGB32);
    huge.fill(QColor(1, 20, 0));
    QVERIFY(huge.save(m_game->folder.path(u"999/1/1.gif"_s), "PNG"));
    SceneForm *scene = open(u"Form2"_s);
    m_game->say(u"老虎"_s);
    settle(scene);
    QCOMPARE(scene->Image7(0)->geometry(), QRect(672, 160, 109, 109));
    QCOMPARE(scene->Image7(1)->geometry(), QRect(781, 160, 109, 120));
    QCOMPARE(shownPictures(scene), folderPictures(1));
    QVERIFY(m_game->boxes.messages.isEmpty());
}

void TestSceneForm::navigation_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("spoken");
    QTest::addColumn<QString>("shows"); // the screen on view afterwards; empty: the game ended

    for (auto [id, name] : {std::pair{u"Form2"_s, "animals"}, {u"Form3"_s, "plants"},
                            {u"form4"_s, "man-made"}}) {
        for (bool spoken : {true, false}) {
            const char *how = spoken ? "said" : "clicked";
            QTest::addRow("%s: return %s", name, how) << id << u"返回"_s << spoken << u"Form1"_s;
            QTest::addRow("%s: help %s", name, how) << id << u"帮助"_s << spoken << u"help"_s;
            QTest::addRow("%s: exit %s", name, how) << id << u"退出"_s << spoken << QString();
        }
    }
}

void TestSceneForm::navigation()
{
    QFETCH(QString, id);
    QFETCH(QString, command);
    QFETCH(bool, spoken);
    QFETCH(QString, shows);
    ScreenRegistry &registry = m_game->screens();
    QSignalSpy ended(m_game->game.get(), &Game::over);
    SceneForm *scene = open(id);
    if (spoken)
        m_game->say(command);
    else
        click(scene, command);
    QVERIFY(!registry.isLoaded(id));
    if (shows.isEmpty()) {
        QCOMPARE(ended.size(), 1);
        return;
    }
    QCOMPARE(m_game->visible(), QStringList{shows});
    QVERIFY(registry.isLoaded(u"Form1"_s));
    // The scene's words are gone with it; the menu's are still heard.
    QStringList live;
    for (const auto &p : m_game->game->speech().livePhrases())
        live << p.text;
    QVERIFY(!live.contains(u"老虎"_s) && !live.contains(u"苹果"_s) && !live.contains(u"火箭"_s));
    QVERIFY(live.contains(u"动物"_s));
}

// Records the order in which windows are shown and hidden.
class ShowHideLog : public QObject
{
public:
    QStringList log;
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if ((e->type() == QEvent::Show || e->type() == QEvent::Hide) && o->isWidgetType()
            && static_cast<QWidget *>(o)->isWindow() && !static_cast<QWidget *>(o)->graphicsProxyWidget())
            log << (e->type() == QEvent::Show ? u"show "_s : u"hide "_s) + static_cast<QWidget *>(o)->windowTitle();
        return false;
    }
};

void TestSceneForm::helpClickOrder_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("spoken");
    QTest::addColumn<QStringList>("order");
    QTest::newRow("animals clicked") << u"Form2"_s << false << QStringList{u"show Form4"_s, u"hide Form2"_s};
    QTest::newRow("plants clicked hides first") << u"Form3"_s << false << QStringList{u"hide Form3"_s, u"show Form4"_s};
    QTest::newRow("plants said shows first") << u"Form3"_s << true << QStringList{u"show Form4"_s, u"hide Form3"_s};
}

void TestSceneForm::helpClickOrder()
{
    QFETCH(QString, id);
    QFETCH(bool, spoken);
    QFETCH(QStringList, order);
    SceneForm *scene = open(id);
    ShowHideLog log;
    qApp->installEventFilter(&log);
    if (spoken)
        m_game->say(u"帮助"_s);
    else
        click(scene, u"帮助"_s);
    qApp->removeEventFilter(&log);
    QCOMPARE(log.log.mid(0, 2), order); // the help screen's title is "Form4"
}

void TestSceneForm::everyVisitStartsAfresh()
{
    SceneForm *scene = open(u"Form2"_s);
    m_game->say(u"老虎"_s);
    QCOMPARE(scene->Label1()->text(), u"老虎"_s);
    m_game->folder.write(u"pictext.ini"_s, gbk(u"[4.老虎]\r\n"_s)); // edited while open
    m_game->say(u"返回"_s);
    GameFixture::flush();
    QCOMPARE(m_game->screens().find(u"Form1"_s)->isVisible(), true);
    m_game->say(u"动物"_s);
    scene = m_game->get<SceneForm>(u"Form2"_s);
    QCOMPARE(scene->Label1()->text(), QString());
    QVERIFY(scene->Image7(0)->picture().isNull());
    m_game->say(u"老虎"_s);
    settle(scene);
    QCOMPARE(shownPictures(scene), folderPictures(4)); // the index was read again
}

void TestSceneForm::menuStillHearsItsWords()
{
    open(u"Form2"_s);
    m_game->say(u"植物"_s); // a main-menu word only
    ScreenRegistry &registry = m_game->screens();
    // The menu opens the other scene in place of this one.
    QCOMPARE(registry.loaded(), (QStringList{u"Form1"_s, u"Form3"_s}));
    m_game->say(u"米拉多卡"_s);
    QCOMPARE(registry.loaded(), (QStringList{u"Form1"_s, u"help"_s}));
}

void TestSceneForm::badData_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QList<int>>("foldersShown"); // per slot after 老虎 then 黑熊; -1: empty
    QTest::addColumn<QString>("reason");

    QTest::newRow("index missing") << u"remove pictext.ini"_s << QList<int>(9, -1) << u"pictext.ini"_s;
    QTest::newRow("word not in the index") << u"index without 黑熊"_s << QList<int>(9, 1) << u"黑熊"_s;
    QTest::newRow("no dot after the number") << u"index without dot"_s << QList<int>(9, 1) << u"黑熊"_s;
    // A picture that cannot be shown leaves its slot to another picture of the same item.
    QTest::newRow("missing picture: another of the bear's fills its slot")
        << u"remove 999/4/4.gif"_s << QList<int>(9, 4) << u"999/4：缺第 4 张图片"_s;
    QTest::newRow("unreadable picture")
        << u"garble 999/4/7.gif"_s << QList<int>(9, 4) << u"第 7 张图片无法显示"_s;
    QTest::newRow("index in neither GBK nor UTF-8") << u"index in Latin-1"_s << QList<int>(9, -1) << u"GBK"_s;
    QTest::newRow("picture nobody may read: said so")
        << u"lock 999/4/2.gif"_s << QList<int>(9, 4) << u"没有读取这个文件的权限"_s;
    QTest::newRow("GIF cut short: not shown half-drawn")
        << u"cut 999/4/6.gif"_s << QList<int>(9, 4) << u"不完整"_s;
    QTest::newRow("a frame larger than its picture: not decoded")
        << u"huge frame 999/4/5.gif"_s << QList<int>(9, 4) << u"40000×40000"_s;
    // Opening a named pipe to read would wait for a writer for good.
    QTest::newRow("index is a named pipe") << u"pipe pictext.ini"_s << QList<int>(9, -1) << u"命名管道"_s;
    QTest::newRow("picture is a named pipe")
        << u"pipe 999/4/3.gif"_s << QList<int>(9, 4) << u"命名管道"_s;
}

void TestSceneForm::badData()
{
    QFETCH(QString, damage);
    QFETCH(QList<int>, foldersShown);
    QFETCH(QString, reason);
    if (damage == u"remove pictext.ini"_s)
        QFile::remove(m_game->folder.path(u"pictext.ini"_s));
    else if (damage == u"index without 黑熊"_s)
        m_game->folder.write(u"pictext.ini"_s, gbk(u"[1.老虎]\r\n"_s));
    else if (damage == u"index without dot"_s)
        m_game->folder.write(u"pictext.ini"_s, gbk(u"[1.老虎]\r\n[4 黑熊]\r\n"_s));
    else if (damage == u"index in Latin-1"_s)
        m_game->folder.write(u"pictext.ini"_s, "[1.\xFF\xFF]\r\n[4.\xFF\xFE]\r\n");
    else if (damage.startsWith(u"remove "_s))
        QFile::remove(m_game->folder.path(damage.mid(7)));
    else if (damage.startsWith(u"garble "_s))
        m_game->folder.write(damage.mid(7), "not a picture");
    else if (damage.startsWith(u"cut "_s))
        m_game->folder.write(damage.mid(4), halfOfARealGif());
    else if (damage.startsWith(u"huge frame "_s))
        m_game->folder.write(damage.mid(11), gifWithFrames({109, 120}, {{0, 0, 40000, 40000}}));
    std::optional<UnreadableFile> locked;
    if (damage.startsWith(u"lock "_s))
        locked.emplace(m_game->folder, damage.mid(5));
    std::optional<NamedPipe> pipe;
    if (damage.startsWith(u"pipe "_s))
        pipe.emplace(m_game->folder.path(damage.mid(5)));

    SceneForm *scene = open(u"Form2"_s);
    m_game->say(u"老虎"_s);
    settle(scene);
    {
        std::optional<UnreadableFile::AsOthers> asOthers;
        if (locked)
            asOthers.emplace();
        m_game->say(u"黑熊"_s);
        settle(scene);
        m_game->say(u"黑熊"_s);
        settle(scene);
    }
    QList<int> shown;
    for (const auto &tag : shownPictures(scene))
        shown << tag.first;
    QCOMPARE(shown, foldersShown);
    QCOMPARE(scene->Label1()->text(), u"黑熊"_s);
    // No box stops the child; the parent finds the problem, once, in the sign's note.
    QVERIFY(m_game->boxes.messages.isEmpty());
    // (A missing index also makes each word a note of its own.)
    const QStringList notes = m_game->game->notes().notes();
    QVERIFY(!notes.isEmpty());
    QVERIFY2(notes.first().contains(reason), qPrintable(notes.first()));
    if (damage.contains(u"999/"_s))
        QVERIFY2(notes.size() == 1, qPrintable(notes.join(u'\n')));
    QVERIFY(scene->listeningSign()->note().contains(notes.first()));
    // The scene stays usable.
    click(scene, u"返回"_s);
    QVERIFY(m_game->screens().find(u"Form1"_s)->isVisible());
}

void TestSceneForm::theUsersOwnPicturesAndWords()
{
    // A parent's own folder: an index saved as UTF-8 that sends 老虎 to a folder of photos in
    // PNG and JPEG of any size, and a command set of the animals scene with a word less.
    m_game->folder.writeUsers(u"pictext.ini"_s, u"[70.老虎]\n[4.黑熊]\n"_s.toUtf8());
    for (int k = 1; k <= 9; ++k) {
        QImage photo(k % 2 ? QSize(1600, 1200) : QSize(60, 80), QImage::Format_RGB32);
        photo.fill(QColor(70, k * 20, 0));
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(photo.save(&buffer, k % 2 ? "JPEG" : "PNG", 100));
        m_game->folder.writeUsers(u"999/70/%1.%2"_s.arg(k).arg(k % 2 ? u"jpg"_s : u"png"_s), bytes);
    }
    QStringList animals;
    for (const scenes::ItemRow &row : scenes::all().first().items) {
        if (row.spoken != u"狮子")
            animals << row.spoken;
    }
    m_game->folder.writeUsers(u"2_animals.xml"_s, commandSet(animals + QStringList{u"返回"_s}));

    SceneForm *scene = open(u"Form2"_s);
    m_game->say(u"老虎"_s);
    QCOMPARE(scene->Label1()->text(), u"老虎"_s);
    settle(scene);
    for (int i = 0; i < 9; ++i) {
        // Large or small, each photo is fitted and centred on a card of the slot's size, as
        // the program's own pictures are.
        const QPixmap shown = scene->Image7(i)->picture();
        QVERIFY(!shown.isNull());
        QCOMPARE(scene->Image7(i)->size(), SceneForm::SlotSize);
        const QColor colour = middle(shown);
        QVERIFY2(std::abs(colour.red() - 70) < 6 && std::abs(colour.green() - (i + 1) * 20) < 6, qPrintable(colour.name()));
        QCOMPARE(shown.toImage().pixelColor(0, 0), QColor(Qt::white));
    }
    m_game->say(u"黑熊"_s); // the program's own pictures, through the user's index
    settle(scene);
    QCOMPARE(shownPictures(scene), folderPictures(4));
    m_game->say(u"狮子"_s); // not in the user's command set: not heard
    QCOMPARE(scene->Label1()->text(), u"黑熊"_s);
    // The pictures are well; the index of two entries leaves the other words without any,
    // which the game's check of the parent's files names.
    const QString notes = m_game->game->notes().notes().join(u'\n');
    QVERIFY2(!notes.contains(u"999/70"_s) && !notes.contains(u"999/4"_s), qPrintable(notes));
}

void TestSceneForm::fewerThanNinePicturesFillTheGrid_data()
{
    QTest::addColumn<QStringList>("files"); // in the parent's 999/70: number.format, or number.svg
    QTest::addColumn<QList<int>>("shown"); // the photo in each slot, by number
    QTest::addColumn<QStringList>("note"); // parts of the one note

    QTest::newRow("three: repeated in order, each row one further on")
        << QStringList{u"1.jpg"_s, u"2.png"_s, u"3.jpg"_s} << QList<int>{1, 2, 3, 2, 3, 1, 3, 1, 2}
        << QStringList{u"缺第 4–9 张图片"_s};
    QTest::newRow("holes between: closed up, then repeated")
        << QStringList{u"1.jpg"_s, u"2.png"_s, u"5.jpg"_s, u"9.png"_s} << QList<int>{1, 2, 5, 9, 1, 2, 5, 9, 1}
        << QStringList{u"缺第 3、4、6–8 张图片"_s};
    QTest::newRow("two")
        << QStringList{u"1.png"_s, u"2.jpg"_s} << QList<int>{1, 2, 1, 2, 1, 2, 1, 2, 1} << QStringList{u"缺第 3–9 张图片"_s};
    QTest::newRow("one")
        << QStringList{u"1.png"_s} << QList<int>(9, 1) << QStringList{u"缺第 2–9 张图片"_s};
    QTest::newRow("an SVG under a picture's name, and two missing")
        << QStringList{u"1.jpg"_s, u"2.svg"_s, u"3.png"_s, u"4.png"_s, u"5.png"_s, u"6.png"_s, u"7.png"_s}
        << QList<int>{1, 3, 4, 5, 6, 7, 1, 3, 4}
        << QStringList{u"缺第 8、9 张图片"_s, u"第 2 张图片无法显示：这是 SVG"_s};
}

void TestSceneForm::fewerThanNinePicturesFillTheGrid()
{
    QFETCH(QStringList, files);
    QFETCH(QList<int>, shown);
    QFETCH(QStringList, note);
    m_game->folder.writeUsers(u"pictext.ini"_s, u"[70.老虎]\n"_s.toUtf8());
    for (const QString &file : files) {
        const int k = file.section(u'.', 0, 0).toInt();
        const QByteArray format = file.section(u'.', 1).toLatin1();
        // An SVG saved under the name 2.png, as a parent might.
        const QByteArray bytes = format == "svg" ? picturefixtures::nestedUseSvg()
                                                 : photo({400 + k * 10, 300}, QColor(70, k * 20, 0), format.constData());
        m_game->folder.writeUsers(u"999/70/%1.%2"_s.arg(k).arg(format == "svg" ? u"png"_s : QString::fromLatin1(format)), bytes);
    }
    SceneForm *scene = open(u"Form2"_s);
    m_game->say(u"老虎"_s);
    settle(scene);
    QList<int> numbers;
    for (int i = 0; i < 9; ++i)
        numbers << (scene->Image7(i)->picture().isNull() ? -1 : (middle(scene->Image7(i)->picture()).green() + 10) / 20);
    QCOMPARE(numbers, shown);
    // One note for the entry, naming the parent's folder where it lives, not the program's.
    // (The game's own check adds notes for the scene's other words, which have no entry here.)
    QStringList notes;
    for (const QString &text : m_game->game->notes().notes()) {
        if (text.contains(u"999/70"_s))
            notes << text;
    }
    QCOMPARE(notes.size(), 1);
    QVERIFY2(notes.first().contains(m_game->folder.userDir.path() + u"/999/70："_s), qPrintable(notes.first()));
    for (const QString &part : note)
        QVERIFY2(notes.first().contains(part), qPrintable(notes.first()));
    QVERIFY(!notes.first().contains(m_game->folder.dir.path()));
}

void TestSceneForm::itemWordsAreClickedWhileTheGameCannotHear_data()
{
    QTest::addColumn<bool>("microphone");
    QTest::addColumn<bool>("sceneSetBroken");
    QTest::newRow("no microphone") << false << false;
    QTest::newRow("listening: a word the ear misses can still be clicked") << true << false;
    QTest::newRow("listening, but the scene's command set is broken") << true << true;
}

void TestSceneForm::itemWordsAreClickedWhileTheGameCannotHear()
{
    QFETCH(bool, microphone);
    QFETCH(bool, sceneSetBroken);
    if (sceneSetBroken)
        m_game->folder.write(u"2_animals.xml"_s, "<GRAMMAR><RULE");
    if (microphone)
        m_game->engine()->setListening(true);
    SceneForm *scene = open(u"Form2"_s);
    QVERIFY(QTest::qWaitForWindowExposed(scene));
    QVERIFY(scene->itemWordsClickable());
    // Where 老虎 is painted: the pointer shows it in red, a click shows its pictures and chimes,
    // and the sign, which is about hearing, does not grin.
    const QPoint tiger = scene->toWindow(QPoint(120, 198));
    QTest::mouseMove(scene->windowHandle(), scene->toWindow(QPoint(500, 700)));
    QTest::mouseMove(scene->windowHandle(), tiger);
    QVERIFY(scene->image(u"ItemHighlight0"_s)->isVisible());
    QTest::mouseClick(scene->windowHandle(), Qt::LeftButton, {}, tiger);
    QCOMPARE(scene->Label1()->text(), u"老虎"_s);
    settle(scene);
    QCOMPARE(shownPictures(scene), folderPictures(1));
    QCOMPARE(m_game->sounds.understood, 1);
    QVERIFY(scene->listeningSign()->mood() != ListeningSign::Mood::Happy);
    // A microphone that comes or goes changes nothing about the clicks.
    m_game->engine()->setListening(!microphone);
    QVERIFY(scene->itemWordsClickable());
    QVERIFY(scene->image(u"Item0"_s)->isVisible());
    // A finger's tap on 狮子 on a touch screen is a click too.
    static QPointingDevice *touch = QTest::createTouchDevice();
    const QPoint lion = scene->toWindow(scene->image(u"Item1"_s)->geometry().center());
    QTest::touchEvent(scene->windowHandle(), touch).press(0, lion);
    QTest::touchEvent(scene->windowHandle(), touch).release(0, lion);
    QTRY_COMPARE(scene->Label1()->text(), u"狮子"_s);
    QCOMPARE(m_game->sounds.understood, 2);
}

// The scene opens without waiting for its red item words: they are drawn just after, and one
// a pointer reaches first is drawn at once.
void TestSceneForm::redWordsAreDrawnOnceTheSceneIsUp()
{
    SceneForm *scene = open(u"Form2"_s);
    const int items = int(scenes::all()[0].items.size());
    QVERIFY(items > 9);
    const auto drawn = [&] {
        int n = 0;
        for (int i = 0; i < items; ++i)
            n += scene->image(u"ItemHighlight%1"_s.arg(i))->picture().isNull() ? 0 : 1;
        return n;
    };
    QVERIFY(drawn() < items);
    ImageControl *last = scene->image(u"ItemHighlight%1"_s.arg(items - 1));
    Q_EMIT scene->image(u"Item%1"_s.arg(items - 1))->mouseMoved();
    QVERIFY(!last->picture().isNull());
    QTRY_COMPARE(drawn(), items);
    // Each is its spot of the background with the word over it, as large as the spot, from
    // the background drawn twice as large: its corner is that spot's corner.
    QString twice = u":/art/"_s + scenes::all()[0].design.background;
    twice.replace(u".jpg"_s, u"@2x.jpg"_s);
    const QImage large(twice);
    QCOMPARE(large.width(), 2 * design::StageWidth);
    for (int i = 0; i < items; ++i) {
        ImageControl *light = scene->image(u"ItemHighlight%1"_s.arg(i));
        QCOMPARE(light->picture().deviceIndependentSize().toSize(), light->size());
        QCOMPARE(light->picture().devicePixelRatio(), 2.0);
        const QImage piece = light->picture().toImage();
        const QPoint spot = light->geometry().topLeft() * 2;
        for (const QPoint at : {QPoint(1, 1), QPoint(piece.width() - 2, piece.height() - 2)}) {
            const QRgb a = piece.pixel(at), b = large.pixel(spot + at);
            const int d = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                    std::abs(qBlue(a) - qBlue(b))});
            QVERIFY2(d < 12, qPrintable(u"ItemHighlight%1 at %2,%3: %4 levels off"_s.arg(i).arg(at.x()).arg(at.y()).arg(d)));
        }
    }
}

QTEST_MAIN(TestSceneForm)
#include "tst_sceneform.moc"
