// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/GameFixture.h"

#include "scenes/PictureIndex.h"
#include "scenes/SceneForm.h"
#include "scenes/Scenes.h"
#include "ui/ImageControl.h"

#include <QImageReader>
#include <QLabel>

// The installation data the build puts beside the game, played through the real screens:
// every screen hears exactly its words, and every item word shows nine pictures.
class TestDefaultData : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void menuHearsItsWords_data();
    void menuHearsItsWords();
    void sceneShowsEveryItem_data();
    void sceneShowsEveryItem();
    void picturesAreGifsOfTheDesignSize_data();
    void picturesAreGifsOfTheDesignSize();

private:
    QStringList liveWords();
    RecordingMessages m_boxes;
    DesktopShell m_shell;
    RecordingSounds m_sounds;
    std::unique_ptr<Game> m_game;
    speech::TextEngine *m_engine = nullptr;
};

void TestDefaultData::init()
{
    m_game = std::make_unique<Game>(ProgramFolder(QStringLiteral(PROGRAM_DIR)), Settings(),
                                    Game::Outlets{m_boxes, m_shell, m_sounds});
    m_game->screens().setFullScreen(false);
    m_game->speech().installRecognizer(u"TextEngine 中文"_s, [this] {
        auto e = std::make_unique<speech::TextEngine>();
        m_engine = e.get();
        return e;
    });
    m_game->start();
    QVERIFY(m_engine);
}

void TestDefaultData::cleanup()
{
    m_game.reset();
    GameFixture::flush();
    QCOMPARE(m_boxes.texts(), QStringList());
}

QStringList TestDefaultData::liveWords()
{
    QStringList words;
    for (const speech::PhraseEntry &p : m_engine->phrases())
        words << p.text;
    words.sort();
    return words;
}

void TestDefaultData::menuHearsItsWords_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("opens");
    QTest::newRow("动物") << u"动物"_s << u"Form2"_s;
    QTest::newRow("植物") << u"植物"_s << u"Form3"_s;
    QTest::newRow("人造物品") << u"人造物品"_s << u"form4"_s;
    QTest::newRow("帮助") << u"帮助"_s << u"help"_s;
    QTest::newRow("米拉多卡") << u"米拉多卡"_s << u"help"_s;
}

void TestDefaultData::menuHearsItsWords()
{
    QFETCH(QString, word);
    QFETCH(QString, opens);
    QStringList menuWords{u"动物"_s, u"植物"_s, u"人造物品"_s, u"帮助"_s, u"米拉多卡"_s, u"退出"_s};
    menuWords.sort();
    QCOMPARE(liveWords(), menuWords);
    m_engine->say(word);
    QVERIFY(m_game->screens().find(opens)->isVisible());
}

void TestDefaultData::sceneShowsEveryItem_data()
{
    QTest::addColumn<QString>("category");
    QTest::addColumn<int>("scene");
    const QStringList categories{u"动物"_s, u"植物"_s, u"人造物品"_s};
    for (int i = 0; i < 3; ++i)
        QTest::newRow(qPrintable(categories[i])) << categories[i] << i;
}

void TestDefaultData::sceneShowsEveryItem()
{
    QFETCH(QString, category);
    QFETCH(int, scene);
    const scenes::Scene &vocabulary = scenes::all().at(scene);
    QStringList before = liveWords();
    m_engine->say(category);
    auto *form = qobject_cast<SceneForm *>(m_game->screens().find(vocabulary.design.name));
    QVERIFY(form && form->isVisible());

    // The scene's set adds exactly its commands and items to what the menu's set holds.
    QStringList words = before;
    words << u"退出"_s << u"返回"_s << u"帮助"_s;
    for (const scenes::ItemRow &row : vocabulary.items)
        words << row.spoken;
    words.removeDuplicates();
    words.sort();
    QCOMPARE(liveWords(), words);

    for (const scenes::ItemRow &row : vocabulary.items) {
        m_engine->say(row.spoken);
        QCOMPARE(form->Label1()->text(), row.spoken);
        QTRY_VERIFY(!form->loadingPictures()); // the pictures come off the screen's thread
        for (int i = 0; i < 9; ++i)
            QVERIFY2(!form->Image7(i)->picture().isNull(), qPrintable(row.spoken));
    }
}

void TestDefaultData::picturesAreGifsOfTheDesignSize_data()
{
    QTest::addColumn<QString>("word");
    for (const scenes::Scene &scene : scenes::all()) {
        for (const scenes::ItemRow &row : scene.items)
            QTest::newRow(qPrintable(row.lookedUp)) << row.lookedUp;
    }
}

void TestDefaultData::picturesAreGifsOfTheDesignSize()
{
    QFETCH(QString, word);
    const ProgramFolder folder(QStringLiteral(PROGRAM_DIR));
    const auto index = scenes::PictureIndex::read(folder.file(u"pictext.ini"_s));
    QVERIFY2(index.problem.isEmpty(), qPrintable(index.problem));
    const auto entry = scenes::PictureIndex::find(index.text, word);
    QVERIFY2(entry.found, qPrintable(entry.problem));
    for (int k = 1; k <= 9; ++k) {
        const QString path = folder.file(u"999/%1/%2.gif"_s.arg(scenes::PictureIndex::folderName(entry.folder)).arg(k));
        QImageReader reader(path);
        QCOMPARE(reader.format(), QByteArray("gif"));
        const QImage picture = reader.read();
        QVERIFY2(!picture.isNull(), qPrintable(path + u": "_s + reader.errorString()));
        QCOMPARE(picture.size(), QSize(109, 120));
    }
}

QTEST_MAIN(TestDefaultData)
#include "tst_defaultdata.moc"
