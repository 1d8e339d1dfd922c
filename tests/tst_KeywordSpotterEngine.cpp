// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "speech/SpeechService.h"
#include "speech/audio/WavFileSource.h"
#include "speech/kws/KeywordSpotterEngine.h"
#include "speech/kws/ModelFiles.h"
#include "support/SpeechKit.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace speech;

// The real recogniser behind the speech service, fed synthetic Mandarin (espeak-ng) through
// the audio-source interface: what is heard must reach the right screen's context.
class TestKeywordSpotterEngine : public QObject
{
    Q_OBJECT

private:
    // A screen's context and what it was told.
    struct Screen
    {
        QPointer<SpeechContext> context;
        QStringList heard;
    };

    QTemporaryDir m_dir;
    std::unique_ptr<SpeechService> m_service;
    KeywordSpotterConfig m_config;
    QPointer<KeywordSpotterEngine> m_engine;
    QHash<QString, Screen> m_screens;
    QStringList m_notices;
    int m_unsure = 0; // speech that was no live word
    QObject *m_owner = nullptr;

    // Mandarin from tone-numbered pinyin, with the silence around it a child's turn has.
    QString say(const QString &pinyin)
    {
        const QString path = m_dir.filePath(QString(pinyin).replace(u' ', u'_') + u".wav"_s);
        if (QFile::exists(path))
            return path;
        QList<float> samples = testkit::silence(0.5);
        if (!pinyin.isEmpty()) {
            const QList<float> word = testkit::synthesize(pinyin);
            if (word.isEmpty())
                qFatal("espeak-ng failed");
            samples += word;
        }
        samples += testkit::silence(1.5);
        testkit::writeWav(path, samples);
        return path;
    }

    static QString fixture(const QString &name)
    {
        return QStringLiteral(TEST_DATA_DIR) + u"/speech/"_s + name;
    }

    Screen &open(const QString &name, const QString &commandSet)
    {
        Screen &s = m_screens[name];
        s.context = m_service->createContext(m_owner);
        connect(s.context, &SpeechContext::recognized, this, [&s](const QString &text) { s.heard << text; });
        const Result<> loaded = s.context->loadCommandSet(fixture(commandSet));
        if (!loaded)
            qFatal("%s", qPrintable(loaded.problem()));
        return s;
    }

    void activate(const QString &name, bool on = true)
    {
        m_screens[name].context->setActive(on);
    }

    // Plays a clip through the engine and waits until every result from it is out.
    void hear(const QString &wav)
    {
        QVERIFY(m_engine);
        bool done = false;
        const auto connection = connect(m_engine, &KeywordSpotterEngine::sourceDone, this, [&] { done = true; });
        m_engine->setSource(std::make_unique<WavFileSource>(wav));
        QTRY_VERIFY_WITH_TIMEOUT(done, 60000);
        disconnect(connection);
    }

    QStringList everythingHeard() const
    {
        QStringList all;
        for (const Screen &s : m_screens)
            all += s.heard;
        return all;
    }

    int unsureHearings() const { return m_unsure; }

private Q_SLOTS:
    void initTestCase()
    {
        REQUIRE_SPEECH_PART(testkit::hasProgram(u"espeak-ng"_s),
                            "espeak-ng is not installed: there is no Mandarin speech to test with");
        m_config = KeywordSpotterConfig::inFolder(QStringLiteral(PROGRAM_DIR));
        REQUIRE_SPEECH_PART(m_config.complete(),
                            "the keyword model or the sherpa-onnx library is missing from the program folder");
        QVERIFY(m_dir.isValid());
    }

    void init()
    {
        m_service = std::make_unique<SpeechService>();
        SpeechService &service = *m_service;
        service.installRecognizer(u"sherpa-onnx 中文"_s, [this] {
            // No source yet: each test plays its clip once every screen is set up.
            auto engine = std::make_unique<KeywordSpotterEngine>(m_config, nullptr);
            m_engine = engine.get();
            return engine;
        });
        connect(&service, &SpeechService::notice, this, [this](const QString &m) { m_notices << m; });
        connect(&service, &SpeechService::heardNothingKnown, this, [this] { ++m_unsure; });
        m_owner = new QObject(this);
    }

    void cleanup()
    {
        delete m_owner;
        m_screens.clear();
        m_notices.clear();
        m_unsure = 0;
        m_service.reset();
    }

