// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "KeywordDecoder.h"

#include "speech/audio/VoiceShift.h"

#include "ModelFiles.h"
#include "Pinyin.h"
#include "SpotterTrial.h"
#include "speech/AudioSource.h"
#include "speech/Loudness.h"
#include "speech/SpeechError.h"
#include "speech/SpeechLog.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <exception>
#include <numeric>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace speech {

namespace {

// Keeps the model loaded: it must not follow the library into its unloading at exit.
struct ModelCache
{
    QMutex mutex;
    QHash<QString, std::shared_ptr<SpotterModel>> models;
};

ModelCache &modelCache()
{
    static auto *cache = new ModelCache; // never destroyed, see above
    return *cache;
}

// A keyword the spotter is built with but nobody says: the library needs a starting list,
// and every stream gets its own list later. Its tag is not in any KeywordList.
constexpr char PlaceholderKeyword[] = "A B S I A B S I A B S I :0.01 #0.99 @-";
// Its tokens: the library ends the process when the model's table lacks one of them.
const QStringList &placeholderTokens()
{
    static const QStringList tokens = [] {
        QStringList out;
        for (const QString &field : QString::fromLatin1(PlaceholderKeyword).split(u' ', Qt::SkipEmptyParts)) {
            if (!field.startsWith(u':') && !field.startsWith(u'#') && !field.startsWith(u'@'))
                out << field;
        }
        return out;
    }();
    return tokens;
}

// The voice detector's frames are 10 ms, the spotter's model frames 40 ms.
constexpr qint64 FrameSamples = AudioSource::SampleRate / 100;
constexpr qint64 ModelFrameSamples = 4 * FrameSamples;
// How far back a keyword just found lies: it is found within half a second of its end.
constexpr qint64 WordFrames = 100;
// Where the spotter's token times are known they place the word itself. Its first token comes
// 130-170 ms after the voice detector hears the word begin (145 of 149 clean words said alone).
constexpr qint64 WordOnsetFrames = 20;
constexpr qint64 LongestWordFrames = 300;
// The talk before a word that tells whether the word stands out from it.
constexpr qint64 TalkBeforeFrames = 200;
constexpr int MinTalkFrames = 50;

// Where the spotter placed the keyword's first and last sounds, in seconds on its own clock.
struct SoundTimes
{
    float first = 0;
    float last = 0;
};
std::optional<SoundTimes> soundTimes(const SherpaOnnxKeywordResult &result)
{
    if (result.count <= 0 || !result.timestamps)
        return std::nullopt;
    return SoundTimes{result.timestamps[0], result.timestamps[result.count - 1]};
}

// How long the keyword itself was said, as the spotter's token times place it: from the
// start of its first token to the end of its last (a token is 40 ms of the model's output).
int keywordMs(const SherpaOnnxKeywordResult &result)
{
    if (result.count <= 0 || !result.timestamps)
        return 0;
    const float seconds = result.timestamps[result.count - 1] - result.timestamps[0];
    return std::max(0, int(std::lround(seconds * 1000))) + 40;
}

// A syllable's final as the second way's loose writing still tells it: without its glide
// ("ia" as "a", "uo" as "o") and with a final ng as n.
QString looseFinal(const QString &syllable)
{
    const std::optional<pinyin::Syllable> parsed = pinyin::parseSyllable(syllable);
    QString f = parsed ? parsed->final : syllable;
    f.replace(u'ü', u'v');
    if (f.endsWith(u"ng"_s))
        f.chop(1);
    if (f == u"ou"_s || f == u"iu"_s)
        return u"o"_s;
    if (f == u"ui"_s)
        return u"ei"_s;
    if (f == u"un"_s || f == u"vn"_s)
        return u"en"_s;
    if (f == u"v"_s)
        return u"u"_s;
    if (f.size() > 1 && (f.startsWith(u'i') || f.startsWith(u'u') || f.startsWith(u'v')))
        f = f.mid(1); // the glide
    return f;
}

// Whether the second way's stretch ends with the word's last vowel: in its last syllable or
// the one before (a particle after the word, or a vowel written out twice).
bool endsAlike(const QString &lastSyllable, const QStringList &written)
{
    const QString wanted = looseFinal(lastSyllable);
    for (qsizetype i = std::max<qsizetype>(0, written.size() - 2); i < written.size(); ++i) {
        if (looseFinal(written[i]) == wanted)
            return true;
    }
    return false;
}

// The most sound taken in one step: what a microphone delivers at a time.
constexpr qsizetype LongestPiece = AudioSource::SampleRate / 50;

// Tail of silence at the end of a finite input, so the spotter sees past the last word.
constexpr int TailSamples = AudioSource::SampleRate * 6 / 5;

// What a resting spotter hears first when it wakes: the moment before the voice.
constexpr qint64 WakeSamples = AudioSource::SampleRate / 2;

} // namespace

// ---- SpotterModel ------------------------------------------------------------------------

std::shared_ptr<SpotterModel> SpotterModel::load(const SpotterFiles &files, const SpotterSettings &settings)
{
    ModelCache &cache = modelCache();
    QMutexLocker lock(&cache.mutex);
    const QString key = QFileInfo(files.modelDir).absoluteFilePath() + u'|' + QString::number(settings.maxActivePaths)
        + u'|' + QString::number(settings.trailingBlanks);
    if (auto model = cache.models.value(key))
        return model;

    if (!files.complete())
        throw SpeechError(u"model files or library missing (%1, %2)"_s.arg(files.modelDir, files.library));

    // The library ends the process on a token table it cannot read, or one that lacks a
    // token of its keywords: it gets a checked copy of the table, never the file itself.
    const std::shared_ptr<const CheckedTokens> checkedTokens = CheckedTokens::of(files.modelDir, placeholderTokens());

    const SherpaOnnxApi *api = &SherpaOnnxApi::load(files.library);

    const QString encoderPath = SpotterFiles::encoder(files.modelDir);
    const QString decoderPath = SpotterFiles::decoder(files.modelDir);
    const QString joinerPath = SpotterFiles::joiner(files.modelDir);
    const QByteArray encoder = encoderPath.toLocal8Bit();
    const QByteArray decoder = decoderPath.toLocal8Bit();
    const QByteArray joiner = joinerPath.toLocal8Bit();
    const QByteArray tokens = checkedTokens->path();

    SherpaOnnxKeywordSpotterConfig config;
    std::memset(&config, 0, sizeof config);
    config.feat_config.sample_rate = AudioSource::SampleRate;
    config.feat_config.feature_dim = 80;
    config.model_config.transducer.encoder = encoder.constData();
    config.model_config.transducer.decoder = decoder.constData();
    config.model_config.transducer.joiner = joiner.constData();
    config.model_config.tokens = tokens.constData();
    // One thread: the other core belongs to the game's screens.
    config.model_config.num_threads = 1;
    config.model_config.provider = "cpu";
    config.max_active_paths = settings.maxActivePaths;
    config.num_trailing_blanks = settings.trailingBlanks;
    config.keywords_score = settings.boost;
    config.keywords_threshold = settings.threshold3;
    config.keywords_buf = PlaceholderKeyword;
    config.keywords_buf_size = int32_t(std::strlen(PlaceholderKeyword));

    // A model that is not the one the build checked may make the library end the process
    // or crash (a missing entry in its metadata, a model of another kind): it is tried in a
    // child process first.
    if (!isAsBuilt(encoderPath) || !isAsBuilt(decoderPath) || !isAsBuilt(joinerPath)) {
        if (const QString failed = spotterTrial(*api, config); !failed.isEmpty())
            throw SpeechError(u"the keyword model in %1 could not be loaded: %2"_s.arg(files.modelDir, failed));
    }

    // The library lets C++ exceptions out (a damaged model file throws): catch them here so
    // that a broken model costs the speech, not the game.
    const SherpaOnnxKeywordSpotter *spotter = nullptr;
    QString why;
    try {
        spotter = api->createKeywordSpotter(&config);
    } catch (const std::exception &e) {
        why = QString::fromLocal8Bit(e.what());
    } catch (...) {
        why = u"unknown failure"_s;
    }
    if (!spotter)
        throw SpeechError(u"the keyword model in %1 could not be loaded: %2"_s.arg(files.modelDir, why));
    std::shared_ptr<SpotterModel> model(new SpotterModel);
    model->m_api = api;
    model->m_spotter = spotter;
    model->m_tokens = checkedTokens->table().sounds();
    model->m_checkedTokens = checkedTokens;
    model->measureChunks();
    cache.models.insert(key, model);
    return model;
}

