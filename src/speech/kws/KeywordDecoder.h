#pragma once

#include "KeywordList.h"
#include "SherpaOnnxApi.h"
#include "SpotterSettings.h"

#include <QList>
#include <QMutex>
#include <QSet>
#include <QString>

#include <memory>

namespace speech {

// Where the spotter's pieces are: the C API library and the model folder (an encoder, a
// decoder and a joiner .onnx, and tokens.txt).
struct SpotterFiles
{
    QString library;
    QString modelDir;

    // The files of a model folder; empty strings for the missing ones.
    static QString encoder(const QString &modelDir);
    static QString decoder(const QString &modelDir);
    static QString joiner(const QString &modelDir);
    static QString tokens(const QString &modelDir);
    bool complete() const;
};

// The loaded acoustic model. Loading takes a noticeable moment, so it happens once per
// process for each model folder and search setting; changing the keywords never reloads it.
class SpotterModel
{
public:
    // Throws SpeechError when a file or the library is missing or the model cannot be loaded.
    static std::shared_ptr<SpotterModel> load(const SpotterFiles &files, const SpotterSettings &settings);
    ~SpotterModel();

    const SherpaOnnxApi &api() const { return *m_api; }
    const SherpaOnnxKeywordSpotter *spotter() const { return m_spotter; }
    const QSet<QString> &tokens() const { return m_tokens; }
    // Streams of one spotter are decoded one at a time.
    QMutex &decodeLock() { return m_decodeLock; }

private:
    SpotterModel() = default;
    const SherpaOnnxApi *m_api = nullptr;
    const SherpaOnnxKeywordSpotter *m_spotter = nullptr;
    QSet<QString> m_tokens;
    QMutex m_decodeLock;
};

// Runs 16 kHz samples through the spotter with the current keyword list and says what was
// heard: a live phrase, or speech that was none of them (an unsure hearing). Synchronous;
// the engine runs it on its own thread, the benchmark directly.
class KeywordDecoder
{
public:
    struct Event
    {
        enum Kind { Heard, Unsure };
        Kind kind;
        QString text;        // the phrase, for Heard
        qint64 decidedAt;    // samples of input taken when it was decided
    };

    explicit KeywordDecoder(std::shared_ptr<SpotterModel> model);
    ~KeywordDecoder();
    KeywordDecoder(const KeywordDecoder &) = delete;
    KeywordDecoder &operator=(const KeywordDecoder &) = delete;

    // Starts listening for a new list (false if the library refused it). Sound already taken
    // is not heard again.
    bool setKeywords(const KeywordList &keywords);
    void clearKeywords();
    bool hasKeywords() const { return m_stream != nullptr; }

    QList<Event> accept(const float *samples, qsizetype count);
    QList<Event> accept(const QList<float> &samples) { return accept(samples.constData(), samples.size()); }
    // The input has ended: a short tail of silence lets the last word be decided.
    QList<Event> finish();
    // Forgets the input so far (a new recording follows), keeping the keywords.
    void restart();

private:
    // Tells speech from quiet by loudness against the background, so that speech which was
    // no keyword can be reported as an unsure hearing. Silence and short knocks say nothing.
    class VoiceActivity
    {
    public:
        // True when a stretch of speech without any keyword has just ended.
        bool unheardSpeechEnded(const float *samples, qsizetype count);
        void keywordHeard() { m_keywordInSegment = true; }
        void reset() { *this = VoiceActivity(); }

    private:
        bool frame(const float *samples);
        float m_partial[160] = {};
        int m_partialCount = 0;
        double m_floorDb = 0;
        bool m_floorKnown = false;
        bool m_inSegment = false;
        bool m_keywordInSegment = false;
        int m_speechFrames = 0;
        int m_quietFrames = 0;
    };

    void decodeReady(QList<Event> &events);
    void decodeReadyLocked(const SherpaOnnxApi &api, const SherpaOnnxKeywordSpotter *spotter, QList<Event> &events);

    std::shared_ptr<SpotterModel> m_model;
    const SherpaOnnxOnlineStream *m_stream = nullptr;
    KeywordList m_keywords;
    VoiceActivity m_voice;
    qint64 m_samplesTaken = 0;
};

} // namespace speech