    // A main menu and a scene, opened in that order, share 帮助 and 退出.
    void heardWordGoesToTheNewestContextHoldingIt_data()
    {
        QTest::addColumn<QString>("said");            // tone-numbered pinyin; empty for silence
        QTest::addColumn<QStringList>("activations"); // screens switched on in order; "-x" switches x off
        QTest::addColumn<QString>("receiver");        // the screen that hears it, empty for none
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("unsure");             // speech that was no live word

        const QStringList both{u"menu"_s, u"scene"_s};
        QTest::newRow("a scene's word") << u"lao3 hu3"_s << both << u"scene"_s << u"老虎"_s << false;
        QTest::newRow("a menu word behind the scene") << u"zhi2 wu4"_s << both << u"menu"_s << u"植物"_s << false;
        QTest::newRow("shared word, scene in front") << u"bang1 zhu4"_s << both << u"scene"_s << u"帮助"_s << false;
        QTest::newRow("shared word, menu in front") << u"bang1 zhu4"_s << QStringList{u"scene"_s, u"menu"_s}
                                                    << u"menu"_s << u"帮助"_s << false;
        QTest::newRow("switched-off rules are not heard")
            << u"lao3 hu3"_s << QStringList{u"menu"_s, u"scene"_s, u"-scene"_s} << QString() << QString() << true;
        QTest::newRow("silence") << QString() << both << QString() << QString() << false;
        QTest::newRow("a word that is no command") << u"ni3 hao3 ma5"_s << both << QString() << QString() << true;
    }
    void heardWordGoesToTheNewestContextHoldingIt()
    {
        QFETCH(QString, said);
        QFETCH(QStringList, activations);
        QFETCH(QString, receiver);
        QFETCH(QString, text);
        QFETCH(bool, unsure);

        open(u"menu"_s, u"menu.xml"_s);
        open(u"scene"_s, u"scene.xml"_s);
        for (const QString &a : activations)
            activate(a.startsWith(u'-') ? a.mid(1) : a, !a.startsWith(u'-'));
        hear(say(said));

        if (receiver.isEmpty()) {
            QCOMPARE(everythingHeard(), QStringList());
        } else {
            QCOMPARE(m_screens[receiver].heard, QStringList{text});
            QCOMPARE(everythingHeard(), QStringList{text});
        }
        QCOMPARE(unsureHearings() > 0, unsure);
        QVERIFY2(m_notices.isEmpty(), qPrintable(m_notices.join(u'\n')));
    }

    // A closed screen's words go with it; the model is not loaded again for the change.
    void closedScreenIsNoLongerHeard()
    {
        open(u"menu"_s, u"menu.xml"_s);
        open(u"scene"_s, u"scene.xml"_s);
        activate(u"menu"_s);
        activate(u"scene"_s);
        hear(say(u"lao3 hu3"_s));
        QCOMPARE(m_screens[u"scene"_s].heard, QStringList{u"老虎"_s});

        delete m_screens[u"scene"_s].context;
        m_screens.remove(u"scene"_s);
        hear(say(u"lao3 hu3"_s));
        QCOMPARE(everythingHeard(), QStringList());
        hear(say(u"zhi2 wu4"_s));
        QCOMPARE(m_screens[u"menu"_s].heard, QStringList{u"植物"_s});
    }

    // A word that cannot be said is reported once, however often the rules change, and the
    // other words are heard as usual.
    void unsayableWordIsReportedOnce()
    {
        open(u"words"_s, u"unsayable.xml"_s);
        activate(u"words"_s);
        activate(u"words"_s, false);
        activate(u"words"_s);
        hear(say(u"lao3 hu3"_s));
        QCOMPARE(m_screens[u"words"_s].heard, QStringList{u"老虎"_s});
        QCOMPARE(m_notices.size(), 1);
        QVERIFY(m_notices.front().contains(u"🐯猫"_s));
    }

    // A model whose token table was cut short can say almost none of the words: the parent
    // gets one note naming them all, not one per word.
    void manyUnsayableWordsMakeOneNote()
    {
        QTemporaryDir cut;
        QDir(cut.path()).mkpath(u"models/kws-zh"_s);
        for (const QString &name : QDir(m_config.modelDir).entryList({u"*.onnx"_s}, QDir::Files))
            QVERIFY(QFile::link(m_config.modelDir + u'/' + name, cut.filePath(u"models/kws-zh/"_s + name)));
        QFile tokens(m_config.modelDir + u"/tokens.txt"_s);
        QVERIFY(tokens.open(QIODevice::ReadOnly));
        QByteArray first20;
        for (int i = 0; i < 20; ++i)
            first20 += tokens.readLine();
        QFile shortTokens(cut.filePath(u"models/kws-zh/tokens.txt"_s));
        QVERIFY(shortTokens.open(QIODevice::WriteOnly) && shortTokens.write(first20) == first20.size());
        shortTokens.close();
        m_config.modelDir = cut.filePath(u"models/kws-zh"_s);

        open(u"scene"_s, u"scene.xml"_s);
        activate(u"scene"_s);
        QTRY_VERIFY_WITH_TIMEOUT(!m_notices.isEmpty(), 60000);
        QTest::qWait(500);
        m_config = KeywordSpotterConfig::inFolder(QStringLiteral(PROGRAM_DIR));
        QCOMPARE(m_notices.size(), 1);
        for (const QString &word : {u"老虎"_s, u"帮助"_s, u"退出"_s})
            QVERIFY2(m_notices.front().contains(word), qPrintable(m_notices.front()));
    }