void SpotterModel::measureChunks()
{
    // The chunk size is the model's own: watch when a stream of silence becomes ready.
    const SherpaOnnxOnlineStream *stream = nullptr;
    try {
        stream = m_api->createKeywordStreamWithKeywords(m_spotter, PlaceholderKeyword);
    } catch (...) {
        return;
    }
    if (!stream)
        return;
    const QList<float> piece(160, 0.0f);
    QList<qint64> readyAt;
    qint64 fed = 0;
    try {
        while (readyAt.size() < 3 && fed < 10 * AudioSource::SampleRate) {
            m_api->acceptWaveform(stream, AudioSource::SampleRate, piece.constData(), int32_t(piece.size()));
            fed += piece.size();
            while (readyAt.size() < 3 && m_api->isKeywordStreamReady(m_spotter, stream)) {
                readyAt << fed;
                m_api->decodeKeywordStream(m_spotter, stream);
            }
        }
    } catch (...) {
        readyAt.clear();
    }
    m_api->destroyOnlineStream(stream);
    if (readyAt.size() == 3) {
        m_firstChunk = readyAt[0];
        m_chunkShift = readyAt[2] - readyAt[1];
    }
}

std::shared_ptr<SpotterModel> SpotterModel::through(const std::shared_ptr<SpotterModel> &model, const SherpaOnnxApi &api)
{
    std::shared_ptr<SpotterModel> other(new SpotterModel);
    other->m_api = &api;
    other->m_spotter = model->m_spotter;
    other->m_tokens = model->m_tokens;
    other->m_checkedTokens = model->m_checkedTokens;
    other->m_firstChunk = model->m_firstChunk;
    other->m_chunkShift = model->m_chunkShift;
    other->m_owner = model;
    return other;
}

SpotterModel::~SpotterModel()
{
    if (m_spotter && !m_owner)
        m_api->destroyKeywordSpotter(m_spotter);
}

// ---- KeywordDecoder ----------------------------------------------------------------------

KeywordDecoder::KeywordDecoder(std::shared_ptr<SpotterModel> model, const SpotterSettings &settings,
                               std::shared_ptr<TranscriberModel> transcriber)
    : m_model(std::move(model)), m_settings(settings),
      m_voice(settings.pauseMs > 0 ? std::max(1, settings.pauseMs / 10) : 0, settings.rules.on(Rule::LouderRoom),
              settings.rules.on(Rule::RoomSwing), settings.rules.on(Rule::Echo))
{
    if (transcriber && settings.transcript.enabled && settings.rules.on(Rule::SecondWay))
        m_transcriber = std::make_unique<SegmentTranscriber>(std::move(transcriber), settings.transcript);
}

void KeywordDecoder::setSecondWay(std::shared_ptr<TranscriberModel> transcriber)
{
    if (m_transcriber || !transcriber || !m_settings.transcript.enabled || !m_settings.rules.on(Rule::SecondWay))
        return;
    m_transcriber = std::make_unique<SegmentTranscriber>(std::move(transcriber), m_settings.transcript);
    m_transcriber->startAt(m_samplesTaken);
}

KeywordDecoder::~KeywordDecoder()
{
    clearKeywords();
}

bool KeywordDecoder::setKeywords(const KeywordList &keywords)
{
    clearKeywords();
    if (keywords.isEmpty())
        return true;
    const QByteArray text = keywords.text();
    try {
        m_stream = m_model->api().createKeywordStreamWithKeywords(m_model->spotter(), text.constData());
    } catch (...) {
        m_stream = nullptr;
    }
    if (!m_stream)
        return false;
    m_keywords = keywords;
    m_syllableWords = syllableWords(keywords);
    m_streamSamples = 0;
    m_streamChunks = 0;
    m_streamStart = m_samplesTaken;
    m_silentTails.clear();
    m_trimmedTailSamples = 0;
    m_restedSound.clear();
    m_restedSamples = 0;
    return true;
}

void KeywordDecoder::clearKeywords()
{
    if (m_stream)
        m_model->api().destroyOnlineStream(m_stream);
    m_stream = nullptr;
    m_keywords = KeywordList();
    m_syllableWords.clear();
    m_waiting.reset();
    m_heldSegments.clear();
}

void KeywordDecoder::restart()
{
    const KeywordList keywords = m_keywords;
    setKeywords(keywords);
    m_voice.reset();
    m_samplesTaken = 0;
    m_streamStart = 0;
    if (m_transcriber)
        m_transcriber->restart();
    m_ignoreLeft = 0;
    m_lastTakenAt = -1;
    m_lookedAt = -1;
    m_spotterDeafUntil = -1;
    m_unsurePending = false;
}

QList<KeywordDecoder::Event> KeywordDecoder::accept(const float *samples, qsizetype count)
{
    QList<Event> events;
    if (!m_stream || count <= 0)
        return events;
    while (count > 0) {
        // A microphone's usual piece at most: the spotter's findings are weighed against what
        // the voice detector has heard up to them, and a long piece (the microphone catching
        // up after a stall) would put the whole word after the keyword, as talk going on.
        const qsizetype piece = std::min(count, LongestPiece);
        const qsizetype n = m_ignoreLeft > 0 ? qsizetype(std::min<qint64>(piece, m_ignoreLeft)) : piece;
        if (m_ignoreLeft > 0) {
            acceptIgnored(n, events);
            m_ignoreLeft -= n;
        } else {
            acceptHeard(samples, n, events);
        }
        samples += n;
        count -= n;
    }
    return events;
}

void KeywordDecoder::acceptHeard(const float *samples, qsizetype count, QList<Event> &events)
{
    m_samplesTaken += count;
    feedHeard(samples, count);
    decodeReady(events);
    const QList<SegmentTranscriber::Segment> segments =
        m_transcriber ? m_transcriber->accept(samples, count, m_voice.roomQuiet()) : QList<SegmentTranscriber::Segment>();
    m_voice.setVoiceHeard(!m_transcriber || m_transcriber->inSpeech());
    const VoiceActivity::Findings found = m_voice.take(samples, count);
    if (found.paused)
        flush(events);
    decideWaiting(events);
    afterSound(found, segments, events);
}

