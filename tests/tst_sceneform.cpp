#include "support/GameFixture.h"
#include "support/NamedPipe.h"

#include "scenes/SceneForm.h"
#include "ui/ImageControl.h"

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
    void picturesFirstOrLabelFirst_data();
    void picturesFirstOrLabelFirst();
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

private:
    SceneForm *open(ScreenId id);
    std::unique_ptr<GameFixture> m_game;
};

void TestSceneForm::init()
{
    m_game = std::make_unique<GameFixture>();
    m_game->folder.write(u"pictext.ini"_s, gbk(u"; 图片索引\r\n[1.老虎]\r\n[2.狮子]\r\n[3.猎豹]\r\n"
                                               "[4.黑熊]\r\n[ 5.苹果]\r\n[6.火箭]\r\n"_s));
    for (int n = 1; n <= 6; ++n)
        writePictures(m_game->folder, n);
}

void TestSceneForm::cleanup()
{
    m_game.reset();
}

SceneForm *TestSceneForm::open(ScreenId id)
{
    ScreenRegistry &screens = m_game->screens();
    screens.show(ScreenId::Form1);
    screens.show(id);
    screens.hide(ScreenId::Form1);
    return m_game->get<SceneForm>(id);
}

static void click(SceneForm *scene, const QString &word)
{
    scene->runCommand(word, Screen::Origin::Clicked);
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

static QList<QPair<int, int>> shownPictures(SceneForm *scene)
{
    QList<QPair<int, int>> out;
    for (int i = 0; i < 9; ++i)
        out << (scene->Image7(i)->picture().isNull() ? qMakePair(-1, -1) : pictureTag(scene->Image7(i)->picture()));
    return out;
}

static QList<QPair<int, int>> folderPictures(int folder)
{
    QList<QPair<int, int>> out;
    for (int k = 1; k <= 9; ++k)
        out << qMakePair(folder, k);
    return out;
}

void TestSceneForm::slotsCloseUpIntoRows_data()
{
    QTest::addColumn<ScreenId>("id");
    QTest::addColumn<QList<int>>("lefts");
    QTest::addColumn<QList<int>>("tops");
    QTest::newRow("animals") << ScreenId::Form2 << QList<int>{672, 781, 890} << QList<int>{160, 280, 400};
    QTest::newRow("plants") << ScreenId::Form3 << QList<int>{672, 781, 890} << QList<int>{176, 296, 416};
    QTest::newRow("man-made objects") << ScreenId::form4 << QList<int>{664, 773, 882} << QList<int>{184, 304, 424};
}

void TestSceneForm::slotsCloseUpIntoRows()
{
    QFETCH(ScreenId, id);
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
    SceneForm *scene = open(ScreenId::Form2);
    scene->RC_Recognition(1, 0, 0, speech::RecoResult(said));
    QCOMPARE(scene->Label1()->text(), label);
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

void TestSceneForm::picturesFirstOrLabelFirst_data()
{
    QTest::addColumn<QString>("said");
    QTest::addColumn<QString>("labelWhilePicturesLoad");
    QTest::newRow("老虎: pictures first") << u"老虎"_s << u"黑熊"_s;
    QTest::newRow("狮子: pictures first") << u"狮子"_s << u"黑熊"_s;
    QTest::newRow("豹子: label first") << u"豹子"_s << u"豹子"_s;
}

void TestSceneForm::picturesFirstOrLabelFirst()
{
    QFETCH(QString, said);
    QFETCH(QString, labelWhilePicturesLoad);
    SceneForm *scene = open(ScreenId::Form2);
    // The word label at the moment a message box comes up.
    QStringList labels;
    m_game->boxes.whenShown = [&] { labels << scene->Label1()->text(); };
    m_game->say(u"黑熊"_s);
    // A missing fifth picture stops the loading with a message: the label seen then tells
    // which step came first.
    for (int n : {1, 2, 3})
        QFile::remove(m_game->folder.path(u"999/%1/5.gif"_s.arg(n)));
    m_game->say(said);
    QCOMPARE(labels, QStringList{labelWhilePicturesLoad});
    QCOMPARE(scene->Label1()->text(), said);
}

void TestSceneForm::picturesAreReadAgainEveryTime()
{
    SceneForm *scene = open(ScreenId::Form2);
    m_game->say(u"黑熊"_s);
    QCOMPARE(shownPictures(scene), folderPictures(4));
    writePictures(m_game->folder, 1);
    QFile::remove(m_game->folder.path(u"999/4/1.gif"_s));
    QFile::copy(m_game->folder.path(u"999/1/1.gif"_s), m_game->folder.path(u"999/4/1.gif"_s));
    QFile::copy(m_game->folder.path(u"999/1/9.gif"_s), m_game->folder.path(u"999/4/10.gif"_s)); // never read
    m_game->say(u"黑熊"_s);
    QCOMPARE(shownPictures(scene).first(), qMakePair(1, 1));
    QCOMPARE(shownPictures(scene).last(), qMakePair(4, 9));
}

void TestSceneForm::slotTakesThePictureSize()
{
    writePictures(m_game->folder, 1, 9, QSize(150, 100));
    SceneForm *scene = open(ScreenId::Form2);
    m_game->say(u"老虎"_s);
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
    SceneForm *scene = open(ScreenId::Form2);
    m_game->say(u"老虎"_s);
    QCOMPARE(scene->Image7(0)->geometry(), QRect(672, 160, 109, 109));
    QCOMPARE(scene->Image7(1)->geometry(), QRect(781, 160, 109, 120));
    QCOMPARE(shownPictures(scene), folderPictures(1));
    QVERIFY(m_game->boxes.messages.isEmpty());
}

void TestSceneForm::navigation_data()
{
    QTest::addColumn<ScreenId>("id");
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("spoken");
    QTest::addColumn<int>("shows"); // ScreenId on view afterwards, -1: the game ended

    for (auto [id, name] : {std::pair{ScreenId::Form2, "animals"}, {ScreenId::Form3, "plants"},
                            {ScreenId::form4, "man-made"}}) {
        for (bool spoken : {true, false}) {
            const char *how = spoken ? "said" : "clicked";
            QTest::addRow("%s: return %s", name, how) << id << u"返回"_s << spoken << int(ScreenId::Form1);
            QTest::addRow("%s: help %s", name, how) << id << u"帮助"_s << spoken << int(ScreenId::help);
            QTest::addRow("%s: exit %s", name, how) << id << u"退出"_s << spoken << -1;
        }
    }
}

void TestSceneForm::navigation()
{
    QFETCH(ScreenId, id);
    QFETCH(QString, command);
    QFETCH(bool, spoken);
    QFETCH(int, shows);
    ScreenRegistry &registry = m_game->screens();
    QSignalSpy ended(m_game->game.get(), &Game::over);
    SceneForm *scene = open(id);
    if (spoken)
        m_game->say(command);
    else
        click(scene, command);
    QVERIFY(!registry.isLoaded(id));
    if (shows < 0) {
        QCOMPARE(ended.size(), 1);
        return;
    }
    QVERIFY(registry.find(ScreenId(shows))->isVisible());
    QVERIFY(registry.isLoaded(ScreenId::Form1));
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
            && static_cast<QWidget *>(o)->isWindow())
            log << (e->type() == QEvent::Show ? u"show "_s : u"hide "_s) + static_cast<QWidget *>(o)->windowTitle();
        return false;
    }
};

