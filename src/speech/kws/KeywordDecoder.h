// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "KeywordList.h"
#include "ModelFiles.h"
#include "SegmentTranscriber.h"
#include "SherpaOnnxApi.h"
#include "SpotterSettings.h"

#include <QList>
#include <QMutex>
#include <QSet>
#include <QString>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace speech {

// The loaded acoustic model. Loading takes a noticeable moment, so it happens once per
// process for each model folder and search setting; changing the keywords never reloads it.
class SpotterModel
{
public:
    // Throws SpeechError when a file or the library is missing or the model cannot be loaded.
    static std::shared_ptr<SpotterModel> load(const SpotterFiles &files, const SpotterSettings &settings);
    // The same loaded model, reached through other entry points of the library (the
    // benchmark changes the sound on its way to the spotter so); it keeps `model` alive.
    static std::shared_ptr<SpotterModel> through(const std::shared_ptr<SpotterModel> &model, const SherpaOnnxApi &api);
    ~SpotterModel();

    const SherpaOnnxApi &api() const { return *m_api; }
    const SherpaOnnxKeywordSpotter *spotter() const { return m_spotter; }
    const QSet<QString> &tokens() const { return m_tokens; }
    // The checked copy of the token table the spotter was made with.
    const std::shared_ptr<const CheckedTokens> &checkedTokens() const { return m_checkedTokens; }
    // Streams of one spotter are decoded one at a time.
    QMutex &decodeLock() { return m_decodeLock; }

    // How the model takes its sound: a stream can first be decoded once it holds
    // firstChunkSamples, then again after every chunkShiftSamples more.
    qint64 firstChunkSamples() const { return m_firstChunk; }
    qint64 chunkShiftSamples() const { return m_chunkShift; }

private:
    SpotterModel() = default;
    void measureChunks();
    const SherpaOnnxApi *m_api = nullptr;
    const SherpaOnnxKeywordSpotter *m_spotter = nullptr;
    QSet<QString> m_tokens;
    std::shared_ptr<const CheckedTokens> m_checkedTokens;
    std::shared_ptr<SpotterModel> m_owner; // the model whose spotter this one shares
    QMutex m_decodeLock;
    qint64 m_firstChunk = 0;
    qint64 m_chunkShift = 0;
};

// Runs 16 kHz samples through the spotter with the current keyword list and says what was
// heard: a live phrase, or speech that was none of them (an unsure hearing). Each piece of
// sound goes one way (acceptHeard):
//   sound -> level and voice tracker (VoiceActivity: the room's background, stretches, pauses)
//         -> spotter (feedHeard, flush at a pause, decodeReadyLocked: its keywords)
//         -> second way (SegmentTranscriber: the stretch written out without keyword bias)
//         -> rules (DecoderRules.h: lead, longest-turn, talk-after, most-syllables, agreement, ... each
//            named, switchable, and telling the log when it drops a word)
//         -> decision (decideWaiting, considerSegment, takeEvent). With a
// transcriber model, a stretch of speech in which the spotter took no word is also written
// out without keyword bias, and a live word standing alone there is taken (the second way of
// hearing). Synchronous; the engine runs it on its own thread, the benchmark directly.
class KeywordDecoder
{
public:
    struct Event
    {
        enum Kind { Heard, Unsure };
        Kind kind;
        QString text;        // the phrase, for Heard
        qint64 decidedAt;    // samples of input taken when it was decided
        bool secondWay = false; // heard by the second way, where the spotter took nothing
    };

    KeywordDecoder(std::shared_ptr<SpotterModel> model, const SpotterSettings &settings,
                   std::shared_ptr<TranscriberModel> transcriber = {});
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
    // Samples of input taken since the last restart.
    qint64 samplesTaken() const { return m_samplesTaken; }
    // The input has ended: a short tail of silence lets the last word be decided.
    QList<Event> finish();
    // Forgets the input so far (a new recording follows), keeping the keywords.
    void restart();

    // The next samples carry the game's own sound (its chime and the chime's echo): they are
    // heard as quiet, and nothing in them is speech.
    void ignoreNext(qint64 samples) { m_ignoreLeft = std::max(m_ignoreLeft, samples); }
    bool hasSecondWay() const { return m_transcriber != nullptr; }
    // Adds the second way once its model has loaded (the spotter does not wait for it); it
    // hears from the next sound on.
    void setSecondWay(std::shared_ptr<TranscriberModel> transcriber);


