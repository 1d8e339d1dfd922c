#include "app/ProgramFolder.h"
#include "scenes/PictureIndex.h"
#include "scenes/Vocabulary.h"
#include "speech/CommandGrammar.h"
#include "speech/ScreenSpeech.h"

#include <QImageReader>
#include <QTest>

using namespace Qt::StringLiterals;

// The installation data the build puts beside the game: every word of every command set is
// one its screen knows, and every item word leads to nine readable pictures.
class TestDefaultData : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void commandSetsGiveEachScreenItsWords_data();
    void commandSetsGiveEachScreenItsWords();
    void everyItemHasNinePictures_data();
    void everyItemHasNinePictures();

private:
    QString m_picText;
};

void TestDefaultData::initTestCase()
{
    setProgramFolder(QStringLiteral(PROGRAM_DIR));
    QString error;
    m_picText = scenes::PictureIndex::read(programFile(u"pictext.ini"_s), &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

void TestDefaultData::commandSetsGiveEachScreenItsWords_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QStringList>("words");
    QTest::newRow("main menu") << 0
                               << QStringList{u"动物"_s, u"植物"_s, u"人造物品"_s, u"帮助"_s, u"米拉多卡"_s, u"退出"_s};
    for (const scenes::SceneVocabulary *scene : scenes::allScenes()) {
        QStringList words{scenes::ExitWord.toString(), scenes::ReturnWord.toString(), scenes::HelpWord.toString()};
        for (const scenes::ItemRow &row : scene->items)
            words << row.spoken;
        QTest::addRow("scene %d", scene->commandSetPosition) << scene->commandSetPosition << words;
    }
}

void TestDefaultData::commandSetsGiveEachScreenItsWords()
{
    QFETCH(int, position);
    QFETCH(QStringList, words);
    speech::ScreenSpeech lists;
    lists.fillCommandSetList(programFolder(), position);
    QCOMPARE(lists.List2.size(), 4);
    const auto grammar = speech::CommandGrammar::load(programFile(lists.List2.at(position) + u".xml"_s));
    QStringList heard;
    for (const auto &rule : grammar.rules())
        for (const auto &p : rule.phrases)
            heard << p.text;
    heard.sort();
    words.sort();
    QCOMPARE(heard, words);
}

void TestDefaultData::everyItemHasNinePictures_data()
{
    QTest::addColumn<QString>("word");
    for (const scenes::SceneVocabulary *scene : scenes::allScenes()) {
        for (const scenes::ItemRow &row : scene->items)
            QTest::newRow(qPrintable(row.lookedUp)) << row.lookedUp;
    }
}

void TestDefaultData::everyItemHasNinePictures()
{
    QFETCH(QString, word);
    const auto entry = scenes::PictureIndex::find(m_picText, word);
    QVERIFY2(entry.found, qPrintable(entry.reason));
    for (int k = 1; k <= 9; ++k) {
        const QString path = programFile(u"999/%1/%2.gif"_s.arg(scenes::PictureIndex::folderName(entry.folder)).arg(k));
        QImageReader reader(path);
        QCOMPARE(reader.format(), QByteArray("gif"));
        const QImage picture = reader.read();
        QVERIFY2(!picture.isNull(), qPrintable(path + u": "_s + reader.errorString()));
        QCOMPARE(picture.size(), QSize(109, 120));
    }
}

QTEST_GUILESS_MAIN(TestDefaultData)
#include "tst_defaultdata.moc"
