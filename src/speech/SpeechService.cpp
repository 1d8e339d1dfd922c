// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "SpeechService.h"

#include "SpeechError.h"
#include "SpeechLog.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace speech {

// ---- SpeechContext ---------------------------------------------------------------------

SpeechContext::SpeechContext(SpeechService *service, QObject *parent) : QObject(parent), m_service(service) {}

SpeechContext::~SpeechContext()
{
    if (m_service)
        m_service->contextDestroyed(this);
}

Result<> SpeechContext::loadCommandSet(const QString &path)
{
    QList<CommandRule> rules;
    try {
        const CommandGrammar grammar = CommandGrammar::load(path);
        for (const CommandRule &rule : grammar.rules()) {
            if (rule.topLevel)
                rules << rule;
        }
    } catch (const SpeechError &e) {
        return Result<>::failure(e.message());
    }
    const bool wasHeard = m_active;
    m_topLevelRules = rules;
    m_active = false;
    if (wasHeard && m_service)
        m_service->rulesChanged(nullptr);
    return {};
}

void SpeechContext::setActive(bool active)
{
    m_active = active && !m_topLevelRules.isEmpty();
    if (m_service)
        m_service->rulesChanged(m_active ? this : nullptr);
}

QList<PhraseEntry> SpeechContext::livePhrases() const
{
    QList<PhraseEntry> out;
    if (!m_active)
        return out;
    for (const CommandRule &rule : m_topLevelRules)
        out += rule.phrases;
    return out;
}

bool SpeechContext::listensFor(const QString &text) const
{
    if (!m_active)
        return false;
    for (const CommandRule &rule : m_topLevelRules) {
        for (const PhraseEntry &p : rule.phrases) {
            if (p.text == text)
                return true;
        }
    }
    return false;
}

// ---- SpeechService ---------------------------------------------------------------------

SpeechService::SpeechService(QObject *parent) : QObject(parent) {}

SpeechService::~SpeechService()
{
    // Contexts that outlive the service simply stop being heard.
    for (SpeechContext *context : std::as_const(m_contexts))
        context->m_service = nullptr;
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

SpeechContext *SpeechService::createContext(QObject *parent)
{
    auto *context = new SpeechContext(this, parent);
    m_contexts.append(context);
    return context;
}

SpeechEngine *SpeechService::engine()
{
    if (!m_engine && !m_recognizers.isEmpty()) {
        m_engine = m_recognizers.first().factory();
        if (m_engine) {
            connect(m_engine.get(), &SpeechEngine::recognized, this, &SpeechService::onRecognized);
            connect(m_engine.get(), &SpeechEngine::falseRecognition, this, [this] {
                qCDebug(lcSpeech, "heard speech that is no word of the screens");
                Q_EMIT heardNothingKnown();
            });
            connect(m_engine.get(), &SpeechEngine::problem, this, &SpeechService::notice);
            connect(m_engine.get(), &SpeechEngine::deviceProblem, this, [this](const QString &message) {
                m_deviceNote = message;
                Q_EMIT deviceNotice(message);
            });
            connect(m_engine.get(), &SpeechEngine::listeningChanged, this, [this](bool listening) {
                if (listening != m_listening)
                    qCInfo(lcSpeech, listening ? "the game hears now, with %s" : "the game cannot hear now (%s)",
                           qUtf8Printable(m_recognizers.first().description));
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
    for (const SpeechContext *context : m_contexts) {
        for (const PhraseEntry &p : context->livePhrases()) {
            if (!seen.contains(p)) {
                seen.insert(p);
                out.append(p);
            }
        }
    }
    return out;
}

void SpeechService::ignoreOwnSound(int durationMs)
{
    if (m_engine && durationMs > 0)
        m_engine->ignoreOwnSound(durationMs);
}

void SpeechService::contextDestroyed(SpeechContext *context)
{
    if (m_contexts.removeAll(context) > 0)
        rulesChanged(nullptr);
}

void SpeechService::rulesChanged(SpeechContext *activated)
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

SpeechContext *SpeechService::receiverOf(const QString &text) const
{
    SpeechContext *target = nullptr;
    for (SpeechContext *context : m_contexts) {
        if (context->listensFor(text) && (!target || context->m_activationSerial > target->m_activationSerial))
            target = context;
    }
    return target;
}

void SpeechService::deliverPending()
{
    // Each phrase is handled to its end, in order: a handler may open a screen whose start-up
    // shows a modal box, and what is heard meanwhile waits its turn.
    if (m_delivering)
        return;
    m_delivering = true;
    while (!m_pending.isEmpty()) {
        const QString said = m_pending.dequeue();
        // Looked up afresh for every phrase: a handler may have opened or closed screens.
        SpeechContext *target = receiverOf(said);
        qCDebug(lcSpeech, "heard %s%s", qUtf8Printable(said), target ? "" : ", no screen listens for it any more");
        if (!target)
            continue;
        Q_EMIT target->recognized(said);
        Q_EMIT heard(said);
    }
    m_delivering = false;
}

} // namespace speech
