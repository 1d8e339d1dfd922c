// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "speech/SpeechService.h"
#include "speech/TextEngine.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

using namespace speech;

// Contexts on the shared recogniser, each with a command set of its own, heard through an
// engine that takes typed text.
class TestSpeechService : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void routing_data();
    void routing();
    void inactiveRulesAreNotHeard();
    void destroyedContextStopsItsWords();
    void engineHearsTheUnionOfActiveRules();
    void speechThatIsNoWordIsReportedOnce();
    void recognitionsAreHandledOneAtATime();
    void loadingReplacesTheCommandSet();
    void contextOutlivingTheServiceIsHarmless();

private:
    QString commandSet(const QStringList &words);
    SpeechContext *listen(const QStringList &words, QObject *owner, QStringList *heard);
    void say(const QString &text) { m_engine->say(text); }

    std::unique_ptr<SpeechService> m_service;
    TextEngine *m_engine = nullptr;
    QTemporaryDir m_dir;
    int m_sets = 0;
};

void TestSpeechService::init()
{
    m_service = std::make_unique<SpeechService>();
    m_service->installRecognizer(u"TextEngine 中文"_s, [this] {
        auto e = std::make_unique<TextEngine>();
        m_engine = e.get();
        return e;
    });
    m_service->engine();
}

void TestSpeechService::cleanup()
{
    m_service.reset();
    m_engine = nullptr;
}

QString TestSpeechService::commandSet(const QStringList &words)
{
    QString xml = u"<GRAMMAR LANGID=\"804\"><RULE NAME=\"commands\" TOPLEVEL=\"ACTIVE\"><L>"_s;
    for (const QString &w : words)
        xml += u"<P>"_s + w + u"</P>"_s;
    xml += u"</L></RULE></GRAMMAR>"_s;
    const QString path = m_dir.filePath(u"set%1.xml"_s.arg(++m_sets));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(xml.toUtf8()) < 0)
        qFatal("cannot write a command set");
    return path;
}

SpeechContext *TestSpeechService::listen(const QStringList &words, QObject *owner, QStringList *heard)
{
    SpeechContext *context = m_service->createContext(owner);
    if (!context->loadCommandSet(commandSet(words)))
        qFatal("cannot load a command set");
    context->setActive(true);
    connect(context, &SpeechContext::recognized, context, [heard](const QString &text) { heard->append(text); });
    return context;
}

void TestSpeechService::routing_data()
{
    QTest::addColumn<QString>("said");
    QTest::addColumn<QStringList>("menuHears");
    QTest::addColumn<QStringList>("sceneHears");

    QTest::newRow("menu word goes to the menu") << u"动物"_s << QStringList{u"动物"_s} << QStringList{};
    QTest::newRow("scene word goes to the scene") << u"老虎"_s << QStringList{} << QStringList{u"老虎"_s};
    QTest::newRow("shared word goes to the newest") << u"帮助"_s << QStringList{} << QStringList{u"帮助"_s};
    QTest::newRow("unknown word goes nowhere") << u"苹果"_s << QStringList{} << QStringList{};
}

void TestSpeechService::routing()
{
    QFETCH(QString, said);
    QFETCH(QStringList, menuHears);
    QFETCH(QStringList, sceneHears);
    QObject menu, scene;
    QStringList menuHeard, sceneHeard;
    listen({u"动物"_s, u"帮助"_s}, &menu, &menuHeard);
    listen({u"老虎"_s, u"帮助"_s}, &scene, &sceneHeard);
    say(said);
    QCOMPARE(menuHeard, menuHears);
    QCOMPARE(sceneHeard, sceneHears);
}

void TestSpeechService::inactiveRulesAreNotHeard()
{
    QObject menu, scene;
    QStringList menuHeard, sceneHeard;
    listen({u"动物"_s, u"帮助"_s}, &menu, &menuHeard);
    SpeechContext *context = listen({u"老虎"_s, u"帮助"_s}, &scene, &sceneHeard);
    context->setActive(false);
    say(u"老虎"_s);
    say(u"帮助"_s);
    QCOMPARE(sceneHeard, QStringList{});
    QCOMPARE(menuHeard, QStringList{u"帮助"_s});
}