void KeywordDecoder::acceptIgnored(qsizetype count, QList<Event> &events)
{
    // The spotter and the second way hear silence; the voice detector only time passing.
    const QList<float> quiet(count, 0.0f);
    m_samplesTaken += count;
    feedHeard(quiet.constData(), count);
    decodeReady(events);
    const VoiceActivity::Findings found = m_voice.skip(count);
    if (found.paused)
        flush(events);
    decideWaiting(events);
    const QList<SegmentTranscriber::Segment> segments =
        m_transcriber ? m_transcriber->accept(quiet.constData(), count) : QList<SegmentTranscriber::Segment>();
    afterSound(found, segments, events);
}

void KeywordDecoder::afterSound(const VoiceActivity::Findings &found, const QList<SegmentTranscriber::Segment> &segments,
                                QList<Event> &events)
{
    m_heldSegments += segments;
    // A keyword of the spotter that still waits may be taken yet: the stretch waits for it.
    if (!m_waiting) {
        const QList<SegmentTranscriber::Segment> ready = std::exchange(m_heldSegments, {});
        for (const SegmentTranscriber::Segment &segment : ready)
            considerSegment(segment, events);
    }
    // Once the voice has been quiet a moment in a stretch in which no word was taken yet, the
    // second way looks at the stretch as it stands: a word said alone is taken then, not when
    // the detector ends the stretch, a tenth of a second or more later. What it keeps out is
    // told at the end.
    const std::optional<qint64> stretchFrom = m_transcriber ? m_transcriber->speechFrom() : std::nullopt;
    const int lookMs = m_settings.transcript.lookAfterQuietMs;
    if (lookMs > 0 && stretchFrom && m_lookedAt != *stretchFrom && !m_waiting && m_heldSegments.isEmpty()
        && m_lastTakenAt < *stretchFrom && m_voice.pausedMs() >= lookMs) {
        m_lookedAt = *stretchFrom;
        if (const std::optional<SegmentTranscriber::Segment> look = m_transcriber->lookNow()) {
            m_silentDrops = true;
            considerSegment(*look, events, true);
            m_silentDrops = false;
        }
    }
    // Speech that held no word is told once the second way has had its say on it too.
    if (found.unheardSpeech)
        m_unsurePending = true;
    if (m_unsurePending && !m_waiting && m_heldSegments.isEmpty() && !(m_transcriber && m_transcriber->inSpeech())) {
        m_unsurePending = false;
        events << Event{Event::Unsure, QString(), m_samplesTaken};
    }
}

void KeywordDecoder::considerSegment(const SegmentTranscriber::Segment &segment, QList<Event> &events, bool soFar)
{
    qCDebug(lcSpeech).noquote() << u"the second way wrote \"%1\" in %2 ms of speech%3"_s.arg(
        segment.syllables.join(u' '), QString::number((segment.end - segment.start) * 1000 / AudioSource::SampleRate),
        soFar ? u" so far"_s : QString());
    // Only where the spotter took nothing: it hears a word it was told of better.
    if (m_lastTakenAt >= segment.start)
        return;
    std::optional<QString> tag = SegmentTranscriber::wordIn(segment, m_syllableWords, m_settings.transcript);
    const bool heardLowered = !tag && m_settings.rules.on(Rule::LoweredVoice) && !m_settings.transcript.loweredCents.isEmpty();
    if (heardLowered)
        tag = loweredVoiceWord(segment);
    // A tag shared by homophones names no single phrase.
    const std::optional<QString> phrase = tag ? m_keywords.phraseFor(*tag) : std::nullopt;
    if (!phrase)
        return;
    if (const auto kept = SegmentTranscriber::keptOut(segment, m_settings.transcript, m_settings.rules, heardLowered)) {
        drop(kept->first, *phrase, kept->second);
        return;
    }
    if (heardLowered)
        qCDebug(lcSpeech).noquote() << u"%1 heard in the lowered voice"_s.arg(*phrase);
    m_voice.keywordHeard();
    // The spotter finds a word up to half a second after it: this one is not heard twice.
    m_spotterDeafUntil = m_samplesTaken + AudioSource::SampleRate * 3 / 5;
    takeEvent(Event{Event::Heard, *phrase, m_samplesTaken, true}, events);
}

std::optional<QString> KeywordDecoder::loweredVoiceWord(const SegmentTranscriber::Segment &segment)
{
    const TranscriptSettings &t = m_settings.transcript;
    // A child's turn after quiet (a television's next phrase comes sooner), in a child's
    // high voice (a grown-up's the spotter has heard as it is).
    if (segment.sound.isEmpty()
        || (!segment.first && segment.quietBefore * 1000 / AudioSource::SampleRate < t.loweredQuietBeforeMs))
        return std::nullopt;
    const double pitchHz = t.loweredFromHz > 0 || t.loweredFurtherFromHz > 0 ? voicePitchHz(segment.sound) : 0;
    if (t.loweredFromHz > 0 && pitchHz < t.loweredFromHz)
        return std::nullopt;
    std::optional<QString> found;
    for (qsizetype i = 0; i < t.loweredCents.size() && !found; ++i) {
        // The further shifts only for a voice higher still, clearly a child's.
        if (i > 0 && t.loweredFurtherFromHz > 0 && pitchHz < t.loweredFurtherFromHz)
            break;
        found = spottedIn(shiftedVoice(segment.sound, t.loweredCents[i], t.loweredTempo));
        if (found && i > 0 && !holdsAtFurtherShift(*found, segment, t.loweredCents[i]))
            found.reset();
    }
    if (!found)
        return std::nullopt;
    // A child's turn: the word and little else, as the second way wrote the stretch out, and
    // no longer than the word said slowly.
    const int besides = int(segment.syllables.size()) - syllablesOf(*found);
    const qint64 speechMs = (segment.end - segment.start) * 1000 / AudioSource::SampleRate;
    const qint64 longestMs = qint64(syllablesOf(*found)) * t.loweredMsPerSyllable + t.loweredMsBesides;
    if (m_settings.rules.on(Rule::MostSyllables) && speechMs > longestMs) {
        drop(Rule::MostSyllables, wordOf(*found),
             u"heard lowered in %1 ms of speech (at most %2 for the word)"_s.arg(speechMs).arg(longestMs));
        return std::nullopt;
    }
    if (m_settings.rules.on(Rule::MostSyllables) && besides > t.loweredMostBesides) {
        drop(Rule::MostSyllables, wordOf(*found),
             u"heard lowered in a stretch of %1 syllables (at most %2 besides the word)"_s.arg(segment.syllables.size()).arg(
                 t.loweredMostBesides));
        return std::nullopt;
    }
    return found;
}

