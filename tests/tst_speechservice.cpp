#include "support/TestSupport.h"

#include "speech/SpeechError.h"

using namespace speech;

// Two contexts on the shared recogniser, each with a command set from the fixture folder.
class TestSpeechService : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void routing_data();
    void routing();
    void inactiveRulesAreNotHeard();
    void destroyedContextStopsItsWords();
    void engineHearsTheUnionOfActiveRules();
    void recognitionsAreHandledOneAtATime();
    void noServiceMeansNoContext();

private:
    RecoContext *listen(const QStringList &words, QObject *owner, QStringList *heard);
};

RecoContext *TestSpeechService::listen(const QStringList &words, QObject *owner, QStringList *heard)
{
    static int n = 0;
    static ProgramFolderFixture folder;
    const QString name = u"set%1.xml"_s.arg(++n);
    folder.write(name, commandSet(words));
    RecoContext *rc = SpeechService::instance().createContext(owner);
    rc->setEventInterests(SRERecognition | SREFalseRecognition);
    Grammar *g = rc->CreateGrammar(1);
    g->CmdLoadFromFile(folder.path(name), LoadOption::SLODynamic);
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
    TextSpeech speech;
    QObject menu, scene;
    QStringList menuHeard, sceneHeard;
    listen({u"动物"_s, u"帮助"_s}, &menu, &menuHeard);
    listen({u"老虎"_s, u"帮助"_s}, &scene, &sceneHeard);
    speech.say(said);
    QCOMPARE(menuHeard, menuHears);
    QCOMPARE(sceneHeard, sceneHears);
}

void TestSpeechService::inactiveRulesAreNotHeard()
{
    TextSpeech speech;
    QObject menu, scene;
    QStringList menuHeard, sceneHeard;
    listen({u"动物"_s, u"帮助"_s}, &menu, &menuHeard);
    RecoContext *rc = listen({u"老虎"_s, u"帮助"_s}, &scene, &sceneHeard);
    rc->grammars().first()->CmdSetRuleIdState(0, RuleState::SGDSInactive);
    speech.say(u"老虎"_s);
    speech.say(u"帮助"_s);
    QCOMPARE(sceneHeard, QStringList{});
    QCOMPARE(menuHeard, QStringList{u"帮助"_s});
}

void TestSpeechService::destroyedContextStopsItsWords()
{
    TextSpeech speech;
    QObject menu;
    QStringList menuHeard, sceneHeard;
    listen({u"动物"_s}, &menu, &menuHeard);
    {
        QObject scene;
        listen({u"老虎"_s}, &scene, &sceneHeard);
        QCOMPARE(speech.engine()->phrases().size(), 2);
    }
    QCOMPARE(speech.engine()->phrases(), (QList<PhraseEntry>{{u"动物"_s, QString()}}));
}

void TestSpeechService::engineHearsTheUnionOfActiveRules()
{
    TextSpeech speech;
    QObject a, b;
    QStringList heard;
    listen({u"动物"_s, u"帮助"_s}, &a, &heard);
    listen({u"帮助"_s, u"老虎"_s}, &b, &heard);
    QStringList live;
    for (const PhraseEntry &p : speech.engine()->phrases())
        live << p.text;
    QCOMPARE(live, (QStringList{u"动物"_s, u"帮助"_s, u"老虎"_s}));
}

void TestSpeechService::recognitionsAreHandledOneAtATime()
{
    // A handler that hears a second phrase while it runs (as a modal box lets events in)
    // finishes before the second is delivered.
    TextSpeech speech;
    QObject owner;
    QStringList heard;
    RecoContext *rc = listen({u"动物"_s, u"植物"_s}, &owner, &heard);
    QStringList order;
    connect(rc, &RecoContext::Recognition, rc, [&](int, const QVariant &, int, const RecoResult &r) {
        order << u"begin "_s + r.GetText();
        if (r.GetText() == u"动物"_s)
            speech.say(u"植物"_s);
        order << u"end "_s + r.GetText();
    });
    speech.say(u"动物"_s);
    QCOMPARE(order, (QStringList{u"begin 动物"_s, u"end 动物"_s, u"begin 植物"_s, u"end 植物"_s}));
}

void TestSpeechService::noServiceMeansNoContext()
{
    TextSpeech speech;
    SpeechService::instance().setAvailable(false);
    QObject owner;
    QVERIFY_THROWS_EXCEPTION(SpeechError, SpeechService::instance().createContext(&owner));
}

QTEST_GUILESS_MAIN(TestSpeechService)
#include "tst_speechservice.moc"
