// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "SegmentTranscriber.h"

#include "KeywordList.h"
#include "ModelFiles.h"
#include "SpotterTrial.h"
#include "speech/AudioSource.h"
#include "speech/Loudness.h"
#include "speech/SpeechError.h"

#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <cstring>
#include <exception>

using namespace Qt::StringLiterals;

namespace speech {

namespace {

constexpr int Rate = AudioSource::SampleRate;
// Speech must last this long before the detector calls it speech (a knock does not).
constexpr float ShortestSpeechSeconds = 0.25f;
// A stretch longer than this is cut (it is somebody's talk, not a child's word).
constexpr float LongestSpeechSeconds = 5.0f;
constexpr int WindowSamples = 512; // the detector's window at 16 kHz
// What the detector hears again when it wakes: a little more than it needs to call speech.
constexpr qsizetype WakeSamples = qsizetype(ShortestSpeechSeconds * Rate) + 2 * WindowSamples;
// The most sound taken in one step: well below what is kept for waking.
constexpr qsizetype LongestPiece = Rate / 10;

struct ModelCache
{
    QMutex mutex;
    QHash<QString, std::shared_ptr<TranscriberModel>> models;
};

ModelCache &modelCache()
{
    static auto *cache = new ModelCache; // never destroyed, as the spotter's
    return *cache;
}

// A token without tone marks; ü stays ü.
QString toneless(const QString &token)
{
    QString out;
    for (const QChar c : token.normalized(QString::NormalizationForm_D)) {
        if (c == QChar(0x0300) || c == QChar(0x0301) || c == QChar(0x0304) || c == QChar(0x030C))
            continue;
        out += c;
    }
    return out.normalized(QString::NormalizationForm_C).replace(u"ü"_s, u"v"_s);
}

bool isFinal(const QString &tonelessToken)
{
    for (const QChar c : tonelessToken) {
        if (QStringView(u"aeiouv").contains(c))
            return true;
    }
    return false;
}

struct Heard
{
    QString syllable;
    qsizetype token; // index of the token that ends it
};

// The tokens of a recogniser's result (none without one).
QStringList tokensOf(const SherpaOnnxOnlineRecognizerResult *result)
{
    QStringList tokens;
    for (int32_t i = 0; result && result->tokens_arr && i < result->count; ++i)
        tokens << QString::fromUtf8(result->tokens_arr[i]);
    return tokens;
}

QList<Heard> syllablesOf(const QStringList &tokens)
{
    QList<Heard> out;
    QString initial;
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const QString t = toneless(tokens[i]);
        if (t.isEmpty())
            continue;
        if (isFinal(t)) {
            out << Heard{initial + t, i};
            initial.clear();
        } else {
            // An initial with no final after it is a syllable cut short: it still counts as one.
            if (!initial.isEmpty())
                out << Heard{initial, i - 1};
            initial = t;
        }
    }
    if (!initial.isEmpty())
        out << Heard{initial, tokens.size() - 1};
    return out;
}

} // namespace

QStringList tonelessSyllables(const QStringList &tokens)
{
    QStringList out;
    for (const Heard &h : syllablesOf(tokens))
        out << h.syllable;
    return out;
}

QList<SyllableWord> syllableWords(const KeywordList &keywords)
{
    QList<SyllableWord> words;
    for (const QString &line : keywords.lines()) {
        const QStringList tokens = line.section(u" :"_s, 0, 0).split(u' ', Qt::SkipEmptyParts);
        const QString tag = line.section(u'@', -1);
        const QStringList syllables = tonelessSyllables(tokens);
        if (!syllables.isEmpty() && !tag.isEmpty())
            words << SyllableWord{syllables, tag};
    }
    return words;
}

// ---- TranscriberFiles, TranscriberModel -----------------------------------------------------

bool TranscriberFiles::complete() const
{
    return SpotterFiles{library, modelDir}.complete() && QFileInfo(vadModel).isFile();
}