bool KeywordDecoder::holdsAtFurtherShift(const QString &tag, const SegmentTranscriber::Segment &segment, double cents)
{
    const TranscriptSettings &t = m_settings.transcript;
    const double step = t.loweredConfirmCents;
    // A child's word is heard over a range of shifts, a look-alike often at one alone.
    if (step > 0 && spottedIn(shiftedVoice(segment.sound, cents - step, t.loweredTempo)) != tag
        && spottedIn(shiftedVoice(segment.sound, cents + step, t.loweredTempo)) != tag) {
        if (!m_silentDrops)
            qCDebug(lcSpeech).noquote() << u"%1 heard %2 semitones lower, but not %3 semitones either side of it"_s.arg(
                wordOf(tag), QString::number(-cents / 100), QString::number(step / 100));
        return false;
    }
    // ...and where the second way wrote the stretch out, it heard the word's last vowel too
    // (a child's 坦克, written "ta ke", was heard lowered as 帮助).
    const QStringList syllables = syllablesFor(tag);
    if (!segment.syllables.isEmpty() && !syllables.isEmpty() && !endsAlike(syllables.back(), segment.syllables)) {
        if (!m_silentDrops)
            qCDebug(lcSpeech).noquote() << u"%1 heard %2 semitones lower, where the second way wrote \"%3\""_s.arg(
                wordOf(tag), QString::number(-cents / 100), segment.syllables.join(u' '));
        return false;
    }
    return true;
}

std::optional<QString> KeywordDecoder::spottedIn(const QList<float> &sound)
{
    if (sound.isEmpty())
        return std::nullopt;
    const SherpaOnnxApi &api = m_model->api();
    const QByteArray text = m_keywords.text();
    QMutexLocker lock(&m_model->decodeLock());
    const SherpaOnnxOnlineStream *stream = nullptr;
    std::optional<QString> found;
    try {
        stream = api.createKeywordStreamWithKeywords(m_model->spotter(), text.constData());
        if (!stream)
            return std::nullopt;
        const std::vector<float> tail(AudioSource::SampleRate * 6 / 10, 0.0f);
        api.acceptWaveform(stream, AudioSource::SampleRate, sound.constData(), int32_t(sound.size()));
        api.acceptWaveform(stream, AudioSource::SampleRate, tail.data(), int32_t(tail.size()));
        while (api.isKeywordStreamReady(m_model->spotter(), stream)) {
            api.decodeKeywordStream(m_model->spotter(), stream);
            const SherpaOnnxKeywordResult *r = api.getKeywordResult(m_model->spotter(), stream);
            const QString tag = r && r->keyword ? QString::fromUtf8(r->keyword) : QString();
            if (r)
                api.destroyKeywordResult(r);
            if (!tag.isEmpty() && tag != u"-")
                found = tag; // the last one: a child's word ends its turn
        }
    } catch (...) {
        found.reset();
    }
    if (stream)
        api.destroyOnlineStream(stream);
    return found;
}

void KeywordDecoder::drop(Rule rule, const QString &word, const QString &why)
{
    if (m_silentDrops)
        return;
    Drop d{rule, word, why, m_samplesTaken};
    qCDebug(lcSpeech).noquote() << d.text();
    if (m_keepDrops)
        m_drops << std::move(d);
}

QString KeywordDecoder::wordOf(const QString &tag) const
{
    return m_keywords.phraseFor(tag).value_or(tag);
}

void KeywordDecoder::takeEvent(const Event &event, QList<Event> &events)
{
    events << event;
    if (event.kind == Event::Heard) {
        m_lastTakenAt = m_samplesTaken;
        m_unsurePending = false;
    }
}

void KeywordDecoder::feedStream(const float *samples, qsizetype count)
{
    if (!m_stream || count <= 0)
        return;
    m_model->api().acceptWaveform(m_stream, AudioSource::SampleRate, samples, int32_t(count));
    m_streamSamples += count;
}

void KeywordDecoder::feedHeard(const float *samples, qsizetype count)
{
    if (m_settings.rules.on(Rule::Rest) && m_settings.restAfterQuietMs > 0 && m_voice.roomStill(m_settings.restAfterQuietMs / 10)) {
        m_restedSound.insert(m_restedSound.end(), samples, samples + count);
        while (qint64(m_restedSound.size()) > WakeSamples)
            m_restedSound.pop_front();
        m_restedSamples += count;
        return;
    }
    if (m_restedSamples > 0) {
        // The voice that wakes it began in the last piece or two: those are heard first.
        const qint64 kept = qint64(m_restedSound.size());
        m_silentTails.push_back({m_streamSamples, -(m_restedSamples - kept)});
        const std::vector<float> before(m_restedSound.begin(), m_restedSound.end());
        feedStream(before.data(), qsizetype(before.size()));
        m_restedSound.clear();
        m_restedSamples = 0;
    }
    feedStream(samples, count);
}

void KeywordDecoder::flush(QList<Event> &events)
{
    // Silence up to the chunk that holds the sound so far and a margin after it: the spotter
    // decides on the last word now rather than after a third of a second more of the room.
    const qint64 first = m_model->firstChunkSamples();
    const qint64 shift = m_model->chunkShiftSamples();
    if (!m_stream || shift <= 0)
        return;
    const qint64 wanted = m_streamSamples + qint64(m_settings.flushMarginMs) * AudioSource::SampleRate / 1000;
    const qint64 chunks = std::max(m_streamChunks + 1, (wanted + shift - 1) / shift);
    const qint64 needed = first + (chunks - 1) * shift;
    if (needed > m_streamSamples) {
        const QList<float> tail(needed - m_streamSamples, 0.0f);
        m_silentTails.push_back({m_streamSamples, tail.size()});
        // Only the last seconds are ever looked up.
        while (m_silentTails.size() > 1 && m_silentTails.front().first < m_streamSamples - 20 * AudioSource::SampleRate) {
            m_trimmedTailSamples += m_silentTails.front().second;
            m_silentTails.pop_front();
        }
        feedStream(tail.constData(), tail.size());
    }
    decodeReady(events);
}

QList<KeywordDecoder::Event> KeywordDecoder::finish()
{
    const QList<float> tail(TailSamples, 0.0f);
    return accept(tail);
}

void KeywordDecoder::decodeReady(QList<Event> &events)
{
    const SherpaOnnxApi &api = m_model->api();
    const SherpaOnnxKeywordSpotter *spotter = m_model->spotter();
    QMutexLocker lock(&m_model->decodeLock());
    try {
        decodeReadyLocked(api, spotter, events);
    } catch (...) {
        // Nothing sensible can follow a failed decoding step: stop until new keywords come.
        lock.unlock();
        const KeywordList keywords = m_keywords;
        clearKeywords();
        m_keywords = keywords;
    }
}

