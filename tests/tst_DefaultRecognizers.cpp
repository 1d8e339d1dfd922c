#include "app/ProgramFolder.h"
#include "speech/SpeechService.h"
#include "speech/kws/DefaultRecognizers.h"
#include "speech/kws/KeywordSpotterEngine.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace speech;

// The game's recogniser is installed exactly when its library and model are beside it.
class TestDefaultRecognizers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        if (!KeywordSpotterConfig::inFolder(QStringLiteral(PROGRAM_DIR)).complete())
            QSKIP("no keyword model or sherpa-onnx library in the program folder (see MIRADUOKA_MODEL_DIR)");
    }

    void cleanup()
    {
        setProgramFolder(QString());
        SpeechService::instance().reset();
    }

    void installsOnlyWithLibraryAndModel_data()
    {
        QTest::addColumn<QStringList>("present"); // parts put in the program folder
        QTest::addColumn<bool>("installed");
        const QStringList all{u"library"_s, u"encoder"_s, u"decoder"_s, u"joiner"_s, u"tokens"_s};
        QTest::newRow("everything") << all << true;
        QTest::newRow("no model at all") << QStringList{u"library"_s} << false;
        QTest::newRow("no library") << QStringList(all.mid(1)) << false;
        QTest::newRow("a library that does not load") << (QStringList(all.mid(1)) << u"broken library"_s) << false;
        QTest::newRow("no tokens") << QStringList(all.mid(0, 4)) << false;
        QTest::newRow("no joiner") << QStringList{u"library"_s, u"encoder"_s, u"decoder"_s, u"tokens"_s} << false;
    }
    void installsOnlyWithLibraryAndModel()
    {
        QFETCH(QStringList, present);
        QFETCH(bool, installed);

        const KeywordSpotterConfig real = KeywordSpotterConfig::inFolder(QStringLiteral(PROGRAM_DIR));
        QTemporaryDir folder;
        QDir dir(folder.path());
        QVERIFY(dir.mkpath(u"lib"_s) && dir.mkpath(u"models/kws-zh"_s));
        const QDir libs = QFileInfo(real.library).dir();
        const QDir model(real.modelDir);
        auto link = [&](const QString &from, const QString &to) { QVERIFY(QFile::link(from, dir.filePath(to))); };
        if (present.contains(u"library"_s)) {
            for (const QString &so : libs.entryList({u"*.so"_s}, QDir::Files))
                link(libs.filePath(so), u"lib/"_s + so);
        }
        if (present.contains(u"broken library"_s)) {
            QFile f(dir.filePath(u"lib/libsherpa-onnx-c-api.so"_s));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("not a library");
        }
        for (const QString &kind : {u"encoder"_s, u"decoder"_s, u"joiner"_s}) {
            if (!present.contains(kind))
                continue;
            for (const QString &onnx : model.entryList({kind + u"*.onnx"_s}, QDir::Files))
                link(model.filePath(onnx), u"models/kws-zh/"_s + onnx);
        }
        if (present.contains(u"tokens"_s))
            link(model.filePath(u"tokens.txt"_s), u"models/kws-zh/tokens.txt"_s);

        setProgramFolder(folder.path());
        SpeechService &service = SpeechService::instance();
        QCOMPARE(installDefaultRecognizers(service), installed);
        if (!installed) {
            QCOMPARE(service.recognizerDescriptions(), QStringList());
            return;
        }
        QCOMPARE(service.recognizerDescriptions().size(), 1);
        const QString description = service.recognizerDescriptions().front();
        QVERIFY(description.contains(u"中文"_s));
        QVERIFY(description.contains(u"Mandarin"_s));
        RecoContext *context = service.createContext(this);
        QCOMPARE(context->GetRecognizers().front().GetDescription(), description);
        delete context;
        QVERIFY(qobject_cast<KeywordSpotterEngine *>(service.engine()));
    }
};

QTEST_GUILESS_MAIN(TestDefaultRecognizers)
#include "tst_DefaultRecognizers.moc"