std::shared_ptr<TranscriberModel> TranscriberModel::load(const TranscriberFiles &files, const TranscriptSettings &settings)
{
    ModelCache &cache = modelCache();
    QMutexLocker lock(&cache.mutex);
    const QString key = QFileInfo(files.modelDir).absoluteFilePath() + u'|' + QFileInfo(files.vadModel).absoluteFilePath()
        + u'|' + QString::number(double(settings.vadThreshold)) + u'|' + QString::number(settings.endSilenceMs);
    if (auto model = cache.models.value(key))
        return model;
    if (!files.complete())
        throw SpeechError(u"model files or library missing (%1, %2, %3)"_s.arg(files.modelDir, files.vadModel, files.library));
    const SherpaOnnxTranscriberApi *api = &SherpaOnnxTranscriberApi::load(files.library);

    const QByteArray encoder = SpotterFiles::encoder(files.modelDir).toLocal8Bit();
    const QByteArray decoder = SpotterFiles::decoder(files.modelDir).toLocal8Bit();
    const QByteArray joiner = SpotterFiles::joiner(files.modelDir).toLocal8Bit();
    // The token table as the spotter takes it: checked, and a copy of it (the library ends the
    // process on a table it cannot read).
    const std::shared_ptr<const CheckedTokens> checkedTokens = CheckedTokens::of(files.modelDir, {});
    const QByteArray tokens = checkedTokens->path();
    SherpaOnnxOnlineRecognizerConfig config;
    std::memset(&config, 0, sizeof config);
    config.feat_config.sample_rate = Rate;
    config.feat_config.feature_dim = 80;
    config.model_config.transducer.encoder = encoder.constData();
    config.model_config.transducer.decoder = decoder.constData();
    config.model_config.transducer.joiner = joiner.constData();
    config.model_config.tokens = tokens.constData();
    config.model_config.num_threads = 1; // the other core belongs to the screens
    config.model_config.provider = "cpu";
    config.decoding_method = "greedy_search";
    config.max_active_paths = 4;

    std::shared_ptr<TranscriberModel> model(new TranscriberModel);
    model->m_api = api;
    model->m_vadModel = files.vadModel.toLocal8Bit();
    SherpaOnnxVadModelConfig &vad = model->m_vadConfig;
    std::memset(&vad, 0, sizeof vad);
    vad.silero_vad.model = model->m_vadModel.constData();
    vad.silero_vad.threshold = settings.vadThreshold;
    vad.silero_vad.min_silence_duration = float(settings.endSilenceMs) / 1000.0f;
    vad.silero_vad.min_speech_duration = ShortestSpeechSeconds;
    vad.silero_vad.window_size = WindowSamples;
    vad.silero_vad.max_speech_duration = LongestSpeechSeconds;
    vad.sample_rate = Rate;
    vad.num_threads = 1;
    vad.provider = "cpu";

    // The library ends the process on a voice-activity model of another kind: one the build
    // did not put there is tried in a child process first.
    if (!isAsBuilt(files.vadModel)) {
        if (const QString failed = modelTrial([&] {
                const SherpaOnnxVoiceActivityDetector *d = api->createVoiceActivityDetector(&vad, LongestSpeechSeconds * 4);
                return d != nullptr;
            });
            !failed.isEmpty()) {
            throw SpeechError(u"the voice-activity model %1 could not be loaded: %2"_s.arg(files.vadModel, failed));
        }
    }

    // The library lets C++ exceptions out of a damaged model file: they stop here.
    QString why;
    try {
        model->m_recognizer = api->createOnlineRecognizer(&config);
        if (!model->m_recognizer)
            why = u"the recogniser was refused"_s;
        else if (const SherpaOnnxVoiceActivityDetector *probe = model->createDetector())
            api->destroyVoiceActivityDetector(probe);
        else
            why = u"the voice-activity model was refused"_s;
    } catch (const std::exception &e) {
        why = QString::fromLocal8Bit(e.what());
    } catch (...) {
        why = u"unknown failure"_s;
    }
    if (!why.isEmpty())
        throw SpeechError(u"the second way of hearing could not be loaded from %1 and %2: %3"_s.arg(files.modelDir, files.vadModel, why));
    model->m_checkedTokens = checkedTokens;
    cache.models.insert(key, model);
    return model;
}

TranscriberModel::~TranscriberModel()
{
    if (m_recognizer)
        m_api->destroyOnlineRecognizer(m_recognizer);
}

const SherpaOnnxVoiceActivityDetector *TranscriberModel::createDetector() const
{
    try {
        return m_api->createVoiceActivityDetector(&m_vadConfig, LongestSpeechSeconds * 4);
    } catch (...) {
        return nullptr;
    }
}