void KeywordDecoder::decodeReadyLocked(const SherpaOnnxApi &api, const SherpaOnnxKeywordSpotter *spotter,
                                       QList<Event> &events)
{
    while (api.isKeywordStreamReady(spotter, m_stream)) {
        api.decodeKeywordStream(spotter, m_stream);
        ++m_streamChunks;
        const SherpaOnnxKeywordResult *r = api.getKeywordResult(spotter, m_stream);
        const QString tag = r && r->keyword ? QString::fromUtf8(r->keyword) : QString();
        const int wordMs = r ? keywordMs(*r) : 0;
        const std::optional<SoundTimes> times = r ? soundTimes(*r) : std::nullopt;
        const std::optional<float> lastSound = times ? std::optional<float>(times->last) : std::nullopt;
        if (r)
            api.destroyKeywordResult(r);
        if (tag.isEmpty())
            continue;
        if (m_settings.resetAfterKeyword)
            api.resetKeywordStream(spotter, m_stream);
        if (tag == u"-")
            continue; // the placeholder
        if (m_samplesTaken < m_spotterDeafUntil)
            continue; // the word the second way has just taken
        // A child says a command alone or after a word or two; a keyword at the end of longer
        // talk is a television's or a grown-up's sentence. Its stretch of speech ends as one
        // that held no word.
        // Over a television's steady talk, only talk about as loud as the child's word counts.
        // The word is measured from its own start: counted from a second before the report,
        // the first syllables of a long word were taken for the talk before it.
        const qint64 wordFrom = times ? wordStartFrame(times->first, times->last) : m_voice.frames() - WordFrames;
        const std::optional<double> talkFloor = talkFloorFor(wordFrom, m_voice.speechLevelSince(wordFrom));
        const int turnMs = talkFloor ? m_voice.loudSpeechMsSoFar(*talkFloor) : m_voice.speechMsSoFar();
        const QString asLoud = talkFloor ? u" as loud as the word"_s : QString();
        if (m_settings.rules.on(Rule::Lead) && !leadAllowed(turnMs - wordMs, wordMs, talkFloor.has_value())) {
            drop(Rule::Lead, wordOf(tag),
                 u"%1 ms of talk%2 before the word (at most %3)"_s.arg(turnMs - wordMs).arg(asLoud).arg(m_settings.longestLeadMs));
            continue;
        }
        if (m_settings.rules.on(Rule::LongestTurn) && m_settings.longestTurnMs > 0 && turnMs > m_settings.longestTurnMs) {
            drop(Rule::LongestTurn, wordOf(tag),
                 u"a turn of %1 ms of talk%2 (at most %3)"_s.arg(turnMs).arg(asLoud).arg(m_settings.longestTurnMs));
            continue;
        }
        // A keyword still waiting was never taken: it does not count as an earlier one.
        const bool earlierKeyword = m_waiting ? m_waiting->earlierKeyword : m_voice.keywordInSegment();
        m_voice.keywordHeard();
        // A tag shared by homophones names no single phrase: unsure rather than a guess.
        const std::optional<QString> phrase = m_keywords.phraseFor(tag);
        const Event found = phrase ? Event{Event::Heard, *phrase, m_samplesTaken}
                                   : Event{Event::Unsure, QString(), m_samplesTaken};
        // Over a television's talk, the moment after the child's word holds the television's
        // loud syllables as often as more of the child's: there the talk after the word counts
        // from the report, as before (from the word's end, a word more was lost over a
        // television and one over a babble in the benchmark).
        const qint64 talkFrom = talkFloor ? m_voice.frames() : talkCountedFrom(lastSound);
        const double aboveNoise = m_voice.speechLevelSince(wordFrom) - m_voice.floorDb();
        const double noiseRise = !talkFloor && aboveNoise < m_settings.noiseAboveDb ? std::max(3.0, aboveNoise / 3) : 0;
        const Waiting candidate{found, m_voice.frames(), talkFrom, earlierKeyword, talkFloor, syllablesOf(tag),
                                syllablesInStretch(), noiseRise, tag};
        if (m_settings.rules.on(Rule::TalkAfter) && m_settings.talkOnMs > 0)
            m_waiting = candidate; // a newer one replaces it
        else if (!partOfSentence(candidate, wordOf(tag)))
            takeSpotterWord(candidate, events);
        else
            m_voice.keywordWithdrawn(earlierKeyword);
    }
}

bool KeywordDecoder::leadAllowed(int leadMs, int wordMs, bool overBackgroundTalk) const
{
    if (m_settings.longestLeadMs <= 0 || leadMs <= m_settings.longestLeadMs)
        return true;
    // A child who stops before the word it means ("我想要，老虎") may have said more before
    // it; a sentence runs on into its words. Over a television's talk the turn counts only the
    // loud voice, and the television's own breaths are no child's stop: the rule stays out.
    return m_settings.rules.on(Rule::StopBeforeLead) && m_settings.longestLeadWithStopMs > 0 && !overBackgroundTalk
        && leadMs <= m_settings.longestLeadWithStopMs
        && m_voice.speechSinceStopMs() <= wordMs + m_settings.afterStopBesidesWordMs;
}

void KeywordDecoder::decideWaiting(QList<Event> &events)
{
    if (!m_waiting)
        return;
    const qint64 talkedOn = m_waiting->noiseRiseDb > 0
        ? m_voice.risenFramesSince(m_waiting->talkFromFrame, m_waiting->noiseRiseDb)
        : m_voice.risenSpeechFramesSince(m_waiting->talkFromFrame, m_waiting->talkFloor);
    if (talkedOn * 10 >= m_settings.talkOnMs) {
        // Part of somebody's sentence: its stretch of speech ends as one that held no word.
        drop(Rule::TalkAfter, m_waiting->event.text,
             u"%1 ms of talk%2 after the word"_s.arg(talkedOn * 10).arg(m_waiting->talkFloor ? u" as loud as the word"_s : QString()));
        m_voice.keywordWithdrawn(m_waiting->earlierKeyword);
    } else if (const qint64 waitedMs = (m_voice.frames() - m_waiting->foundFrame) * 10;
               m_voice.quiet() || waitedMs >= m_settings.holdMs
               || (m_waiting->talkFloor && m_settings.pauseMs > 0
                   && m_voice.loudestSince(m_voice.frames() - m_settings.pauseMs / 10) < *m_waiting->talkFloor)) {
        // Taken at a pause, after the hold, or (with a television behind) once nothing as
        // loud as the word has been heard for a pause's length; by then the second way has
        // written out most of what was said around it.
        const QString when = m_voice.quiet()                 ? u"at a pause"_s
                             : waitedMs >= m_settings.holdMs ? u"after the hold"_s
                                                             : u"once the background was all there was"_s;
        qCDebug(lcSpeech).noquote() << u"%1 decided %2, %3 ms after the spotter found it"_s.arg(
            m_waiting->event.text, when, QString::number(waitedMs));
        if (partOfSentence(*m_waiting, m_waiting->event.text)) {
            m_voice.keywordWithdrawn(m_waiting->earlierKeyword);
            m_waiting.reset();
            return;
        }
        takeSpotterWord(*m_waiting, events);
    } else {
        return;
    }
    m_waiting.reset();
}

void KeywordDecoder::takeSpotterWord(const Waiting &word, QList<Event> &events)
{
    if (const std::optional<qint64> quietMs = word.event.kind == Event::Heard ? needsAgreement(word) : std::nullopt) {
        // What the second way wrote out of the word's stretch: it ends here if it still goes
        // on (waiting for the detector's end would make the child wait a tenth of a second more).
        QStringList written;
        if (m_transcriber->inSpeech()) {
            if (std::optional<SegmentTranscriber::Segment> cut = m_transcriber->finishNow()) {
                written = cut->syllables;
                m_heldSegments << *std::move(cut);
            }
        } else if (!m_heldSegments.isEmpty()) {
            written = m_heldSegments.back().syllables;
        }
        const QStringList syllables = syllablesFor(word.tag);
        // Nothing written out is no evidence against the word.
        if (!written.isEmpty() && !syllables.isEmpty() && !endsAlike(syllables.back(), written)) {
            drop(Rule::Agreement, word.event.text,
                 u"%1 ms after other talk, the second way wrote \"%2\""_s.arg(*quietMs).arg(written.join(u' ')));
            m_voice.keywordWithdrawn(word.earlierKeyword);
            return;
        }
        qCDebug(lcSpeech).noquote() << u"%1 taken %2 ms after other talk, where the second way wrote \"%3\""_s.arg(
            word.event.text, QString::number(*quietMs), written.join(u' '));
    }
    Event taken = word.event;
    taken.decidedAt = m_samplesTaken;
    takeEvent(taken, events);
}

