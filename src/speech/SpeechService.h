#pragma once

#include "CommandGrammar.h"
#include "SpeechEngine.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QQueue>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

namespace speech {

class RecoContext;
class SpeechService;

// Event-interest bits of a recognition context.
enum EventInterest : int {
    SRERecognition = 16,
    SREFalseRecognition = 512,
};

enum class LoadOption { SLOStatic = 0, SLODynamic = 1 };
enum class RuleState { SGDSInactive = 0, SGDSActive = 1 };

// An installed recogniser as the service lists it.
struct RecognizerToken
{
    QString description;
    QString GetDescription(int locale = 0) const
    {
        Q_UNUSED(locale);
        return description;
    }
};

// What a Recognition event carries: the phrase as heard.
class RecoResult
{
public:
    explicit RecoResult(QString text = QString()) : m_text(std::move(text)) {}
    // The display text of the phrase; the arguments follow the platform call and only the
    // whole phrase (0, -1) is ever asked for.
    QString GetText(int startElement = 0, int elements = -1, bool useReplacements = true) const
    {
        Q_UNUSED(useReplacements);
        return startElement == 0 && elements == -1 ? m_text : m_text.mid(startElement, elements);
    }

private:
    QString m_text;
};

// The grammar of one context: dictation (kept off) and the loaded command set.
class Grammar : public QObject
{
    Q_OBJECT
public:
    int id() const { return m_id; }

    void DictationLoad(const QString &topic, LoadOption option);
    void DictationSetState(RuleState state);
    // Throws SpeechError for a missing or invalid file.
    void CmdLoadFromFile(const QString &path, LoadOption option);
    // Rule id 0 switches every top-level rule; another id switches the rule with that id.
    // Throws SpeechError when nothing is loaded or the rule does not exist.
    void CmdSetRuleIdState(int ruleId, RuleState state);

    // Phrases of the rules that are on now.
    QList<PhraseEntry> activePhrases() const;
    bool isListeningFor(const QString &text) const;

private:
    friend class RecoContext;
    Grammar(int id, RecoContext *context);

    struct LoadedRule
    {
        CommandRule rule;
        bool active = false;
    };

    int m_id;
    RecoContext *m_context;
    QList<LoadedRule> m_rules;
};

// A screen's own context on the shared recogniser.
class RecoContext : public QObject
{
    Q_OBJECT
public:
    ~RecoContext() override;

    int EventInterests() const { return m_eventInterests; }
    void setEventInterests(int interests) { m_eventInterests = interests; }

    // The installed recognisers, in the service's order. The attribute filters are accepted
    // for the platform's sake; none is applied.
    QList<RecognizerToken> GetRecognizers(const QString &required = QString(),
                                          const QString &optional = QString()) const;

    // Grammar with the given id, owned by this context.
    Grammar *CreateGrammar(int id);

    quint64 activationSerial() const { return m_activationSerial; }
    const QList<Grammar *> &grammars() const { return m_grammars; }

Q_SIGNALS:
    void Recognition(int streamNumber, const QVariant &streamPosition, int recognitionType,
                     const speech::RecoResult &result);
    void FalseRecognition(int streamNumber, const QVariant &streamPosition,
                          const speech::RecoResult &result);

private:
    friend class SpeechService;
    friend class Grammar;
    RecoContext(SpeechService *service, QObject *parent);

    QPointer<SpeechService> m_service;
    int m_eventInterests = 0;
    quint64 m_activationSerial = 0;
    QList<Grammar *> m_grammars;
};

// The shared recogniser: one per game. It owns the engine, keeps track of every context,
// tells the engine which phrases are live, and hands each recognised phrase to the context
// that should receive it: the newest activated one whose active rules hold it.
class SpeechService : public QObject
{
    Q_OBJECT
public:
    using EngineFactory = std::function<std::unique_ptr<SpeechEngine>()>;

    explicit SpeechService(QObject *parent = nullptr);
    ~SpeechService() override;

    // Whether contexts can be created at all (a machine without any speech service says no).
    void setAvailable(bool available) { m_available = available; }
    bool isAvailable() const { return m_available; }

    void installRecognizer(const QString &description, EngineFactory factory);
    QStringList recognizerDescriptions() const;

    // Throws SpeechError when no speech service can run.
    RecoContext *createContext(QObject *parent);

    // The engine of the first installed recogniser, made on first use; null without one.
    SpeechEngine *engine();

    // Phrases the engine should listen for now: every active rule of every context, each
    // phrase once, in the order the contexts were made.
    QList<PhraseEntry> livePhrases() const;

    // Whether the engine hears the room now, and what was last said about the microphone
    // (for screens that open later).
    bool isListening() const { return m_listening; }
    QString deviceNote() const { return m_deviceNote; }

Q_SIGNALS:
    // A parent-readable remark about the recogniser or the words.
    void notice(const QString &message);
    // A parent-readable remark about the microphone.
    void deviceNotice(const QString &message);
    void listeningChanged(bool listening);
    void voiceLevel(float level);
    // A phrase was handed to a screen, or speech that was no word of the screens ended.
    void heard(const QString &text);
    void heardNothingKnown();

private:
    friend class Grammar;
    friend class RecoContext;

    void contextDestroyed(RecoContext *context);
    void rulesChanged(RecoContext *activated);
    void onRecognized(const QString &text);
    void onFalseRecognition();
    void deliverPending();
    RecoContext *receiverOf(const std::optional<QString> &heard) const;

    struct Installed
    {
        QString description;
        EngineFactory factory;
    };
    bool m_available = true;
    bool m_listening = false;
    QString m_deviceNote;
    QList<Installed> m_recognizers;
    std::unique_ptr<SpeechEngine> m_engine;
    QList<RecoContext *> m_contexts;
    quint64 m_serial = 0;
    // Recognitions wait here while one is being handled (a handler may open a screen whose
    // start-up shows a modal box); each is handled to its end, in order.
    QQueue<std::optional<QString>> m_pending;
    bool m_delivering = false;
};

} // namespace speech

Q_DECLARE_METATYPE(speech::RecoResult)
