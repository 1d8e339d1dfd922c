#include "SpeechService.h"

#include "SpeechError.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace speech {

// ---- Grammar ---------------------------------------------------------------------------

Grammar::Grammar(int id, RecoContext *context) : QObject(context), m_id(id), m_context(context) {}

void Grammar::DictationLoad(const QString &topic, LoadOption option)
{
    // Dictation is accepted for the screens' sake and never used.
    Q_UNUSED(topic);
    Q_UNUSED(option);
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
    if (SpeechService *service = m_context->m_service)
        service->rulesChanged(m_context);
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
    if (SpeechService *service = m_context->m_service)
        service->rulesChanged(state == RuleState::SGDSActive ? m_context : nullptr);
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

RecoContext::RecoContext(SpeechService *service, QObject *parent) : QObject(parent), m_service(service) {}

RecoContext::~RecoContext()
{
    if (m_service)
        m_service->contextDestroyed(this);
}

QList<RecognizerToken> RecoContext::GetRecognizers(const QString &required, const QString &optional) const
{
    Q_UNUSED(required);
    Q_UNUSED(optional);
    QList<RecognizerToken> out;
    if (m_service) {
        for (const QString &d : m_service->recognizerDescriptions())
            out.append(RecognizerToken{d});
    }
    return out;
}

Grammar *RecoContext::CreateGrammar(int id)
{
    auto *g = new Grammar(id, this);
    m_grammars.append(g);
    return g;
}

// ---- SpeechService ---------------------------------------------------------------------

SpeechService::SpeechService(QObject *parent) : QObject(parent) {}

SpeechService::~SpeechService()
{
    // Contexts that outlive the service simply stop being heard.
    for (RecoContext *rc : std::as_const(m_contexts))
        rc->m_service = nullptr;
    m_contexts.clear();
    m_engine.reset();
}

void SpeechService::installRecognizer(const QString &description, EngineFactory factory)
{
    m_recognizers.append(Installed{description, std::move(factory)});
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
    auto *rc = new RecoContext(this, parent);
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
            connect(m_engine.get(), &SpeechEngine::deviceProblem, this, [this](const QString &message) {
                m_deviceNote = message;
                Q_EMIT deviceNotice(message);
            });
            connect(m_engine.get(), &SpeechEngine::listeningChanged, this, [this](bool listening) {
                m_listening = listening;
                if (listening)
                    m_deviceNote.clear();
                Q_EMIT listeningChanged(listening);
            });
            connect(m_engine.get(), &SpeechEngine::voiceLevel, this, &SpeechService::voiceLevel);
        }
    }
    return m_engine.get();
}

QList<PhraseEntry> SpeechService::livePhrases() const
{
    QList<PhraseEntry> out;
    QSet<PhraseEntry> seen;
    for (const RecoContext *rc : m_contexts) {
        for (const Grammar *g : rc->grammars()) {
            for (const PhraseEntry &p : g->activePhrases()) {
                if (!seen.contains(p)) {
                    seen.insert(p);
                    out.append(p);
                }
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

RecoContext *SpeechService::receiverOf(const std::optional<QString> &heard) const
{
    // The newest activated context that can take it.
    RecoContext *target = nullptr;
    const int wanted = heard ? SRERecognition : SREFalseRecognition;
    for (RecoContext *rc : m_contexts) {
        if (!(rc->EventInterests() & wanted))
            continue;
        bool holds = false;
        for (const Grammar *g : rc->grammars())
            holds = holds || (heard ? g->isListeningFor(*heard) : !g->activePhrases().isEmpty());
        if (holds && (!target || rc->activationSerial() > target->activationSerial()))
            target = rc;
    }
    return target;
}

void SpeechService::deliverPending()
{
    // Each recognition is handled to its end, in order: a handler may open a screen whose
    // start-up shows a modal box, and what is heard meanwhile waits its turn.
    if (m_delivering)
        return;
    m_delivering = true;
    while (!m_pending.isEmpty()) {
        const std::optional<QString> said = m_pending.dequeue();
        // Looked up afresh for every phrase: a handler may have opened or closed screens.
        RecoContext *target = receiverOf(said);
        if (!target)
            continue;
        // The platform's event arguments: stream 1, position 0, a normal recognition.
        if (said) {
            Q_EMIT target->Recognition(1, QVariant(0), 0, RecoResult(*said));
            Q_EMIT heard(*said);
        } else {
            Q_EMIT target->FalseRecognition(1, QVariant(0), RecoResult());
            Q_EMIT heardNothingKnown();
        }
    }
    m_delivering = false;
}

} // namespace speech