std::optional<qint64> KeywordDecoder::needsAgreement(const Waiting &word) const
{
    if (!m_settings.rules.on(Rule::Agreement) || !m_transcriber || word.talkFloor || word.wordSyllables <= 0
        || word.wordSyllables > m_settings.agreeMostSyllables)
        return std::nullopt;
    std::optional<qint64> quiet;
    if (m_transcriber->inSpeech())
        quiet = m_transcriber->quietBeforeSpeech();
    else if (!m_heldSegments.isEmpty() && !m_heldSegments.back().first)
        quiet = m_heldSegments.back().quietBefore;
    if (!quiet)
        return std::nullopt;
    const qint64 ms = *quiet * 1000 / AudioSource::SampleRate;
    if (ms < m_settings.agreeQuietFromMs || ms >= m_settings.agreeQuietToMs)
        return std::nullopt;
    return ms;
}

qint64 KeywordDecoder::inputSampleOf(qint64 streamSample) const
{
    // The silent tails given to the spotter at pauses are no sound the voice detector heard.
    qint64 silent = m_trimmedTailSamples;
    for (const auto &[at, length] : m_silentTails) {
        if (streamSample < at)
            break;
        if (streamSample < at + length)
            return m_streamStart + at - silent; // inside a tail: where the sound stopped
        silent += length;
    }
    return m_streamStart + streamSample - silent;
}

qint64 KeywordDecoder::streamSampleOfLastSound(float lastSoundSeconds) const
{
    return streamSampleOfSound(lastSoundSeconds, lastSoundSeconds);
}

qint64 KeywordDecoder::streamSampleOfSound(float soundSeconds, float lastSoundSeconds) const
{
    // The spotter's token times count from where its search last started afresh, which is
    // not told: it starts over by itself after a second and a half without a sound. But it
    // reports a keyword in the chunk it has just decoded, as soon as the trailing blanks
    // after the last sound are in, which places that start on the stream.
    const qint64 shift = m_model->chunkShiftSamples();
    const qint64 framesPerChunk = shift / ModelFrameSamples;
    if (framesPerChunk <= 0 || m_streamChunks <= 0)
        return -1;
    const qint64 lastFrame = std::llround(double(lastSoundSeconds) * AudioSource::SampleRate / ModelFrameSamples);
    const qint64 chunksSinceStart = (lastFrame + m_settings.trailingBlanks + 1) / framesPerChunk;
    const qint64 startChunk = m_streamChunks - 1 - chunksSinceStart;
    if (startChunk < 0)
        return -1;
    const qint64 soundFrame = std::llround(double(soundSeconds) * AudioSource::SampleRate / ModelFrameSamples);
    return startChunk * shift + soundFrame * ModelFrameSamples;
}

qint64 KeywordDecoder::wordStartFrame(float firstSoundSeconds, float lastSoundSeconds) const
{
    const qint64 found = m_voice.frames();
    const qint64 streamSample = streamSampleOfSound(firstSoundSeconds, lastSoundSeconds);
    const qint64 fallback = found - WordFrames;
    if (streamSample < 0)
        return fallback;
    const qint64 first = inputSampleOf(streamSample) / FrameSamples - WordOnsetFrames;
    // A word of four syllables said slowly and found half a second after it: anything further
    // off is not this word's time.
    if (first < found - LongestWordFrames || first > found)
        return fallback;
    return first;
}

qint64 KeywordDecoder::talkCountedFrom(std::optional<float> lastSoundSeconds) const
{
    const qint64 found = m_voice.frames();
    const qint64 streamSample = lastSoundSeconds ? streamSampleOfLastSound(*lastSoundSeconds) : -1;
    if (!m_settings.rules.on(Rule::LastVowel) || m_settings.lastVowelMs < 0 || streamSample < 0)
        return found;
    const qint64 lastToken = inputSampleOf(streamSample) / FrameSamples;
    // The spotter reports a word within half a second of its end; anything further off is not
    // this word's time.
    if (lastToken < found - WordFrames || lastToken > found)
        return found;
    // The last token comes as its vowel begins, and the vowel still swells: the word ends
    // where its last syllable is loudest.
    return m_voice.syllablePeak(lastToken, std::min(found, lastToken + m_settings.lastVowelMs / 10));
}

int KeywordDecoder::syllablesInStretch() const
{
    if (!m_transcriber)
        return 0;
    if (m_transcriber->inSpeech())
        return int(m_transcriber->syllablesSoFar().size());
    return m_heldSegments.isEmpty() ? 0 : int(m_heldSegments.back().syllables.size());
}

QStringList KeywordDecoder::syllablesFor(const QString &tag) const
{
    for (const SyllableWord &w : m_syllableWords) {
        if (w.tag == tag)
            return w.syllables;
    }
    return {};
}

bool KeywordDecoder::partOfSentence(const Waiting &waiting, const QString &word)
{
    // Over a television the second way writes its talk out as well: it tells nothing there.
    if (!m_settings.rules.on(Rule::MostSyllables) || m_settings.mostSyllablesBesidesWord <= 0 || !m_transcriber
        || waiting.talkFloor)
        return false;
    const int besides = std::max(waiting.syllablesWhenFound, syllablesInStretch()) - waiting.wordSyllables;
    if (besides <= m_settings.mostSyllablesBesidesWord)
        return false;
    drop(Rule::MostSyllables, word,
         u"%1 syllables besides the word (at most %2)"_s.arg(besides).arg(m_settings.mostSyllablesBesidesWord));
    return true;
}

std::optional<double> KeywordDecoder::talkFloorFor(qint64 wordFrom, double wordDb) const
{
    if (!m_settings.rules.on(Rule::Foreground) || m_settings.foregroundDb <= 0)
        return std::nullopt;
    // A child alone, or a voice as loud as the talk around it (a television's own sentence):
    // all talk counts. (A syllable or two before the word is not a television.)
    const std::optional<double> beforeDb = m_voice.speechLevelBetween(wordFrom - TalkBeforeFrames, wordFrom, MinTalkFrames);
    if (!beforeDb || wordDb - *beforeDb < m_settings.foregroundDb)
        return std::nullopt;
    return (wordDb + *beforeDb) / 2;
}

// ---- voice activity ----------------------------------------------------------------------

int KeywordDecoder::VoiceActivity::loudSpeechMsSoFar(double atLeastDb) const
{
    const auto size = qsizetype(m_recent.size());
    const qsizetype from = size - qsizetype(std::clamp<qint64>(m_frames - m_segmentStart, 0, size));
    // A television that never pauses makes one endless stretch: the loud voice's turn starts
    // after the last moment nothing that loud was heard for as long as ends a stretch.
    int loud = 0, sinceLoud = 0;
    for (qsizetype i = from; i < size && m_inSegment; ++i) {
        if (m_recent[i].speech && m_recent[i].db >= atLeastDb) {
            loud = sinceLoud >= EndQuietFrames ? 1 : loud + 1;
            sinceLoud = 0;
        } else {
            ++sinceLoud;
        }
    }
    return loud * 10;
}