// ---- SegmentTranscriber ------------------------------------------------------------------------

SegmentTranscriber::SegmentTranscriber(std::shared_ptr<TranscriberModel> model, const TranscriptSettings &settings)
    : m_model(std::move(model)), m_settings(settings), m_detector(m_model->createDetector())
{
}

SegmentTranscriber::~SegmentTranscriber()
{
    dropStream();
    if (m_detector)
        m_model->api().destroyVoiceActivityDetector(m_detector);
}

void SegmentTranscriber::restart()
{
    dropStream();
    if (m_detector)
        m_model->api().vadReset(m_detector);
    m_recent.clear();
    m_taken = 0;
    m_lastEnd = -1;
    m_restedSamples = 0;
    m_cutShort = false;
}

QList<SegmentTranscriber::Segment> SegmentTranscriber::accept(const float *samples, qsizetype count, bool roomQuiet)
{
    QList<Segment> done;
    if (!m_detector || count <= 0)
        return done;
    // A long stretch at once (a microphone catching up after a stall) is heard a piece at a
    // time, so that a stretch of speech wholly inside it is still written out.
    if (count > LongestPiece) {
        for (qsizetype at = 0; at < count; at += LongestPiece)
            done += accept(samples + at, std::min(LongestPiece, count - at), roomQuiet);
        return done;
    }
    const SherpaOnnxTranscriberApi &api = m_model->api();
    const qsizetype keep = qsizetype(m_settings.keptBeforeMs) * Rate / 1000 + qsizetype(ShortestSpeechSeconds * Rate)
        + 2 * WindowSamples;
    m_recent.insert(m_recent.end(), samples, samples + count);
    while (qsizetype(m_recent.size()) > keep)
        m_recent.pop_front();
    m_taken += count;
    // Most of a quiet room's time costs nothing: the detector rests until sound comes, then
    // hears the moment before it first.
    if (roomQuiet && !m_stream) {
        m_restedSamples += count;
        return done;
    }
    try {
        if (m_restedSamples > 0) {
            // The sound just before: the detector needs a moment of it to call it speech.
            // (What is kept always holds this piece: pieces are shorter than it.)
            const qsizetype prior = qsizetype(m_recent.size()) - count;
            const qsizetype before = std::min({prior, WakeSamples, qsizetype(m_restedSamples)}); // not heard yet
            const auto last = m_recent.begin() + prior;
            const std::vector<float> kept(last - before, last);
            api.vadAcceptWaveform(m_detector, kept.data(), int32_t(kept.size()));
            m_restedSamples = 0;
        }
        api.vadAcceptWaveform(m_detector, samples, int32_t(count));
        if (m_stream)
            feed(samples, count);
        while (!api.vadEmpty(m_detector)) {
            const SherpaOnnxSpeechSegment *s = api.vadFront(m_detector);
            // Where it lies in the input: it ended the end-silence time ago (the detector's own
            // count skips the time it rested).
            const qint64 end = m_taken - qint64(m_settings.endSilenceMs) * Rate / 1000;
            const qint64 start = end - (s ? s->n : 0);
            if (s)
                api.destroySpeechSegment(s);
            api.vadPop(m_detector);
            if (m_stream) {
                done << finishStream(start, end);
            }
            m_lastEnd = end;
            m_cutShort = false;
        }
        // Talk that never pauses (a television) is nobody's word: the detector starts afresh
        // rather than keep all of it.
        if (m_stream && m_taken - m_streamOrigin > qint64(2 * LongestSpeechSeconds * Rate)) {
            dropStream();
            api.vadReset(m_detector);
        }
        if (!m_stream && !m_cutShort && api.vadDetected(m_detector))
            startStream();
    } catch (...) {
        // A failed step leaves nothing sensible to decode: this stretch is lost, not the game.
        dropStream();
    }
    return done;
}

QStringList SegmentTranscriber::syllablesSoFar() const
{
    if (!m_stream)
        return {};
    const SherpaOnnxTranscriberApi &api = m_model->api();
    QMutexLocker lock(&m_model->decodeLock());
    const SherpaOnnxOnlineRecognizerResult *r = api.getOnlineStreamResult(m_model->recognizer(), m_stream);
    const QStringList tokens = tokensOf(r);
    if (r)
        api.destroyOnlineRecognizerResult(r);
    return tonelessSyllables(tokens);
}