void TestSceneForm::helpClickOrder_data()
{
    QTest::addColumn<ScreenId>("id");
    QTest::addColumn<bool>("spoken");
    QTest::addColumn<QStringList>("order");
    QTest::newRow("animals clicked") << ScreenId::Form2 << false << QStringList{u"show Form4"_s, u"hide Form2"_s};
    QTest::newRow("plants clicked hides first") << ScreenId::Form3 << false << QStringList{u"hide Form3"_s, u"show Form4"_s};
    QTest::newRow("plants said shows first") << ScreenId::Form3 << true << QStringList{u"show Form4"_s, u"hide Form3"_s};
}

void TestSceneForm::helpClickOrder()
{
    QFETCH(ScreenId, id);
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
    SceneForm *scene = open(ScreenId::Form2);
    m_game->say(u"老虎"_s);
    QCOMPARE(scene->Label1()->text(), u"老虎"_s);
    m_game->folder.write(u"pictext.ini"_s, gbk(u"[4.老虎]\r\n"_s)); // edited while open
    m_game->say(u"返回"_s);
    GameFixture::flush();
    QCOMPARE(m_game->screens().find(ScreenId::Form1)->isVisible(), true);
    m_game->say(u"动物"_s);
    scene = m_game->get<SceneForm>(ScreenId::Form2);
    QCOMPARE(scene->Label1()->text(), QString());
    QVERIFY(scene->Image7(0)->picture().isNull());
    m_game->say(u"老虎"_s);
    QCOMPARE(shownPictures(scene), folderPictures(4)); // the index was read again
}