qint64 KeywordDecoder::VoiceActivity::syllablePeak(qint64 from, qint64 to) const
{
    const auto size = qsizetype(m_recent.size());
    qint64 peak = from;
    double peakDb = -1000;
    for (qint64 f = std::max(from, m_frames - size); f <= to && f < m_frames; ++f) {
        const double db = m_recent[size - (m_frames - f)].db;
        if (db > peakDb) {
            peakDb = db;
            peak = f;
        } else if (db < peakDb - DipDb) {
            break; // the syllable is over
        }
    }
    return peak;
}

double KeywordDecoder::VoiceActivity::speechLevelSince(qint64 frame) const
{
    return speechLevelBetween(frame, m_frames).value_or(loudestSince(frame));
}

std::optional<double> KeywordDecoder::VoiceActivity::speechLevelBetween(qint64 from, qint64 to, int fewestFrames) const
{
    const auto size = qsizetype(m_recent.size());
    const qsizetype first = size - qsizetype(std::clamp<qint64>(m_frames - from, 0, size));
    const qsizetype end = size - qsizetype(std::clamp<qint64>(m_frames - to, 0, size));
    double power = 0;
    int frames = 0;
    for (qsizetype i = first; i < end; ++i) {
        if (m_recent[i].speech) {
            power += std::pow(10.0, m_recent[i].db / 10);
            ++frames;
        }
    }
    if (frames < std::max(fewestFrames, 1))
        return std::nullopt;
    return loudness::dbfs(power / frames);
}

double KeywordDecoder::VoiceActivity::loudestSince(qint64 frame) const
{
    const auto size = qsizetype(m_recent.size());
    const qsizetype from = size - qsizetype(std::clamp<qint64>(m_frames - frame, 0, size));
    double loudest = -120;
    for (qsizetype i = from; i < size; ++i)
        loudest = std::max(loudest, double(m_recent[i].db));
    return loudest;
}

template<typename Counts>
int KeywordDecoder::VoiceActivity::framesSince(qint64 frame, Counts counts) const
{
    const qint64 back = m_frames - std::max<qint64>(frame, 0);
    if (back <= 0)
        return 0;
    const auto size = qsizetype(m_recent.size());
    const qsizetype from = size - qsizetype(std::min<qint64>(back, size));
    double quietest = m_recent[from].db;
    int counted = 0;
    for (qsizetype i = from; i < size; ++i) {
        quietest = std::min(quietest, double(m_recent[i].db));
        counted += counts(m_recent[i], quietest) ? 1 : 0;
    }
    return counted;
}

int KeywordDecoder::VoiceActivity::risenFramesSince(qint64 frame, double riseDb) const
{
    return framesSince(frame, [this, riseDb](const Loudness &f, double quietest) {
        return f.db > quietest + riseDb && f.db > m_floorDb + riseDb;
    });
}

int KeywordDecoder::VoiceActivity::risenSpeechFramesSince(qint64 frame, std::optional<double> atLeastDb) const
{
    return framesSince(frame, [atLeastDb](const Loudness &f, double quietest) {
        return f.speech && f.db > quietest + DipDb && f.db >= atLeastDb.value_or(-120);
    });
}

KeywordDecoder::VoiceActivity::Findings KeywordDecoder::VoiceActivity::skip(qsizetype count)
{
    Findings findings;
    constexpr int FrameSize = int(std::size(decltype(m_partial){}));
    while (count > 0) {
        const int take = int(std::min<qsizetype>(count, FrameSize - m_partialCount));
        std::fill(m_partial + m_partialCount, m_partial + m_partialCount + take, 0.0f);
        m_partialCount += take;
        count -= take;
        if (m_partialCount == FrameSize) {
            quietFrame(findings);
            m_partialCount = 0;
        }
    }
    return findings;
}

KeywordDecoder::VoiceActivity::Findings KeywordDecoder::VoiceActivity::take(const float *samples, qsizetype count)
{
    Findings findings;
    constexpr int FrameSize = int(std::size(decltype(m_partial){}));
    while (count > 0) {
        const int take = int(std::min<qsizetype>(count, FrameSize - m_partialCount));
        std::copy(samples, samples + take, m_partial + m_partialCount);
        m_partialCount += take;
        samples += take;
        count -= take;
        if (m_partialCount == FrameSize) {
            frame(m_partial, findings);
            m_partialCount = 0;
        }
    }
    return findings;
}

void KeywordDecoder::VoiceActivity::frame(const float *samples, Findings &findings)
{
    // 10 ms frames. Speech: clearly above the background and not whisper-quiet. A stretch
    // ends after half a second of quiet; under a quarter second of speech is a knock or a
    // cough, not a word. A pause, which lets the spotter decide at once, is shorter, and
    // only counts the sound that is down at the background: the weak end of a quiet syllable
    // is no pause.
    constexpr double AboveFloorDb = 12, QuietestSpeechDb = -50, LowestFloorDb = -75, PauseAboveFloorDb = 6;
    constexpr qint64 BackgroundWindowFrames = 200;

    const double db = loudness::dbfs(loudness::power(samples, 160));

    if (!m_floorKnown) {
        m_floorDb = std::max(db, LowestFloorDb);
        m_floorKnown = true;
    } else if (db < m_floorDb) {
        m_floorDb = std::max(db, LowestFloorDb);
    } else {
        m_floorDb += 0.002 * (db - m_floorDb); // the background may grow louder, slowly
    }
    // Speech dips between its syllables; a sound that has not dipped for two seconds is the
    // background (a television turned on, a fan), and not a long word.
    while (!m_recentQuietest.empty() && m_recentQuietest.back().second >= db)
        m_recentQuietest.pop_back();
    m_recentQuietest.emplace_back(m_frames, db);
    while (m_recentQuietest.front().first <= m_frames - BackgroundWindowFrames)
        m_recentQuietest.pop_front();
    if (m_frames >= BackgroundWindowFrames)
        m_floorDb = std::max(m_floorDb, m_recentQuietest.front().second);
    // A sound that stays level while the voice detector hears no voice in it (a fan, the
    // room of a television switched on) is the background within a fraction of a second, so
    // that a word said right after it still ends in a pause. Only a clear rise counts: in a
    // room that was that loud all along the quietest frame stays the background, and lifting
    // it to the steady level lost words in noise (pink noise 5 dB under the voice: 88 words
    // of 320 and one wrong, against 94 and none).
    constexpr qsizetype SteadyFrames = 40;
    constexpr double SteadyRangeDb = 8, SteadyRiseDb = 5;
    if (m_louderRoom && !m_voiceHeard && qsizetype(m_recent.size()) >= SteadyFrames - 1) {
        std::array<float, SteadyFrames> last;
        std::transform(m_recent.end() - (SteadyFrames - 1), m_recent.end(), last.begin(),
                       [](const Loudness &l) { return l.db; });
        last.back() = float(db);
        std::sort(last.begin(), last.end());
        const double low = last[SteadyFrames / 10], high = last[SteadyFrames - 1 - SteadyFrames / 10];
        if (high - low < SteadyRangeDb && low - 1 > m_floorDb + SteadyRiseDb)
            m_floorDb = low - 1;
    }
    ++m_frames;

    const bool speech = db > m_floorDb + AboveFloorDb && db > QuietestSpeechDb;
    m_sinceLoud = db > m_floorDb + AboveFloorDb ? 0 : m_sinceLoud + 1;
    // A quiet room's own tone (a computer's fan, the street) swings a few dB from one 10 ms to
    // the next, and its peaks cross the pause line: the pause after a word was found late
    // (over a room's tone 25 dB under the voice, 434 ms from the word's end to the decision at
    // the 95th percentile). Within a child's short turn, and where the voice stands well clear
    // of the room, the line sits above the room's usual swing; over long talk a television's
    // short gaps inside a sentence would become pauses and let its words in, and over a loud
    // noise the soft end of a word would.
    constexpr double SwingMarginDb = 2, HighestPauseLineDb = 8, ClearOfRoomDb = 20;
    constexpr int ShortTurnFrames = 120;
    constexpr qsizetype BetweenFrames = 200, FewestBetweenFrames = 20;
    double pauseLine = m_floorDb + PauseAboveFloorDb;
    if (m_roomSwing && m_inSegment && m_speechFrames > 0 && m_speechFrames <= ShortTurnFrames
        && loudness::dbfs(m_segmentPower / m_speechFrames) - (m_floorDb + m_roomDb) >= ClearOfRoomDb) {
        pauseLine = m_floorDb + std::clamp(m_swingDb + SwingMarginDb, PauseAboveFloorDb, HighestPauseLineDb);
    }
    if (!m_inSegment && !speech) {
        m_between.push_back(float(db - m_floorDb));
        if (qsizetype(m_between.size()) > BetweenFrames)
            m_between.pop_front();
    }
    if (speech && !m_inSegment) {
        // The room as it was before this stretch: its usual level and its swing (the 90th
        // percentile), over the background.
        m_segmentPower = 0;
        m_swingDb = 0;
        m_roomDb = 0;
        if (qsizetype(m_between.size()) >= FewestBetweenFrames) {
            std::vector<float> sorted(m_between.begin(), m_between.end());
            std::sort(sorted.begin(), sorted.end());
            m_swingDb = sorted[sorted.size() * 9 / 10];
            m_roomDb = sorted[sorted.size() / 2];
        }
    }
    // In a reverberant room the voice does not stop: its echo dies away over half a second
    // or more, loud enough over a quiet room to count as speech, and the word waited for the
    // longest hold. Sound well under the stretch's loudest that has only fallen for a pause's
    // length is that echo, not speech; a new syllable rises again.
    const bool belowLine = db < pauseLine;
    const int echo = m_echo && m_inSegment && !belowLine ? echoFrames(db) : 0;
    if (speech && echo == 0)
        m_segmentPower += std::pow(10.0, db / 10);
    step(db, speech && echo == 0, belowLine || echo > 0, findings, echo);
}

