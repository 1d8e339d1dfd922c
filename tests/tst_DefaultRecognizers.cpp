// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "speech/SpeechError.h"
#include "speech/SpeechService.h"
#include "speech/kws/DefaultRecognizers.h"
#include "speech/kws/KeywordSpotterEngine.h"
#include "speech/kws/SherpaOnnxApi.h"
#include "support/SpeechKit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace speech;

// The game's recogniser is installed exactly when its library (of the pinned version) and
// its model are beside it; otherwise the parent is told why.
class TestDefaultRecognizers : public QObject
{
    Q_OBJECT

private:
    enum class Damage { Halve, ChangeLastByte };
    // A damaged copy of a file, in place of what is at the destination.
    static bool writeDamaged(const QString &from, const QString &to, Damage damage)
    {
        QFile source(from);
        if (!source.open(QIODevice::ReadOnly))
            return false;
        QByteArray bytes = source.readAll();
        if (damage == Damage::Halve)
            bytes.truncate(bytes.size() / 2);
        else
            bytes.back() = char(bytes.back() ^ 0x01);
        QFile::remove(to);
        QFile copy(to);
        return copy.open(QIODevice::WriteOnly) && copy.write(bytes) == bytes.size();
    }

private Q_SLOTS:
    void initTestCase()
    {
        REQUIRE_SPEECH_PART(KeywordSpotterConfig::inFolder(QStringLiteral(PROGRAM_DIR)).complete(),
                            "the keyword model or the sherpa-onnx library is missing from the program folder");
    }

    void installsOnlyWithLibraryAndModel_data()
    {
        QTest::addColumn<QStringList>("present"); // parts put in the program folder
        QTest::addColumn<QString>("reason");      // part of the note when nothing is installed
        const QStringList all{u"library"_s, u"encoder"_s, u"decoder"_s, u"joiner"_s, u"tokens"_s};
        QTest::newRow("everything") << all << QString();
        QTest::newRow("no model at all") << QStringList{u"library"_s} << u"models/kws-zh"_s;
        QTest::newRow("no library") << QStringList(all.mid(1)) << u"lib/"_s;
        QTest::newRow("a library that does not load") << (QStringList(all.mid(1)) << u"broken library"_s)
                                                      << u"语音识别库不能用"_s;
        // Not the copy the build put there: refused before it is loaded, whatever it says it is.
        QTest::newRow("another version of the library") << (QStringList(all.mid(1)) << u"other version"_s)
                                                        << u"libsherpa-onnx-c-api.so"_s;
        // Loading a library cut short crashed the game (SIGBUS) before any window.
        QTest::newRow("onnxruntime cut short") << (QStringList(all) << u"halve libonnxruntime.so"_s)
                                               << u"libonnxruntime.so"_s;
        QTest::newRow("the C API cut short") << (QStringList(all) << u"halve libsherpa-onnx-c-api.so"_s)
                                             << u"libsherpa-onnx-c-api.so"_s;
        QTest::newRow("no tokens") << QStringList(all.mid(0, 4)) << u"models/kws-zh"_s;
        QTest::newRow("no joiner") << QStringList{u"library"_s, u"encoder"_s, u"decoder"_s, u"tokens"_s}
                                   << u"models/kws-zh"_s;
    }
    void installsOnlyWithLibraryAndModel()
    {
        QFETCH(QStringList, present);
        QFETCH(QString, reason);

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
        if (present.contains(u"other version"_s))
            link(QStringLiteral(OTHER_SHERPA_ONNX), u"lib/libsherpa-onnx-c-api.so"_s);
        for (const QString &part : present) {
            if (part.startsWith(u"halve "_s))
                QVERIFY(writeDamaged(libs.filePath(part.mid(6)), dir.filePath(u"lib/"_s + part.mid(6)), Damage::Halve));
        }
        for (const QString &kind : {u"encoder"_s, u"decoder"_s, u"joiner"_s}) {
            if (!present.contains(kind))
                continue;
            for (const QString &onnx : model.entryList({kind + u"*.onnx"_s}, QDir::Files))
                link(model.filePath(onnx), u"models/kws-zh/"_s + onnx);
        }
        if (present.contains(u"tokens"_s))
            link(model.filePath(u"tokens.txt"_s), u"models/kws-zh/tokens.txt"_s);

        SpeechService service;
        const Result<> installed = installDefaultRecognizers(service, folder.path());
        if (!installed) {
            QVERIFY2(!reason.isEmpty(), qPrintable(installed.problem()));
            QVERIFY2(installed.problem().contains(reason), qPrintable(installed.problem()));
            QCOMPARE(service.recognizerDescriptions(), QStringList());
            return;
        }
        QVERIFY2(reason.isEmpty(), "installed without every part");
        QCOMPARE(service.recognizerDescriptions().size(), 1);
        const QString description = service.recognizerDescriptions().front();
        QVERIFY(description.contains(u"中文"_s));
        QVERIFY(description.contains(u"Mandarin"_s));
        QVERIFY(qobject_cast<KeywordSpotterEngine *>(service.engine()));
    }

    // The libraries are checked against the copies the build made before they are loaded
    // (a copy cut short crashes the loader); damage that keeps the size is found by the sum,
    // which is worked out where the model loads, off the screens' thread.
    void damagedLibraryIsNeverLoaded_data()
    {
        QTest::addColumn<QString>("library");
        QTest::addColumn<bool>("cutShort"); // or one byte changed, which keeps its size
        for (const QString &library : {u"libonnxruntime.so"_s, u"libsherpa-onnx-c-api.so"_s}) {
            QTest::addRow("%s cut short", qPrintable(library)) << library << true;
            QTest::addRow("%s with one byte changed", qPrintable(library)) << library << false;
        }
    }
    void damagedLibraryIsNeverLoaded()
    {
        QFETCH(QString, library);
        QFETCH(bool, cutShort);
        const QDir libs = QFileInfo(KeywordSpotterConfig::inFolder(QStringLiteral(PROGRAM_DIR)).library).dir();
        QTemporaryDir folder;
        for (const QString &so : libs.entryList({u"*.so"_s}, QDir::Files))
            QVERIFY(QFile::link(libs.filePath(so), folder.filePath(so)));
        QVERIFY(writeDamaged(libs.filePath(library), folder.filePath(library),
                             cutShort ? Damage::Halve : Damage::ChangeLastByte));
        try {
            SherpaOnnxApi::load(folder.filePath(u"libsherpa-onnx-c-api.so"_s));
            QFAIL("a damaged library was loaded");
        } catch (const SpeechError &e) {
            QVERIFY2(e.message().contains(library), qPrintable(e.message()));
        }
    }
};

QTEST_GUILESS_MAIN(TestDefaultRecognizers)
#include "tst_DefaultRecognizers.moc"