void TestSceneForm::menuStillHearsItsWords()
{
    open(ScreenId::Form2);
    m_game->say(u"植物"_s); // a main-menu word only
    ScreenRegistry &registry = m_game->screens();
    QVERIFY(registry.isLoaded(ScreenId::Form3));
    QVERIFY(registry.isLoaded(ScreenId::Form2)); // the menu opens the other scene over it
    m_game->say(u"米拉多卡"_s);
    QVERIFY(registry.find(ScreenId::help)->isVisible());
}

void TestSceneForm::badData_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QList<int>>("foldersShown"); // per slot after 老虎 then 黑熊
    QTest::addColumn<QString>("reason");

    QTest::newRow("index missing") << u"remove pictext.ini"_s << QList<int>(9, -1) << u"pictext.ini"_s;
    QTest::newRow("word not in the index") << u"index without 黑熊"_s << QList<int>(9, 1) << u"黑熊"_s;
    QTest::newRow("no dot after the number") << u"index without dot"_s << QList<int>(9, 1) << u"黑熊"_s;
    QTest::newRow("missing picture: later slots keep theirs")
        << u"remove 999/4/4.gif"_s << QList<int>{4, 4, 4, 1, 1, 1, 1, 1, 1} << u"4.gif"_s;
    QTest::newRow("unreadable picture")
        << u"garble 999/4/7.gif"_s << QList<int>{4, 4, 4, 4, 4, 4, 1, 1, 1} << u"7.gif"_s;
    QTest::newRow("index not in GBK") << u"index in UTF-8"_s << QList<int>(9, -1) << u"老虎"_s;
    QTest::newRow("picture nobody may read: said so")
        << u"lock 999/4/2.gif"_s << QList<int>{4, 1, 1, 1, 1, 1, 1, 1, 1} << u"Permission denied"_s;
    QTest::newRow("GIF cut short: not shown half-drawn")
        << u"cut 999/4/6.gif"_s << QList<int>{4, 4, 4, 4, 4, 1, 1, 1, 1} << u"不完整"_s;
    QTest::newRow("a frame larger than its picture: not decoded")
        << u"huge frame 999/4/5.gif"_s << QList<int>{4, 4, 4, 4, 1, 1, 1, 1, 1} << u"40000×40000"_s;
    // Opening a named pipe to read would wait for a writer for good.
    QTest::newRow("index is a named pipe") << u"pipe pictext.ini"_s << QList<int>(9, -1) << u"命名管道"_s;
    QTest::newRow("picture is a named pipe")
        << u"pipe 999/4/3.gif"_s << QList<int>{4, 4, 1, 1, 1, 1, 1, 1, 1} << u"命名管道"_s;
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
    else if (damage == u"index in UTF-8"_s)
        m_game->folder.write(u"pictext.ini"_s, u"[1.老虎]\r\n[4.黑熊]\r\n"_s.toUtf8());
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

    SceneForm *scene = open(ScreenId::Form2);
    m_game->say(u"老虎"_s);
    {
        std::optional<UnreadableFile::AsOthers> asOthers;
        if (locked)
            asOthers.emplace();
        m_game->say(u"黑熊"_s);
        m_game->say(u"黑熊"_s);
    }
    QList<int> shown;
    for (const auto &tag : shownPictures(scene))
        shown << tag.first;
    QCOMPARE(shown, foldersShown);
    QCOMPARE(scene->Label1()->text(), u"黑熊"_s);
    // One box per visit tells the parent; the child is not interrupted again.
    QCOMPARE(m_game->boxes.messages.size(), 1);
    QVERIFY2(m_game->boxes.messages.first().text.contains(reason), qPrintable(m_game->boxes.messages.first().text));
    // The scene stays usable.
    click(scene, u"返回"_s);
    QVERIFY(m_game->screens().find(ScreenId::Form1)->isVisible());
}

QTEST_MAIN(TestSceneForm)
#include "tst_sceneform.moc"