    // The words the rules kept out since the last call, each with its rule and why, once
    // asked to keep them (the speech log has them always).
    void keepDrops(bool keep) { m_keepDrops = keep; }
    QList<Drop> takeDrops() { return std::exchange(m_drops, {}); }

private:
    // Tells speech from quiet by loudness against the background, so that speech which was
    // no keyword can be reported as an unsure hearing. Silence and short knocks say nothing.
    class VoiceActivity
    {
    public:
        struct Findings
        {
            bool paused = false;         // the sound has just been down at the background for the pause time
            bool unheardSpeech = false;  // a stretch of speech without any keyword has ended
        };
        explicit VoiceActivity(int pauseFrames = 0, bool louderRoom = true, bool roomSwing = true, bool echo = true)
            : m_pauseFrames(pauseFrames), m_louderRoom(louderRoom), m_roomSwing(roomSwing), m_echo(echo)
        {
        }
        Findings take(const float *samples, qsizetype count);
        // Time passes without sound to judge (the game's own sound): quiet, the background kept.
        Findings skip(qsizetype count);
        void keywordHeard() { m_keywordInSegment = true; }
        // Whether the voice-activity model hears a voice now (without one: always).
        void setVoiceHeard(bool heard) { m_voiceHeard = heard; }
        bool keywordInSegment() const { return m_keywordInSegment; }
        void keywordWithdrawn(bool earlierKeyword) { m_keywordInSegment = earlierKeyword; }
        // Between stretches of speech, or paused in one.
        bool quiet() const { return !m_inSegment || m_paused; }
        // No speech, and nothing clearly above the background for half a second.
        bool roomQuiet() const { return !m_inSegment && m_sinceSound >= 50; }
        // No speech, and nothing as loud as speech over the background, for that long: a
        // quiet room's tone may still swing.
        bool roomStill(int frames) const { return !m_inSegment && m_sinceLoud >= frames; }
        qint64 frames() const { return m_frames; }
        // Speech since that frame that rises clearly above the quietest sound since then: new
        // syllables, and not the dying echo of the last word or a steady noise.
        // Only frames at least atLeastDb loud count (none: every such frame).
        int risenSpeechFramesSince(qint64 frame, std::optional<double> atLeastDb = std::nullopt) const;
        // The same in a steady noise, where the voice stands only a little above it: frames
        // that rise that far above the quietest since, whether loud enough for speech or not.
        int risenFramesSince(qint64 frame, double riseDb) const;
        double floorDb() const { return m_floorDb; }
        // Speech of the current stretch within the last seconds that is at least that loud,
        // since the last time nothing that loud was heard for as long as ends a stretch.
        int loudSpeechMsSoFar(double atLeastDb) const;
        // The loudest 10 ms since that frame (within the last seconds).
        double loudestSince(qint64 frame) const;
        // The loudest frame of the syllable sounding at `from`, up to `to`: the syllable is over
        // where the sound falls clearly below its loudest (`from` when no frame is kept).
        qint64 syllablePeak(qint64 from, qint64 to) const;
        // The mean loudness of the speech since that frame (the loudest 10 ms without any).
        double speechLevelSince(qint64 frame) const;
        // The mean loudness of the speech between those frames; none with fewer speech frames.
        std::optional<double> speechLevelBetween(qint64 from, qint64 to, int fewestFrames = 1) const;
        // Speech in the current stretch (or the last one, while it may still go on).
        int speechMsSoFar() const { return m_speechFrames * 10; }
        // Speech of the current stretch since the voice last stopped for a moment (or since
        // the stretch began).
        int speechSinceStopMs() const { return m_sinceStopSpeechFrames * 10; }
        // How long the voice has been down at the background in the current stretch (its
        // echo does not count: the second way looked at sentences at their commas).
        int pausedMs() const { return m_inSegment ? m_belowLineFrames * 10 : 0; }
        void reset() { *this = VoiceActivity(m_pauseFrames, m_louderRoom, m_roomSwing, m_echo); }

