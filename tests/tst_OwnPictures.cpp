// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/GameFixture.h"

#include "app/OwnPictures.h"
#include "scenes/PictureIndex.h"
#include "scenes/SceneForm.h"

#include <QProcess>

// miraduoka --add-pictures 老虎 photo.jpg …, as a parent runs it: the photos land fitted in a
// folder of the parent's own, the parent's UTF-8 index leads 老虎 there, and the scene shows
// them.
class TestOwnPictures : public QObject
{
    Q_OBJECT

    static QString programDir() { return QStringLiteral(PROGRAM_DIR); }

    struct Run
    {
        int status;
        QString out;
    };
    Run addPictures(const QStringList &arguments)
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"XDG_DATA_HOME"_s, m_home->path());
        environment.insert(u"XDG_CONFIG_HOME"_s, m_home->path());
        process.setProcessEnvironment(environment);
        process.start(programDir() + u"/miraduoka"_s, QStringList{u"--add-pictures"_s} + arguments);
        if (!process.waitForFinished(60000))
            return {-1, QString()};
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError())};
    }

    // A photo of one colour, with a white band along its top so that the fitting can be seen.
    QString photo(const QString &name, QSize size, QColor colour, const char *format)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        for (int y = 0; y < size.height() / 10; ++y) {
            for (int x = 0; x < size.width(); ++x)
                image.setPixelColor(x, y, Qt::white);
        }
        const QString path = m_photos.filePath(name);
        if (!image.save(path, format, 90))
            qFatal("cannot make the photo %s", qPrintable(name));
        return path;
    }

    QString own() const { return m_home->filePath(u"miraduoka"_s); }