int KeywordDecoder::VoiceActivity::echoFrames(double db) const
{
    // A pause's length (the stop inside a turn is as long), its first and last 50 ms
    // compared: an echo that takes a second to die away falls some 9 dB in that time, one
    // that takes two seconds 4 dB.
    constexpr int Frames = 15, EndFrames = 5;
    constexpr double UnderLoudestDb = 20, FallDb = 3, RiseDb = 2;
    if (qsizetype(m_recent.size()) < Frames - 1 || m_frames - m_segmentStart < Frames)
        return 0;
    std::array<float, Frames> last;
    std::transform(m_recent.end() - (Frames - 1), m_recent.end(), last.begin(), [](const Loudness &l) { return l.db; });
    last.back() = float(db);
    const double line = m_segmentPeakDb - UnderLoudestDb;
    if (std::any_of(last.begin(), last.end(), [&](float x) { return x >= line; }))
        return 0;
    const auto mean = [](const float *from, const float *to) { return std::accumulate(from, to, 0.0) / double(to - from); };
    const float firstLoudest = *std::max_element(last.begin(), last.begin() + EndFrames);
    const bool rose = *std::max_element(last.begin(), last.end()) > firstLoudest + RiseDb;
    const bool fell = mean(last.end() - EndFrames, last.end()) <= mean(last.begin(), last.begin() + EndFrames) - FallDb;
    return !rose && fell ? Frames : 0;
}

void KeywordDecoder::VoiceActivity::quietFrame(Findings &findings)
{
    // Nothing to learn the background from: it stays as it was.
    ++m_frames;
    ++m_sinceLoud;
    step(m_floorDb, false, true, findings);
}

void KeywordDecoder::VoiceActivity::step(double db, bool speech, bool down, Findings &findings, int echoFrames)
{
    m_sinceSound = speech || db > m_floorDb + 9 ? 0 : m_sinceSound + 1;
    constexpr int MinSpeechFrames = 25, MinPausedSpeechFrames = 10;
    // A stop inside a turn: the voice falls well under its loudest so far for a moment (a
    // comma's worth; the closure before a consonant inside a word is shorter).
    constexpr int StopFrames = 15;
    constexpr double StopDropDb = 20;
    constexpr qsizetype RecentFrames = 1000;
    m_recent.push_back({float(db), speech});
    if (qsizetype(m_recent.size()) > RecentFrames)
        m_recent.pop_front();
    if (speech) {
        if (!m_inSegment) {
            m_inSegment = true;
            m_segmentStart = m_frames - 1;
            m_keywordInSegment = false;
            m_speechFrames = 0;
            m_sinceStopSpeechFrames = 0;
            m_lowFrames = 0;
            m_segmentPeakDb = db;
        }
        m_segmentPeakDb = std::max(m_segmentPeakDb, db);
        // Speech that low (a soft consonant) still belongs to the stop.
        if (db < m_segmentPeakDb - StopDropDb) {
            ++m_lowFrames;
        } else {
            if (m_lowFrames >= StopFrames)
                m_sinceStopSpeechFrames = 0;
            m_lowFrames = 0;
        }
        ++m_speechFrames;
        ++m_sinceStopSpeechFrames;
        m_quietFrames = 0;
        m_pausedFrames = 0;
        m_belowLineFrames = 0;
        m_paused = false;
        m_pauseTold = false;
        return;
    }
    if (!m_inSegment)
        return;
    // The stretch goes on while the echo lasts, as it did while the echo counted as speech:
    // ended under it, the echo's next frames would begin a stretch of their own.
    if (echoFrames == 0)
        ++m_quietFrames;
    ++m_lowFrames;
    // The echo's frames, counted as speech until they were known for it, were the pause.
    m_pausedFrames = down ? std::max(m_pausedFrames + 1, echoFrames) : 0;
    m_belowLineFrames = down && echoFrames == 0 ? m_belowLineFrames + 1 : 0;
    if (m_pauseFrames > 0 && m_speechFrames >= MinPausedSpeechFrames) {
        m_paused = m_paused || m_pausedFrames >= m_pauseFrames;
        // The spotter is told only once the sound is down at the background: told while the
        // echo still sounds, it decides without the word's soft end and the echo it is used
        // to, and missed words it took otherwise (动物 after "这是，").
        if (!m_pauseTold && m_belowLineFrames >= m_pauseFrames) {
            m_pauseTold = true;
            findings.paused = true;
        }
    }
    if (m_quietFrames < EndQuietFrames)
        return;
    m_inSegment = false;
    findings.unheardSpeech = findings.unheardSpeech || (m_speechFrames >= MinSpeechFrames && !m_keywordInSegment);
    m_keywordInSegment = false;
}

} // namespace speech
