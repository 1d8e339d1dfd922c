#include "speech/SpeechError.h"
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
    void falseRecognitionGoesToTheScreenInFront();
    void recognitionsAreHandledOneAtATime();
    void noServiceMeansNoContext();
    void contextOutlivingTheServiceIsHarmless();

private:
    RecoContext *listen(const QStringList &words, QObject *owner, QStringList *heard);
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

RecoContext *TestSpeechService::listen(const QStringList &words, QObject *owner, QStringList *heard)
{
    QString xml = u"<GRAMMAR LANGID=\"804\"><RULE NAME=\"commands\" TOPLEVEL=\"ACTIVE\"><L>"_s;
    for (const QString &w : words)
        xml += u"<P>"_s + w + u"</P>"_s;
    xml += u"</L></RULE></GRAMMAR>"_s;
    const QString path = m_dir.filePath(u"set%1.xml"_s.arg(++m_sets));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(xml.toUtf8()) < 0)
        qFatal("cannot write a command set");
    f.close();
    RecoContext *rc = m_service->createContext(owner);
    rc->setEventInterests(SRERecognition | SREFalseRecognition);
    Grammar *g = rc->CreateGrammar(1);
    g->CmdLoadFromFile(path, LoadOption::SLODynamic);
    g->CmdSetRuleIdState(0, RuleState::SGDSInactive);
    g->CmdSetRuleIdState(0, RuleState::SGDSActive);
    connect(rc, &RecoContext::Recognition, rc,
            [heard](int, const QVariant &, int, const RecoResult &r) { heard->append(r.GetText()); });
    return rc;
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
    RecoContext *rc = listen({u"老虎"_s, u"帮助"_s}, &scene, &sceneHeard);
    rc->grammars().first()->CmdSetRuleIdState(0, RuleState::SGDSInactive);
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

void TestSpeechService::falseRecognitionGoesToTheScreenInFront()
{
    // Speech that is no live word reaches the newest context that listens for it; a
    // context whose rules are off hears nothing.
    QObject menu, scene;
    QStringList heard;
    RecoContext *menuContext = listen({u"动物"_s}, &menu, &heard);
    RecoContext *sceneContext = listen({u"老虎"_s}, &scene, &heard);
    int menuUnsure = 0, sceneUnsure = 0;
    connect(menuContext, &RecoContext::FalseRecognition, this, [&] { ++menuUnsure; });
    connect(sceneContext, &RecoContext::FalseRecognition, this, [&] { ++sceneUnsure; });
    say(u"苹果"_s);
    QCOMPARE(sceneUnsure, 1);
    QCOMPARE(menuUnsure, 0);
    sceneContext->grammars().first()->CmdSetRuleIdState(0, RuleState::SGDSInactive);
    say(u"苹果"_s);
    QCOMPARE(menuUnsure, 1);
    QCOMPARE(heard, QStringList());
}

void TestSpeechService::recognitionsAreHandledOneAtATime()
{
    // A handler that hears a second phrase while it runs (as a modal box lets events in)
    // finishes before the second is delivered.
    QObject owner;
    QStringList heard;
    RecoContext *rc = listen({u"动物"_s, u"植物"_s}, &owner, &heard);
    QStringList order;
    connect(rc, &RecoContext::Recognition, rc, [&](int, const QVariant &, int, const RecoResult &r) {
        order << u"begin "_s + r.GetText();
        if (r.GetText() == u"动物"_s)
            say(u"植物"_s);
        order << u"end "_s + r.GetText();
    });
    say(u"动物"_s);
    QCOMPARE(order, (QStringList{u"begin 动物"_s, u"end 动物"_s, u"begin 植物"_s, u"end 植物"_s}));
}

void TestSpeechService::noServiceMeansNoContext()
{
    m_service->setAvailable(false);
    QObject owner;
    QVERIFY_THROWS_EXCEPTION(SpeechError, m_service->createContext(&owner));
}

void TestSpeechService::contextOutlivingTheServiceIsHarmless()
{
    QObject owner;
    QStringList heard;
    RecoContext *rc = listen({u"动物"_s}, &owner, &heard);
    m_service.reset();
    rc->grammars().first()->CmdSetRuleIdState(0, RuleState::SGDSInactive);
    QCOMPARE(rc->GetRecognizers().size(), 0);
}

QTEST_GUILESS_MAIN(TestSpeechService)
#include "tst_speechservice.moc"
