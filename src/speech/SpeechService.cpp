#include "SpeechService.h"

#include "SpeechError.h"

using namespace Qt::StringLiterals;

namespace speech {

// ---- Grammar ---------------------------------------------------------------------------

Grammar::Grammar(int id, RecoContext *context) : QObject(context), m_id(id), m_context(context) {}

void Grammar::DictationLoad(const QString &topic, LoadOption option)
{
    Q_UNUSED(topic);
    Q_UNUSED(option);
    m_dictationLoaded = true;
}

void Grammar::DictationSetState(RuleState state)
{
    // Only command rules produce results here; dictation may be loaded, never switched on.
    if (state == RuleState::SGDSActive)
        throw SpeechError(u"dictation is not available"_s);
}

void Grammar::CmdLoadFromFile(const QString &path, LoadOption option)
{
    Q_UNUSED(option);
    const CommandGrammar grammar = CommandGrammar::load(path);
    m_rules.clear();
    for (const CommandRule &rule : grammar.rules())
        m_rules.append(LoadedRule{rule, rule.topLevel && rule.initiallyActive});
    SpeechService::instance().rulesChanged(m_context);
}

void Grammar::CmdSetRuleIdState(int ruleId, RuleState state)
{
    if (m_rules.isEmpty())
        throw SpeechError(u"no command set is loaded"_s);
    bool found = false;
    for (LoadedRule &r : m_rules) {
        if (ruleId == 0 ? r.rule.topLevel : r.rule.id == ruleId) {
            r.active = state == RuleState::SGDSActive;
            found = true;
        }
    }
    if (!found)
        throw SpeechError(u"no rule with id "_s + QString::number(ruleId));
    SpeechService::instance().rulesChanged(state == RuleState::SGDSActive ? m_context : nullptr);
}

QList<PhraseEntry> Grammar::activePhrases() const
{
    QList<PhraseEntry> out;
    for (const LoadedRule &r : m_rules) {
        if (r.active && r.rule.topLevel)
            out += r.rule.phrases;
    }
    return out;
}

bool Grammar::isListeningFor(const QString &text) const
{
    for (const LoadedRule &r : m_rules) {
        if (!r.active || !r.rule.topLevel)
            continue;
        for (const PhraseEntry &p : r.rule.phrases)
            if (p.text == text)
                return true;
    }
    return false;
}

// ---- RecoContext -----------------------------------------------------------------------

RecoContext::RecoContext(QObject *parent) : QObject(parent) {}

RecoContext::~RecoContext()
{
    SpeechService::instance().contextDestroyed(this);
}

QList<RecognizerToken> RecoContext::GetRecognizers(const QString &required, const QString &optional) const
{
    Q_UNUSED(required);
    Q_UNUSED(optional);
    QList<RecognizerToken> out;
    for (const QString &d : SpeechService::instance().recognizerDescriptions())
        out.append(RecognizerToken{d});
    return out;
}

Grammar *RecoContext::CreateGrammar(int id)
{
    auto *g = new Grammar(id, this);
    m_grammars.append(g);
    return g;
}

// ---- SpeechService ---------------------------------------------------------------------

SpeechService &SpeechService::instance()
{
    static SpeechService service;
    return service;
}

void SpeechService::installRecognizer(const QString &description, EngineFactory factory)
{
    m_recognizers.append(Installed{description, std::move(factory)});
}

void SpeechService::reset()
{
    m_engine.reset();
    m_recognizers.clear();
    m_available = true;
    m_pending.clear();
}

QStringList SpeechService::recognizerDescriptions() const
{
    QStringList out;
    for (const Installed &r : m_recognizers)
        out << r.description;
    return out;
}

RecoContext *SpeechService::createContext(QObject *parent)
{
    if (!m_available)
        throw SpeechError(u"the speech service is not available"_s);
    auto *rc = new RecoContext(parent);
    m_contexts.append(rc);
    return rc;
}

SpeechEngine *SpeechService::engine()
{
    if (!m_engine && !m_recognizers.isEmpty()) {
        m_engine = m_recognizers.first().factory();
        if (m_engine) {
            connect(m_engine.get(), &SpeechEngine::recognized, this, &SpeechService::onRecognized);
            connect(m_engine.get(), &SpeechEngine::falseRecognition, this,
                    &SpeechService::onFalseRecognition);
            connect(m_engine.get(), &SpeechEngine::problem, this, &SpeechService::notice);
        }
    }
    return m_engine.get();
}

QList<PhraseEntry> SpeechService::livePhrases() const
{
    QList<PhraseEntry> out;
    for (const RecoContext *rc : m_contexts) {
        for (const Grammar *g : rc->grammars()) {
            for (const PhraseEntry &p : g->activePhrases()) {
                if (!out.contains(p))
                    out.append(p);
            }
        }
    }
    return out;
}

void SpeechService::contextDestroyed(RecoContext *context)
{
    if (m_contexts.removeAll(context) > 0)
        rulesChanged(nullptr);
}

void SpeechService::rulesChanged(RecoContext *activated)
{
    if (activated)
        activated->m_activationSerial = ++m_serial;
    const QList<PhraseEntry> phrases = livePhrases();
    // Nothing to listen for yet: do not load a model for it.
    if (phrases.isEmpty() && !m_engine)
        return;
    if (SpeechEngine *e = engine())
        e->setPhrases(phrases);
}

void SpeechService::onRecognized(const QString &text)
{
    m_pending.enqueue(text);
    deliverPending();
}

void SpeechService::onFalseRecognition()
{
    m_pending.enqueue(std::nullopt);
    deliverPending();
}

void SpeechService::deliverPending()
{
    if (m_delivering)
        return;
    m_delivering = true;
    while (!m_pending.isEmpty()) {
        const std::optional<QString> heard = m_pending.dequeue();
        // The newest activated context that can take it; contexts are looked up afresh for
        // every phrase, since a handler may have opened or closed screens.
        RecoContext *target = nullptr;
        for (RecoContext *rc : std::as_const(m_contexts)) {
            const int wanted = heard ? SRERecognition : SREFalseRecognition;
            if (!(rc->EventInterests() & wanted))
                continue;
            bool holds = false;
            for (const Grammar *g : rc->grammars())
                holds = holds || (heard ? g->isListeningFor(*heard) : !g->activePhrases().isEmpty());
            if (holds && (!target || rc->activationSerial() > target->activationSerial()))
                target = rc;
        }
        if (!target)
            continue;
        if (heard)
            Q_EMIT target->Recognition(1, QVariant(0), 0, RecoResult(*heard));
        else
            Q_EMIT target->FalseRecognition(1, QVariant(0), RecoResult());
    }
    m_delivering = false;
}

} // namespace speech