    private:
        static constexpr int EndQuietFrames = 50; // half a second of quiet ends a stretch
        // How far the sound falls between two syllables, and rises again for the next.
        static constexpr double DipDb = 10;
        void frame(const float *samples, Findings &findings);
        void quietFrame(Findings &findings);
        // One frame of that loudness: speech or not, down at the background or not.
        // `down`: down at the background, or (`echoFrames` > 0) the fading echo of the voice.
        void step(double db, bool speech, bool down, Findings &findings, int echoFrames = 0);
        // How many of the last frames, up to this one, are the fading echo of the voice (0: none).
        int echoFrames(double db) const;
        // The frames since that frame (within the last seconds) that count, each judged with
        // the quietest frame from there up to it.
        template<typename Counts>
        int framesSince(qint64 frame, Counts counts) const;
        int m_pauseFrames;
        bool m_louderRoom; // the rules of that name
        bool m_roomSwing;
        bool m_echo;
        bool m_paused = false;    // down at the background, or only the voice's echo, for the pause time
        bool m_pauseTold = false; // down at the background for the pause time
        int m_belowLineFrames = 0;
        float m_partial[160] = {};
        int m_partialCount = 0;
        double m_floorDb = 0;
        bool m_floorKnown = false;
        qint64 m_frames = 0;
        // The quietest frames of the last seconds, oldest first, each quieter than the next.
        std::deque<std::pair<qint64, double>> m_recentQuietest;
        bool m_voiceHeard = true;
        bool m_inSegment = false;
        qint64 m_segmentStart = 0; // frame
        bool m_keywordInSegment = false;
        int m_speechFrames = 0;
        int m_sinceStopSpeechFrames = 0;
        int m_lowFrames = 0; // frames in a row well under the stretch's loudest
        double m_segmentPeakDb = -120;
        int m_quietFrames = 0;
        int m_pausedFrames = 0;
        int m_sinceSound = 0; // frames since one clearly above the background
        int m_sinceLoud = 0;  // frames since one as far above it as speech
        struct Loudness
        {
            float db;
            bool speech;
        };
        std::deque<Loudness> m_recent; // the last ten seconds, oldest first
        std::deque<float> m_between; // the room between stretches of speech, oldest first
        double m_swingDb = 0;        // how far the room's own sound swings above the background
        double m_roomDb = 0;         // the room's usual level over the background
        double m_segmentPower = 0;   // of the speech in the current stretch
    };

