// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "SherpaOnnxTranscriberApi.h"
#include "SpotterSettings.h"

#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <deque>
#include <memory>
#include <optional>
#include <utility>

namespace speech {

class KeywordList;

// Where the second way of hearing finds its parts: the spotter's own library and model
// folder, and the voice-activity model.
struct TranscriberFiles
{
    QString library;
    QString modelDir;
    QString vadModel;
    bool complete() const;
};

// The spotter's model loaded a second time as an online recogniser without keyword bias
// (greedy search), and the voice-activity model's settings. Loaded once per process.
class TranscriberModel
{
public:
    // Throws SpeechError when a file or the library is missing or a model cannot be loaded.
    static std::shared_ptr<TranscriberModel> load(const TranscriberFiles &files, const TranscriptSettings &settings);
    ~TranscriberModel();

    const SherpaOnnxTranscriberApi &api() const { return *m_api; }
    const SherpaOnnxOnlineRecognizer *recognizer() const { return m_recognizer; }
    // A voice-activity detector of its own for each listener (it keeps the state of a stream).
    const SherpaOnnxVoiceActivityDetector *createDetector() const;
    QMutex &decodeLock() { return m_decodeLock; }

private:
    TranscriberModel() = default;
    const SherpaOnnxTranscriberApi *m_api = nullptr;
    const SherpaOnnxOnlineRecognizer *m_recognizer = nullptr;
    std::shared_ptr<const class CheckedTokens> m_checkedTokens;
    QByteArray m_vadModel;
    SherpaOnnxVadModelConfig m_vadConfig{};
    QMutex m_decodeLock;
};

// Toneless syllables ("lao", "hu", "lv") from the model's tokens ("l ǎo h ǔ"): an initial and
// the final after it make one syllable; a final alone is one too.
QStringList tonelessSyllables(const QStringList &tokens);

// The live words as toneless syllables, by the spotter's tag: what a transcript is searched for.
struct SyllableWord
{
    QStringList syllables;
    QString tag;
};
QList<SyllableWord> syllableWords(const KeywordList &keywords);

// The second way of hearing: cuts the sound into stretches of speech with a voice-activity
// detector and writes each out, as it comes, with the recogniser that has no keyword bias;
// a stretch is complete once the voice has been quiet for the end-silence time. Synchronous,
// like the decoder that owns it.
class SegmentTranscriber
{
public:
    struct Segment
    {
        qint64 start = 0; // input samples
        qint64 end = 0;
        qint64 quietBefore = 0; // samples since the stretch before it ended
        bool first = false;     // no stretch came before it since the input began
        double aboveBeforeDb = 0; // the stretch's loudness above the sound just before it
        bool roomHeard = true;    // false: the input began with this stretch's voice
        QStringList syllables;
        QList<qint64> syllableAt; // where each syllable was heard, in input samples
        // The stretch's sound, with the moment before it, when it is short enough for a
        // child's turn (settings.keptSoundMs); empty otherwise.
        QList<float> sound;
    };

    SegmentTranscriber(std::shared_ptr<TranscriberModel> model, const TranscriptSettings &settings);
    ~SegmentTranscriber();
    SegmentTranscriber(const SegmentTranscriber &) = delete;
    SegmentTranscriber &operator=(const SegmentTranscriber &) = delete;

    // Takes the sound; returns the stretches of speech that ended in it. While the room is
    // quiet (nothing above its background), the detector rests; the last half second is kept
    // and heard first when sound comes.
    QList<Segment> accept(const float *samples, qsizetype count, bool roomQuiet = false);
    // Whether a stretch of speech is going on (or ended and is being written out).
    bool inSpeech() const { return m_stream != nullptr; }
    // Forgets the input so far.
    void restart();
    // Counts the input from that sample on (it came in after the decoder's).
    void startAt(qint64 taken) { m_taken = taken; }
    // The syllables written out so far in the stretch of speech going on (none between them).
    QStringList syllablesSoFar() const;
    // The stretch of speech going on, written out as if it ended now, without ending it
    // (none without one, or when it has gone on too long to be a child's turn).
    std::optional<Segment> lookNow() const;
    // Where the speech of the stretch going on began (none between stretches).
    std::optional<qint64> speechFrom() const { return m_stream ? std::optional<qint64>(m_streamSpeechFrom) : std::nullopt; }
    // Ends the stretch of speech going on as if the voice had stopped now, and writes it out
    // (none without one). Whatever the detector still counts to that stretch is not written out.
    std::optional<Segment> finishNow();
    // The quiet, in samples, between the stretch before and the one going on: none between
    // stretches, or when no stretch came before it since the input began.
    std::optional<qint64> quietBeforeSpeech() const;

    // The words of a segment that a child would say: the live word whose syllables stand
    // with at most settings.mostBefore syllables before it and mostAfter after it. Null when
    // none fits; the latest word when several do.
    static std::optional<QString> wordIn(const Segment &segment, const QList<SyllableWord> &words,
                                         const TranscriptSettings &settings);
    // The rule (quiet-before or stand-above) that keeps a word of that stretch out, and why;
    // none when the stretch came after quiet and stands clear of the sound before it. A word
    // the spotter heard in the lowered voice may come from a recording that begins with it
    // (no room before it to stand above); the transcript's may not, as it writes out words
    // that were never said.
    static std::optional<std::pair<Rule, QString>> keptOut(const Segment &segment, const TranscriptSettings &settings,
                                                            const RuleSwitches &rules, bool heardLowered = false);

private:
    void startStream();
    void feed(const float *samples, qsizetype count);
    void decodeReady(const SherpaOnnxOnlineStream *stream) const;
    Segment finishStream(qint64 start, qint64 end);
    // What the stream has written out, as a stretch of the current stream's sound that began
    // that long after the last one ended.
    Segment segmentOf(const SherpaOnnxOnlineStream *stream, qint64 start, qint64 end) const;
    void dropStream();

    std::shared_ptr<TranscriberModel> m_model;
    TranscriptSettings m_settings;
    const SherpaOnnxVoiceActivityDetector *m_detector = nullptr;
    const SherpaOnnxOnlineStream *m_stream = nullptr;
    qint64 m_taken = 0;        // input samples so far
    qint64 m_lastEnd = -1;     // where the last stretch ended
    double m_beforePower = 0;  // of the sound before the stream's speech
    double m_streamPower = 0;  // summed over the stream's speech
    qint64 m_streamFed = 0;
    qint64 m_restedSamples = 0; // the last samples, which the detector has not heard
    qint64 m_streamOrigin = 0; // the input sample where the stream began
    qint64 m_streamSpeechFrom = 0; // where its speech began, as near as the detector tells
    std::deque<float> m_recent; // the last seconds of input, for the sound before a segment
    QList<float> m_streamSound; // what the stream heard, while it is short enough to keep
    bool m_streamTooLong = false;
    bool m_cutShort = false; // the detector's stretch was ended early (finishNow)
    bool m_roomHeard = true;
};

} // namespace speech