std::optional<SegmentTranscriber::Segment> SegmentTranscriber::finishNow()
{
    if (!m_stream)
        return std::nullopt;
    try {
        Segment segment = finishStream(m_streamSpeechFrom, m_taken);
        m_cutShort = true;
        return segment;
    } catch (...) {
        dropStream();
        return std::nullopt;
    }
}

std::optional<qint64> SegmentTranscriber::quietBeforeSpeech() const
{
    if (!m_stream || m_lastEnd < 0)
        return std::nullopt;
    return std::max<qint64>(0, m_streamSpeechFrom - m_lastEnd);
}

void SegmentTranscriber::startStream()
{
    m_stream = m_model->api().createOnlineStream(m_model->recognizer());
    if (!m_stream)
        return;
    // The sound before the detector was sure, so that the first consonant is there. Its
    // first part is the room before the voice began.
    const std::vector<float> before(m_recent.begin(), m_recent.end());
    m_streamOrigin = m_taken - qint64(before.size());
    // The detector is sure once it has heard the shortest speech and a window or two of it.
    m_streamSpeechFrom = std::max(m_streamOrigin, m_taken - qint64(WakeSamples));
    const qsizetype room = std::max<qsizetype>(qsizetype(before.size()) - WakeSamples, Rate / 10);
    // A recording that begins with the voice has no room before it to stand above.
    m_roomHeard = m_taken > qint64(before.size()) || qsizetype(before.size()) - WakeSamples >= Rate / 10;
    // Where the detector was sure of the voice late (a child's high voice), the part of the
    // sound before that is not the voice may end inside it: its first tenth of a second,
    // where quieter, is the room.
    const qsizetype roomLength = std::min<qsizetype>(room, qsizetype(before.size()));
    m_beforePower = std::min(loudness::power(before.data(), roomLength),
                             loudness::power(before.data(), std::min<qsizetype>(roomLength, Rate / 10)));
    m_streamPower = 0;
    m_streamFed = 0;
    m_streamSound.clear();
    m_streamTooLong = false;
    feed(before.data(), qsizetype(before.size()));
}

void SegmentTranscriber::feed(const float *samples, qsizetype count)
{
    m_streamPower += loudness::power(samples, count) * double(count);
    m_streamFed += count;
    if (!m_streamTooLong) {
        if (m_streamSound.size() + count > qsizetype(m_settings.keptSoundMs) * Rate / 1000) {
            m_streamTooLong = true;
            m_streamSound = {};
        } else {
            const qsizetype at = m_streamSound.size();
            m_streamSound.resize(at + count);
            std::copy_n(samples, count, m_streamSound.begin() + at);
        }
    }
    m_model->api().acceptWaveform(m_stream, Rate, samples, int32_t(count));
    decodeReady(m_stream);
}

void SegmentTranscriber::decodeReady(const SherpaOnnxOnlineStream *stream) const
{
    const SherpaOnnxTranscriberApi &api = m_model->api();
    QMutexLocker lock(&m_model->decodeLock());
    while (api.isOnlineStreamReady(m_model->recognizer(), stream))
        api.decodeOnlineStream(m_model->recognizer(), stream);
}

SegmentTranscriber::Segment SegmentTranscriber::finishStream(qint64 start, qint64 end)
{
    const SherpaOnnxTranscriberApi &api = m_model->api();
    const std::vector<float> tail(size_t(m_settings.tailMs) * Rate / 1000, 0.0f);
    api.acceptWaveform(m_stream, Rate, tail.data(), int32_t(tail.size()));
    api.inputFinished(m_stream);
    decodeReady(m_stream);
    Segment segment = segmentOf(m_stream, start, end);
    segment.sound = std::exchange(m_streamSound, {});
    dropStream();
    return segment;
}