    // The engine may go at any moment: while its model is still loading, or while a file
    // is being heard; and a second source simply replaces the first.
    void engineLifetime_data()
    {
        QTest::addColumn<QString>("when");
        QTest::newRow("destroyed while loading") << u"loading"_s;
        QTest::newRow("destroyed while hearing") << u"hearing"_s;
        QTest::newRow("a second source replaces the first") << u"second source"_s;
    }
    void engineLifetime()
    {
        QFETCH(QString, when);
        open(u"scene"_s, u"scene.xml"_s);
        activate(u"scene"_s);
        QVERIFY(m_engine);
        if (when == u"loading"_s) {
            delete m_service.release(); // takes the engine with it, model load or not
            QVERIFY(!m_engine);
            return;
        }
        auto first = std::make_unique<WavFileSource>(say(u"zhi2 wu4"_s));
        first->setPaced(true);
        m_engine->setSource(std::move(first));
        if (when == u"hearing"_s) {
            QTest::qWait(100);
            delete m_service.release();
            QVERIFY(!m_engine);
            return;
        }
        hear(say(u"lao3 hu3"_s));
        QCOMPARE(m_screens[u"scene"_s].heard, QStringList{u"老虎"_s});
    }

    // A damaged model costs the speech, not the game: one remark, and files still finish.
    void damagedModelIsReportedNotFatal()
    {
        QTemporaryDir broken;
        QDir(broken.path()).mkpath(u"models/kws-zh"_s);
        for (const QString &name : {u"encoder-x.int8.onnx"_s, u"decoder-x.onnx"_s, u"joiner-x.int8.onnx"_s}) {
            QFile f(broken.filePath(u"models/kws-zh/"_s + name));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("not a model");
        }
        QVERIFY(QFile::copy(m_config.modelDir + u"/tokens.txt"_s, broken.filePath(u"models/kws-zh/tokens.txt"_s)));
        m_config.modelDir = broken.filePath(u"models/kws-zh"_s);

        open(u"scene"_s, u"scene.xml"_s);
        activate(u"scene"_s);
        hear(say(u"lao3 hu3"_s));
        m_config = KeywordSpotterConfig::inFolder(QStringLiteral(PROGRAM_DIR));
        QCOMPARE(everythingHeard(), QStringList());
        QCOMPARE(m_notices.size(), 1);
    }

    // The voice-activity model is checked and tried before the library sees it: the library
    // ends the process on a valid ONNX file of another kind. A bad one is a note, and the
    // spotter alone hears.
    void swappedVoiceActivityModelLeavesTheSpotterHearing_data()
    {
        QTest::addColumn<QByteArray>("contents"); // empty: another model's file
        QTest::newRow("another ONNX model under its name") << QByteArray();
        QTest::newRow("not a model") << QByteArray("not a model");
    }
    void swappedVoiceActivityModelLeavesTheSpotterHearing()
    {
        QFETCH(QByteArray, contents);
        QTemporaryDir swapped;
        const QString path = swapped.filePath(u"silero_vad.onnx"_s);
        if (contents.isEmpty()) {
            QVERIFY(QFile::copy(SpotterFiles::joiner(m_config.modelDir), path));
        } else {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(contents);
        }
        m_config.vadModel = path;
        open(u"scene"_s, u"scene.xml"_s);
        activate(u"scene"_s);
        hear(say(u"lao3 hu3"_s));
        m_config = KeywordSpotterConfig::inFolder(QStringLiteral(PROGRAM_DIR));
        QCOMPARE(everythingHeard(), QStringList{u"老虎"_s});
        QCOMPARE(m_notices.size(), 1);
        QVERIFY2(m_notices.front().contains(u"第二种听法"_s) && m_notices.front().contains(path), qPrintable(m_notices.front()));
    }
};

QTEST_GUILESS_MAIN(TestKeywordSpotterEngine)
#include "tst_KeywordSpotterEngine.moc"
