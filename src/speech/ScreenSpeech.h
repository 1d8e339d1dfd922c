#pragma once

#include "SpeechService.h"

#include <QObject>
#include <QStringList>

#include <functional>

class MessageSink;

namespace speech {

// The speech side of a speech-enabled screen: the command-set list, the recogniser list,
// the screen's recognition context and grammar, and the fixed messages of the set-up.
// Every speech-enabled screen owns one; they differ only in their command-set position.
class ScreenSpeech : public QObject
{
    Q_OBJECT
public:
    ScreenSpeech(SpeechService &service, MessageSink &messages, QObject *parent = nullptr);

    using RecognitionHandler = void (int streamNumber, const QVariant &streamPosition, int recognitionType,
                                     const RecoResult &result);

    // Lists the *.xml files of the folder (name order, letter case ignored) into File1 and
    // their names less ".xml" into List2, and selects the entry at the given position.
    // With fewer files than that, nothing is selected: the screen still opens, and the
    // set-up says "请选择一个语音命令集!".
    void fillCommandSetList(const QString &folder, int position);

    // Creates the context, whose Recognition event goes straight to the screen's handler;
    // lists the recognisers, makes the grammar, registers for events and activates the
    // selected command set. Failures end in one message box each; the screen then works
    // by mouse.
    template<typename Screen>
    void setUp(Screen *screen, void (Screen::*handler)(int, const QVariant &, int, const RecoResult &))
    {
        setUp([screen, handler](RecoContext *rc) { connect(rc, &RecoContext::Recognition, screen, handler); });
    }
    // Switches the command rules off, if a grammar was made.
    void shutDown();

    void InitializeGrammar();
    void AddEventInterests(int mask);
    void ActivateCommandSet();

    // The hidden lists of the designs, kept as data.
    QStringList File1;
    QStringList List2;
    int List2ListIndex = -1;
    QStringList SREngines;

    RecoContext *RC = nullptr;
    Grammar *grammar() const { return m_grammar; }

    bool isListening() const { return m_listening; }

private:
    void setUp(const std::function<void(RecoContext *)> &connectHandler);

    SpeechService &m_service;
    MessageSink &m_messages;
    QString m_folder;
    Grammar *m_grammar = nullptr;
    bool m_listening = false;
};

// The fixed messages of the speech set-up.
namespace messages {
QString missingEngine();
QString notChinese();
QString noCommandSet();
QString general();
QString title();
} // namespace messages

} // namespace speech