SegmentTranscriber::Segment SegmentTranscriber::segmentOf(const SherpaOnnxOnlineStream *stream, qint64 start, qint64 end) const
{
    const SherpaOnnxTranscriberApi &api = m_model->api();
    Segment segment;
    segment.start = start;
    segment.end = end;
    segment.quietBefore = m_lastEnd < 0 ? start : start - m_lastEnd;
    segment.first = m_lastEnd < 0;
    // The stream's mean loudness stands for the speech's (its quiet edges only lower it).
    segment.aboveBeforeDb = loudness::dbfs(m_streamPower / double(std::max<qint64>(m_streamFed, 1)))
        - loudness::dbfs(m_beforePower);
    const SherpaOnnxOnlineRecognizerResult *r = api.getOnlineStreamResult(m_model->recognizer(), stream);
    if (r) {
        for (const Heard &h : syllablesOf(tokensOf(r))) {
            segment.syllables << h.syllable;
            const double at = r->timestamps ? double(r->timestamps[h.token]) : 0.0;
            segment.syllableAt << m_streamOrigin + qint64(at * Rate);
        }
        api.destroyOnlineRecognizerResult(r);
    }
    segment.roomHeard = m_roomHeard;
    return segment;
}

std::optional<SegmentTranscriber::Segment> SegmentTranscriber::lookNow() const
{
    if (!m_stream || m_streamTooLong || m_streamSound.isEmpty())
        return std::nullopt;
    const SherpaOnnxTranscriberApi &api = m_model->api();
    const SherpaOnnxOnlineStream *look = nullptr;
    std::optional<Segment> segment;
    try {
        // The stretch's sound so far, heard again to its end in a stream of its own: the
        // stretch's own stream goes on.
        look = api.createOnlineStream(m_model->recognizer());
        if (!look)
            return std::nullopt;
        const std::vector<float> tail(size_t(m_settings.tailMs) * Rate / 1000, 0.0f);
        api.acceptWaveform(look, Rate, m_streamSound.constData(), int32_t(m_streamSound.size()));
        api.acceptWaveform(look, Rate, tail.data(), int32_t(tail.size()));
        api.inputFinished(look);
        decodeReady(look);
        segment = segmentOf(look, m_streamSpeechFrom, m_taken);
        segment->sound = m_streamSound;
    } catch (...) {
        segment.reset();
    }
    if (look)
        api.destroyOnlineStream(look);
    return segment;
}

void SegmentTranscriber::dropStream()
{
    if (m_stream)
        m_model->api().destroyOnlineStream(m_stream);
    m_stream = nullptr;
}

std::optional<std::pair<Rule, QString>> SegmentTranscriber::keptOut(const Segment &segment, const TranscriptSettings &settings,
                                                                    const RuleSwitches &rules, bool heardLowered)
{
    // Nothing was heard before the input's first stretch: a recording of one word, or the
    // first word after the microphone opened, needs no quiet before it within the input.
    const qint64 quietMs = segment.quietBefore * 1000 / Rate;
    if (rules.on(Rule::QuietBefore) && !segment.first && quietMs < settings.quietBeforeMs)
        return std::pair(Rule::QuietBefore, u"%1 ms of quiet before its stretch of speech (at least %2)"_s.arg(quietMs).arg(
                                                 settings.quietBeforeMs));
    if (rules.on(Rule::StandAbove) && (segment.roomHeard || !heardLowered) && segment.aboveBeforeDb < settings.clearAboveDb) {
        return std::pair(Rule::StandAbove, u"its stretch %1 dB above the sound before it (at least %2)"_s
                                               .arg(segment.aboveBeforeDb, 0, 'f', 1)
                                               .arg(double(settings.clearAboveDb)));
    }
    return std::nullopt;
}

std::optional<QString> SegmentTranscriber::wordIn(const Segment &segment, const QList<SyllableWord> &words,
                                                  const TranscriptSettings &settings)
{
    const qsizetype n = segment.syllables.size();
    std::optional<QString> best;
    qsizetype bestEnd = -1, bestLength = 0;
    for (const SyllableWord &w : words) {
        const qsizetype k = w.syllables.size();
        for (qsizetype i = 0; i + k <= n; ++i) {
            if (segment.syllables.mid(i, k) != w.syllables)
                continue;
            const qsizetype before = i, after = n - i - k;
            if (before > settings.mostBefore || after > settings.mostAfter)
                continue;
            if (i + k > bestEnd || (i + k == bestEnd && k > bestLength)) {
                best = w.tag;
                bestEnd = i + k;
                bestLength = k;
            }
        }
    }
    return best;
}

} // namespace speech