private Q_SLOTS:
    void init()
    {
        m_home = std::make_unique<QTemporaryDir>(); // each test starts without a parent's folder
    }

    void aJpegAPngAndALargePhotoThenTheGrid()
    {
        const QList<QColor> colours{QColor(200, 40, 40), QColor(40, 160, 40), QColor(40, 40, 200)};
        const QStringList photos{photo(u"tiger.jpg"_s, {640, 480}, colours[0], "JPEG"),
                                 photo(u"tiger.png"_s, {300, 400}, colours[1], "PNG"),
                                 photo(u"camera.jpg"_s, {3000, 2000}, colours[2], "JPEG")};
        const Run run = addPictures(QStringList{u"老虎"_s} + photos);
        QVERIFY2(run.status == 0, qPrintable(run.out));
        QVERIFY2(run.out.contains(u"加好了 3 张图片"_s), qPrintable(run.out));
        QVERIFY2(run.out.contains(u"孩子说“老虎”时会看到这 3 张图片"_s), qPrintable(run.out));

        // The parent's index is UTF-8 text that grep finds 老虎 in, started from the program's:
        // every other entry is still there, and 老虎 has one entry, which leads to the new folder.
        QFile index(own() + u"/pictext.ini"_s);
        QVERIFY(index.open(QIODevice::ReadOnly));
        const QByteArray bytes = index.readAll();
        const QString text = QString::fromUtf8(bytes);
        QVERIFY(text.toUtf8() == bytes);
        QCOMPARE(text.count(u"老虎"_s), 1);
        QVERIFY(text.contains(u"[2.狮子]"_s));
        const scenes::PictureIndex::Lookup tiger = scenes::PictureIndex::find(text, u"老虎"_s);
        QVERIFY(tiger.found);
        const QString folder = own() + u"/999/"_s + scenes::PictureIndex::folderName(tiger.folder);
        QVERIFY2(!QFileInfo::exists(programDir() + u"/999/"_s + scenes::PictureIndex::folderName(tiger.folder)),
                 "the parent's pictures share a folder number with the program's");

        // Fitted to the slot at four times its size, the shape kept; a small one as it was.
        const QStringList written = QDir(folder).entryList(QDir::Files, QDir::Name);
        QCOMPARE(written, (QStringList{u"1.jpg"_s, u"2.jpg"_s, u"3.jpg"_s}));
        QCOMPARE(QImage(folder + u"/1.jpg"_s).size(), QSize(436, 327));
        QCOMPARE(QImage(folder + u"/2.jpg"_s).size(), QSize(300, 400));
        QCOMPARE(QImage(folder + u"/3.jpg"_s).size(), QSize(436, 290));

        // The grid: 老虎 on the animals scene shows the parent's three, and none of the program's.
        RecordingMessages boxes;
        DesktopShell shell;
        RecordingSounds sounds;
        Game game(ProgramFolder(programDir(), own()), Settings{}, {boxes, shell, sounds});
        game.screens().setFullScreen(false);
        speech::TextEngine *engine = nullptr;
        game.speech().installRecognizer(u"TextEngine 中文 (Mandarin)"_s, [&engine] {
            auto e = std::make_unique<speech::TextEngine>();
            engine = e.get();
            return e;
        });
        game.start();
        game.screens().show(u"Form2"_s);
        game.speech().engine();
        QVERIFY(engine);
        engine->say(u"老虎"_s);
        auto *scene = qobject_cast<SceneForm *>(game.screens().find(u"Form2"_s));
        QVERIFY(scene);
        const auto ours = [&](const QPixmap &shown) {
            const QImage image = shown.toImage();
            const QColor centre = image.pixelColor(image.width() / 2, image.height() / 2);
            for (qsizetype c = 0; c < colours.size(); ++c) {
                if (std::abs(centre.red() - colours[c].red()) < 24 && std::abs(centre.green() - colours[c].green()) < 24
                    && std::abs(centre.blue() - colours[c].blue()) < 24)
                    return int(c);
            }
            return -1;
        };
        for (int slot = 0; slot < 3; ++slot)
            QTRY_COMPARE(ours(scene->Image7(slot)->picture()), slot);
        for (int slot = 3; slot < 9; ++slot) {
            const QPixmap shown = scene->Image7(slot)->picture();
            QVERIFY2(shown.isNull() || ours(shown) >= 0, "a slot shows a picture that is not the parent's");
        }
        // One note for the entry, naming the parent's folder.
        const QString notes = game.notes().notes().join(u'\n');
        QVERIFY2(notes.count(u"缺第"_s) == 1 && notes.contains(u"4–9"_s), qPrintable(notes));
    }

    // Run again, the entry is updated in place and the old pictures give way.
    void secondTimeReplaces()
    {
        QVERIFY(addPictures({u"老虎"_s, photo(u"a.png"_s, {50, 50}, Qt::red, "PNG"), photo(u"b.png"_s, {50, 50}, Qt::red, "PNG")}).status == 0);
        const Run again = addPictures({u"老虎"_s, photo(u"c.png"_s, {50, 50}, Qt::blue, "PNG")});
        QVERIFY2(again.status == 0, qPrintable(again.out));
        QFile index(own() + u"/pictext.ini"_s);
        QVERIFY(index.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(index.readAll());
        QCOMPARE(text.count(u"老虎"_s), 1);
        const QString folder = own() + u"/999/"_s + scenes::PictureIndex::folderName(scenes::PictureIndex::find(text, u"老虎"_s).folder);
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{u"1.jpg"_s});
    }

    void refusals_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("says");
        QTest::newRow("a word the game does not have") << QStringList{u"恐龙"_s, u"x.jpg"_s} << u"不是游戏里的词"_s;
        QTest::newRow("no pictures") << QStringList{u"老虎"_s} << u"没有给图片"_s;
        QTest::newRow("a file that is no picture") << QStringList{u"老虎"_s, QStringLiteral(PROGRAM_DIR "/pictext.ini")}
                                                   << u"游戏读不了这张图片"_s;
    }
    void refusals()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, says);
        const Run run = addPictures(arguments);
        QCOMPARE(run.status, 2);
        QVERIFY2(run.out.contains(says), qPrintable(run.out));
        QVERIFY(!QFileInfo::exists(own() + u"/pictext.ini"_s));
    }

    void withEntry_data()
    {
        QTest::addColumn<QString>("index");
        QTest::addColumn<QString>("result");
        QTest::newRow("its own entry, in place") << u"; a\r\n[1.老虎]\r\n[2.狮子]\r\n"_s << u"; a\r\n[70.老虎]\r\n[2.狮子]\r\n"_s;
        QTest::newRow("no entry: at the top") << u"[2.狮子]\n"_s << u"[70.老虎]\n[2.狮子]\n"_s;
        QTest::newRow("named earlier in a comment: before it, the old entry gone")
            << u"[2.狮子]\n; 老虎的图片\n[1.老虎]\n"_s << u"[2.狮子]\n[70.老虎]\n; 老虎的图片\n"_s;
    }
    void withEntry()
    {
        QFETCH(QString, index);
        QFETCH(QString, result);
        QCOMPARE(ownpictures::withEntry(index, u"老虎"_s, u"70"_s), result);
    }

private:
    std::unique_ptr<QTemporaryDir> m_home;
    QTemporaryDir m_photos;
};

QTEST_MAIN(TestOwnPictures)
#include "tst_OwnPictures.moc"
