#include "KeywordDecoder.h"

#include "speech/AudioSource.h"
#include "speech/SpeechError.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <cmath>
#include <cstring>
#include <exception>

using namespace Qt::StringLiterals;

namespace speech {

namespace {

// The model's file of one kind; the int8 version where there is one (smaller, as good).
QString modelFile(const QString &modelDir, const QString &kind)
{
    const QFileInfoList found =
        QDir(modelDir).entryInfoList({kind + u"*.onnx"_s}, QDir::Files | QDir::Readable, QDir::Name);
    for (const QFileInfo &f : found) {
        if (f.fileName().contains(u".int8."))
            return f.absoluteFilePath();
    }
    return found.isEmpty() ? QString() : found.front().absoluteFilePath();
}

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

// Tail of silence at the end of a finite input, so the spotter sees past the last word.
constexpr int TailSamples = AudioSource::SampleRate * 6 / 5;

} // namespace

// ---- SpotterFiles ------------------------------------------------------------------------

QString SpotterFiles::encoder(const QString &modelDir) { return modelFile(modelDir, u"encoder"_s); }
QString SpotterFiles::decoder(const QString &modelDir) { return modelFile(modelDir, u"decoder"_s); }
QString SpotterFiles::joiner(const QString &modelDir) { return modelFile(modelDir, u"joiner"_s); }

QString SpotterFiles::tokens(const QString &modelDir)
{
    const QString path = QDir(modelDir).filePath(u"tokens.txt"_s);
    return QFileInfo(path).isReadable() ? path : QString();
}

bool SpotterFiles::complete() const
{
    return QFileInfo(library).isFile() && !encoder(modelDir).isEmpty() && !decoder(modelDir).isEmpty()
        && !joiner(modelDir).isEmpty() && !tokens(modelDir).isEmpty();
}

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
    const SherpaOnnxApi *api = &SherpaOnnxApi::load(files.library);

    const QByteArray encoder = SpotterFiles::encoder(files.modelDir).toLocal8Bit();
    const QByteArray decoder = SpotterFiles::decoder(files.modelDir).toLocal8Bit();
    const QByteArray joiner = SpotterFiles::joiner(files.modelDir).toLocal8Bit();
    const QByteArray tokens = SpotterFiles::tokens(files.modelDir).toLocal8Bit();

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
    model->m_tokens = readModelTokens(SpotterFiles::tokens(files.modelDir));
    cache.models.insert(key, model);
    return model;
}

SpotterModel::~SpotterModel()
{
    if (m_spotter)
        m_api->destroyKeywordSpotter(m_spotter);
}

// ---- KeywordDecoder ----------------------------------------------------------------------

KeywordDecoder::KeywordDecoder(std::shared_ptr<SpotterModel> model) : m_model(std::move(model)) {}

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
    return true;
}

void KeywordDecoder::clearKeywords()
{
    if (m_stream)
        m_model->api().destroyOnlineStream(m_stream);
    m_stream = nullptr;
    m_keywords = KeywordList();
}

void KeywordDecoder::restart()
{
    const KeywordList keywords = m_keywords;
    setKeywords(keywords);
    m_voice.reset();
    m_samplesTaken = 0;
}

QList<KeywordDecoder::Event> KeywordDecoder::accept(const float *samples, qsizetype count)
{
    QList<Event> events;
    if (!m_stream || count <= 0)
        return events;
    m_samplesTaken += count;
    m_model->api().acceptWaveform(m_stream, AudioSource::SampleRate, samples, int32_t(count));
    decodeReady(events);
    if (m_voice.unheardSpeechEnded(samples, count))
        events << Event{Event::Unsure, QString(), m_samplesTaken};
    return events;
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
        const SherpaOnnxKeywordResult *r = api.getKeywordResult(spotter, m_stream);
        const QString tag = r && r->keyword ? QString::fromUtf8(r->keyword) : QString();
        if (r)
            api.destroyKeywordResult(r);
        if (tag.isEmpty())
            continue;
        api.resetKeywordStream(spotter, m_stream);
        if (tag == u"-")
            continue; // the placeholder
        m_voice.keywordHeard();
        // A tag shared by homophones names no single phrase: unsure rather than a guess.
        if (const std::optional<QString> phrase = m_keywords.phraseFor(tag))
            events << Event{Event::Heard, *phrase, m_samplesTaken};
        else
            events << Event{Event::Unsure, QString(), m_samplesTaken};
    }
}

// ---- voice activity ----------------------------------------------------------------------

bool KeywordDecoder::VoiceActivity::unheardSpeechEnded(const float *samples, qsizetype count)
{
    bool ended = false;
    constexpr int FrameSize = int(std::size(decltype(m_partial){}));
    while (count > 0) {
        const int take = int(std::min<qsizetype>(count, FrameSize - m_partialCount));
        std::copy(samples, samples + take, m_partial + m_partialCount);
        m_partialCount += take;
        samples += take;
        count -= take;
        if (m_partialCount == FrameSize) {
            ended = frame(m_partial) || ended;
            m_partialCount = 0;
        }
    }
    return ended;
}

bool KeywordDecoder::VoiceActivity::frame(const float *samples)
{
    // 10 ms frames. Speech: clearly above the background and not whisper-quiet. A stretch
    // ends after half a second of quiet; under a quarter second of speech is a knock or a
    // cough, not a word.
    constexpr double AboveFloorDb = 12, QuietestSpeechDb = -50, LowestFloorDb = -75;
    constexpr int EndQuietFrames = 50, MinSpeechFrames = 25;

    double energy = 0;
    for (int i = 0; i < 160; ++i)
        energy += double(samples[i]) * samples[i];
    const double db = 10 * std::log10(energy / 160 + 1e-12);

    if (!m_floorKnown) {
        m_floorDb = std::max(db, LowestFloorDb);
        m_floorKnown = true;
    } else if (db < m_floorDb) {
        m_floorDb = std::max(db, LowestFloorDb);
    } else {
        m_floorDb += 0.002 * (db - m_floorDb); // the background may grow louder, slowly
    }

    const bool speech = db > m_floorDb + AboveFloorDb && db > QuietestSpeechDb;
    if (speech) {
        if (!m_inSegment) {
            m_inSegment = true;
            m_keywordInSegment = false;
            m_speechFrames = 0;
        }
        ++m_speechFrames;
        m_quietFrames = 0;
        return false;
    }
    if (!m_inSegment || ++m_quietFrames < EndQuietFrames)
        return false;
    m_inSegment = false;
    const bool unheard = m_speechFrames >= MinSpeechFrames && !m_keywordInSegment;
    m_keywordInSegment = false;
    return unheard;
}

} // namespace speech