void TestSpeechService::destroyedContextStopsItsWords()
{
    QObject menu;
    QStringList menuHeard, sceneHeard;
    listen({u"动物"_s}, &menu, &menuHeard);
    {
        QObject scene;
        listen({u"老虎"_s}, &scene, &sceneHeard);
        QCOMPARE(m_engine->phrases().size(), 2);
    }
    QCOMPARE(m_engine->phrases(), (QList<PhraseEntry>{{u"动物"_s, QString()}}));
}

void TestSpeechService::engineHearsTheUnionOfActiveRules()
{
    QObject a, b;
    QStringList heard;
    listen({u"动物"_s, u"帮助"_s}, &a, &heard);
    listen({u"帮助"_s, u"老虎"_s}, &b, &heard);
    QStringList live;
    for (const PhraseEntry &p : m_engine->phrases())
        live << p.text;
    QCOMPARE(live, (QStringList{u"动物"_s, u"帮助"_s, u"老虎"_s}));
}

void TestSpeechService::speechThatIsNoWordIsReportedOnce()
{
    // Speech that is no live word belongs to no screen: the service says so once, for the
    // listening sign, and no context hears anything.
    QObject menu, scene;
    QStringList heard;
    listen({u"动物"_s}, &menu, &heard);
    listen({u"老虎"_s}, &scene, &heard);
    int unsure = 0;
    connect(m_service.get(), &SpeechService::heardNothingKnown, this, [&] { ++unsure; });
    say(u"苹果"_s);
    QCOMPARE(unsure, 1);
    QCOMPARE(heard, QStringList());
}

void TestSpeechService::recognitionsAreHandledOneAtATime()
{
    // A handler that hears a second phrase while it runs (as a modal box lets events in)
    // finishes before the second is delivered.
    QObject owner;
    QStringList heard;
    SpeechContext *context = listen({u"动物"_s, u"植物"_s}, &owner, &heard);
    QStringList order;
    connect(context, &SpeechContext::recognized, context, [&](const QString &text) {
        order << u"begin "_s + text;
        if (text == u"动物"_s)
            say(u"植物"_s);
        order << u"end "_s + text;
    });
    say(u"动物"_s);
    QCOMPARE(order, (QStringList{u"begin 动物"_s, u"end 动物"_s, u"begin 植物"_s, u"end 植物"_s}));
}

void TestSpeechService::loadingReplacesTheCommandSet()
{
    // A new command set starts switched off; a file that is no command set keeps the old one
    // and says why.
    QObject owner;
    QStringList heard;
    SpeechContext *context = listen({u"动物"_s}, &owner, &heard);
    QVERIFY(context->loadCommandSet(commandSet({u"老虎"_s})).ok());
    QVERIFY(!context->isActive());
    QVERIFY(m_engine->phrases().isEmpty());
    context->setActive(true);
    say(u"动物"_s);
    say(u"老虎"_s);
    QCOMPARE(heard, QStringList{u"老虎"_s});

    const Result<> broken = context->loadCommandSet(m_dir.filePath(u"missing.xml"_s));
    QVERIFY(!broken.ok());
    QVERIFY2(broken.problem().contains(u"missing.xml"_s), qPrintable(broken.problem()));
    QVERIFY(context->isActive());
    say(u"老虎"_s);
    QCOMPARE(heard, (QStringList{u"老虎"_s, u"老虎"_s}));
}

void TestSpeechService::contextOutlivingTheServiceIsHarmless()
{
    QObject owner;
    QStringList heard;
    SpeechContext *context = listen({u"动物"_s}, &owner, &heard);
    m_service.reset();
    context->setActive(false);
    QVERIFY(context->loadCommandSet(commandSet({u"老虎"_s})).ok());
    context->setActive(true);
}

QTEST_GUILESS_MAIN(TestSpeechService)
#include "tst_speechservice.moc"