    void feedStream(const float *samples, qsizetype count);
    // Feeds the spotter the input it has not heard yet, unless the room has been quiet long
    // enough for it to rest.
    void feedHeard(const float *samples, qsizetype count);
    // The voice has paused: lets the spotter decide on the sound so far at once.
    void flush(QList<Event> &events);
    void decodeReady(QList<Event> &events);
    void decodeReadyLocked(const SherpaOnnxApi &api, const SherpaOnnxKeywordSpotter *spotter, QList<Event> &events);
    // A keyword found while the voice went on, waiting to see whether the talk goes on.
    struct Waiting
    {
        Event event;
        qint64 foundFrame;
        qint64 talkFromFrame; // talk after the word counts from here
        bool earlierKeyword; // in the same stretch of speech
        // Talk counts against the word only this loud (none: all talk): set where the word
        // stands out from a television's talk before it.
        std::optional<double> talkFloor;
        int wordSyllables = 0; // as the second way writes the keyword out
        int syllablesWhenFound = 0; // the second way's syllables in the stretch then
        // In a steady noise, how far a new syllable rises above the quietest since (0: the
        // voice stands clear of the background, and only speech counts).
        double noiseRiseDb = 0;
        QString tag;
    };
    // The quiet before the word's stretch, when the word must agree with the second way
    // (rule "agreement").
    std::optional<qint64> needsAgreement(const Waiting &word) const;
    // Takes a word the spotter found, unless the second way heard another where it must agree.
    void takeSpotterWord(const Waiting &word, QList<Event> &events);
    // Where the word stands well above the talk before it, the level between the two.
    std::optional<double> talkFloorFor(qint64 wordFrom, double wordDb) const;
    // Whether a keyword after that much talk in its turn may be a child's.
    bool leadAllowed(int leadMs, int wordMs, bool overBackgroundTalk) const;
    void decideWaiting(QList<Event> &events);
    // The input sample the spotter's stream had reached at that sample of its own.
    qint64 inputSampleOf(qint64 streamSample) const;
    // Where on the stream the spotter heard a keyword's last sound (-1: not known).
    qint64 streamSampleOfLastSound(float lastSoundSeconds) const;
    // ...and where it heard another of its sounds, on the same clock.
    qint64 streamSampleOfSound(float soundSeconds, float lastSoundSeconds) const;
    // The voice detector's frame where the keyword just found began (a second back, when the
    // spotter's times do not place it).
    qint64 wordStartFrame(float firstSoundSeconds, float lastSoundSeconds) const;
    // Where talk after a keyword starts to count: the loudest moment of its last syllable,
    // found from the spotter's time of its last token (where the spotter reported it, when
    // that time is not known).
    qint64 talkCountedFrom(std::optional<float> lastSoundSeconds) const;
    // The syllables the second way has written out in the stretch of speech going on, or in
    // the one that has just ended (none without the second way).
    int syllablesInStretch() const;
    // How many syllables the keyword with that tag has.
    int syllablesOf(const QString &tag) const { return int(syllablesFor(tag).size()); }
    QStringList syllablesFor(const QString &tag) const;
    // Whether the second way heard too much besides the keyword for a child's turn.
    // (and drops the word, by that name, when it did).
    bool partOfSentence(const Waiting &waiting, const QString &word);
    // A rule kept that word out: logged and kept for takeDrops().
    void drop(Rule rule, const QString &word, const QString &why);
    QString wordOf(const QString &tag) const;
    void acceptHeard(const float *samples, qsizetype count, QList<Event> &events);
    void acceptIgnored(qsizetype count, QList<Event> &events);
    // The second way: a finished stretch of speech in which the spotter took no word.
    // A stretch written out so far (soFar) is looked at again when it ends.
    void considerSegment(const SegmentTranscriber::Segment &segment, QList<Event> &events, bool soFar = false);
    // The keyword the spotter hears in the stretch's sound made lower and quicker, as a
    // grown-up would say it (a child's high voice is far from what the model learnt).
    std::optional<QString> loweredVoiceWord(const SegmentTranscriber::Segment &segment);
    // Whether a word heard at a shift past the first is heard at a shift beside it too, and
    // agrees with what the second way wrote of the stretch.
    bool holdsAtFurtherShift(const QString &tag, const SegmentTranscriber::Segment &segment, double cents);
    // The last keyword a fresh spotter stream finds in that sound.
    std::optional<QString> spottedIn(const QList<float> &sound);
    void takeEvent(const Event &event, QList<Event> &events);
    void afterSound(const VoiceActivity::Findings &found, const QList<SegmentTranscriber::Segment> &segments,
                    QList<Event> &events);

    std::shared_ptr<SpotterModel> m_model;
    SpotterSettings m_settings;
    const SherpaOnnxOnlineStream *m_stream = nullptr;
    KeywordList m_keywords;
    VoiceActivity m_voice;
    std::optional<Waiting> m_waiting;
    qint64 m_samplesTaken = 0;
    // The stream's own count: sound fed (the silent tails too), and chunks decoded.
    qint64 m_streamSamples = 0;
    qint64 m_streamChunks = 0;
    qint64 m_streamStart = 0; // input sample where the stream began
    // The silent tails given at pauses (stream sample, length), the last seconds' only, and
    // the length of those let go. Input the spotter did not hear while it rested is there with
    // a negative length.
    std::deque<std::pair<qint64, qint64>> m_silentTails;
    qint64 m_trimmedTailSamples = 0;
    // The last moment of input while the spotter rests, heard first when it wakes, and all
    // the input it has skipped.
    std::deque<float> m_restedSound;
    qint64 m_restedSamples = 0;
    qint64 m_ignoreLeft = 0;

    std::unique_ptr<SegmentTranscriber> m_transcriber;
    QList<SyllableWord> m_syllableWords;
    // Stretches written out while a keyword of the spotter still waited: judged after it.
    QList<SegmentTranscriber::Segment> m_heldSegments;
    qint64 m_lastTakenAt = -1;       // input sample where the last word was taken
    qint64 m_spotterDeafUntil = -1;  // the second way took a word the spotter may still find
    bool m_unsurePending = false;    // speech without a word, told once the second way is done
    bool m_keepDrops = false;
    bool m_silentDrops = false; // a stretch looked at before its end: its drops come at the end
    qint64 m_lookedAt = -1;     // the stretch the second way last looked at before its end
    QList<Drop> m_drops;
};

} // namespace speech
