// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "KeywordSpotterEngine.h"

#include "KeywordDecoder.h"
#include "KeywordList.h"
#include "PinyinTable.h"
#include "core/DataFile.h"
#include "core/NoticeFilter.h"
#include "speech/Loudness.h"
#include "speech/SpeechLog.h"
#include "speech/SpeechError.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSet>

#include <algorithm>
#include <cmath>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <thread>
#include <utility>

using namespace Qt::StringLiterals;

namespace speech {

// ---- KeywordSpotterConfig ------------------------------------------------------------------

KeywordSpotterConfig KeywordSpotterConfig::inFolder(const QString &folder)
{
    const QDir dir(folder);
    KeywordSpotterConfig c;
    c.library = dir.filePath(u"lib/libsherpa-onnx-c-api.so"_s);
    c.modelDir = dir.filePath(u"models/kws-zh"_s);
    c.pinyinTable = dir.filePath(u"models/pinyin-zh.txt"_s);
    c.vadModel = dir.filePath(u"models/silero-vad/silero_vad.onnx"_s);
    return c;
}

bool KeywordSpotterConfig::complete() const
{
    return SpotterFiles{library, modelDir}.complete();
}

// ---- the worker, on the engine's own thread ------------------------------------------------

class KeywordSpotterEngine::Worker : public QObject
{
public:
    Worker(KeywordSpotterEngine *engine, const KeywordSpotterConfig &config)
        : m_engine(engine), m_config(config)
    {
    }
    ~Worker() override
    {
        shutdown();
        if (m_secondWayLoader.joinable())
            m_secondWayLoader.join();
    }

    void load()
    {
        QElapsedTimer clock;
        clock.start();
        try {
            m_model = SpotterModel::load(SpotterFiles{m_config.library, m_config.modelDir}, m_config.settings);
        } catch (const SpeechError &e) {
            m_deafBecause = u"语音识别模型没能载入，游戏听不到孩子说话，可以用鼠标玩。（%1）"_s.arg(e.message());
            report(m_deafBecause);
            return;
        }
        releaseLoadingMemory();
        m_decoder = std::make_unique<KeywordDecoder>(m_model, m_config.settings);
        qCInfo(lcSpeech, "the keyword spotter is ready after %lld ms", clock.elapsed());
        // Hearing starts now; the second way loads after the spotter, on a thread of its own,
        // and the sound until it is ready waits for it. (Loading both at once saved nothing of
        // the time to hearing and held 14 MB more at the peak.)
        if (!m_config.settings.transcript.enabled || !m_config.settings.rules.on(Rule::SecondWay))
            return;
        m_secondWayPending = true;
        m_secondWayLoader = std::thread([this, files = TranscriberFiles{m_config.library, m_config.modelDir, m_config.vadModel},
                                         settings = m_config.settings.transcript, clock] {
            std::shared_ptr<TranscriberModel> transcriber;
            QString failed;
            try {
                transcriber = TranscriberModel::load(files, settings);
            } catch (const SpeechError &e) {
                failed = e.message();
            }
            releaseLoadingMemory();
            const qint64 ms = clock.elapsed();
            QMetaObject::invokeMethod(this, [this, transcriber, failed, ms] { secondWayLoaded(transcriber, failed, ms); });
        });
    }

    // The whole pinyin table takes some 20 MB once parsed, and a screen says a few dozen
    // words: each list of words gets a table of just the lines whose characters it has, cut
    // from the file's text (some milliseconds). Null where the file cannot be read or has no
    // readings at all, as the whole table would be.
    std::unique_ptr<const PinyinTable> tableFor(const QList<PhraseEntry> &phrases) const
    {
        const DataFile::Contents file = DataFile::read(m_config.pinyinTable, PinyinTable::MaxFileBytes);
        if (!file.ok())
            return nullptr;
        // Digits are read as numerals.
        QSet<char32_t> said{U'零', U'一', U'二', U'三', U'四', U'五', U'六', U'七', U'八', U'九'};
        for (const PhraseEntry &p : phrases) {
            for (const char32_t c : p.text.toUcs4())
                said.insert(c);
        }
        QByteArray kept;
        bool readings = false;
        const QByteArrayView text(file.bytes);
        for (qsizetype at = 0, end = 0; at < text.size(); at = end + 1) {
            end = text.indexOf('\n', at);
            if (end < 0)
                end = text.size();
            const QByteArrayView line = text.sliced(at, end - at);
            // "c<TAB>字<TAB>readings" or "w<TAB>词语<TAB>bases<TAB>weight"
            if (line.size() < 3 || line[1] != '\t' || (line[0] != 'c' && line[0] != 'w'))
                continue;
            readings = readings || line[0] == 'c';
            const qsizetype tab = line.indexOf('\t', 2);
            if (tab < 0)
                continue;
            const QList<uint> chars = QString::fromUtf8(line.sliced(2, tab - 2)).toUcs4();
            if (std::all_of(chars.cbegin(), chars.cend(), [&](uint c) { return said.contains(c); }))
                kept.append(line).append('\n');
        }
        if (!readings)
            return nullptr;
        return std::make_unique<const PinyinTable>(PinyinTable::parse(kept));
    }

    // Loading a model reads and converts it in buffers that are freed again; the allocator
    // keeps them unless told (about 13 MB of the listening game's 150).
    static void releaseLoadingMemory()
    {
#ifdef __GLIBC__
        malloc_trim(0);
#endif
    }

    void setPhrases(const QList<PhraseEntry> &phrases)
    {
        // The same words in another order of screens: keep listening without a break.
        if (!m_decoder || (phrases == m_phrases && m_decoder->hasKeywords()))
            return;
        m_phrases = phrases;
        // The keyword list names the words that cannot be said without a table.
        const std::unique_ptr<const PinyinTable> table = tableFor(phrases);
        const KeywordList keywords = KeywordList::build(phrases, table.get(), m_model->tokens(), m_config.settings);
        // One note for every word that cannot be said, not one per word.
        if (!keywords.problems().isEmpty())
            report(keywords.problems().join(u'\n'));
        if (!m_decoder->setKeywords(keywords)) {
            m_deafBecause = u"语音识别没能接受这组词，暂时听不懂孩子说话。"_s;
            report(m_deafBecause);
            return;
        }
        m_deafBecause.clear();
        if (keywords.isEmpty() && !phrases.isEmpty()) {
            const QStringList words = keywords.unpronounceable();
            m_deafBecause = u"命令文件里的词没有一个能用语音说出来：%1%2"_s.arg(
                QStringList(words.mid(0, 10)).join(u"、"_s), words.size() > 10 ? u"……"_s : QString());
        }
        startSource();
    }

    void adopt(AudioSource *source)
    {
        dropSource();
        m_source = source;
        if (!m_source)
            return;
        m_source->setParent(this);
        connect(m_source, &AudioSource::samplesReady, this, [this](const QList<float> &samples) {
            m_level.take(samples);
            if (m_secondWayPending)
                m_waitingSound += samples;
            else if (m_decoder)
                deliver(m_decoder->accept(samples));
        });
        connect(m_source, &AudioSource::finished, this, [this] {
            if (m_secondWayPending)
                m_finishWaiting = true;
            else
                sourceFinished();
        });
        connect(m_source, &AudioSource::problem, m_engine, &SpeechEngine::deviceProblem);
        connect(m_source, &AudioSource::listeningChanged, m_engine, &SpeechEngine::listeningChanged);
        if (!m_decoder) {
            // Without a model nothing will ever be heard from it.
            Q_EMIT m_engine->cannotHear(m_deafBecause);
            Q_EMIT m_engine->sourceDone();
            return;
        }
        m_decoder->restart();
        if (!m_deafBecause.isEmpty() && !m_decoder->hasKeywords()) {
            // The live phrases cannot be said: the source would wait for keywords for good.
            Q_EMIT m_engine->cannotHear(m_deafBecause);
            Q_EMIT m_engine->sourceDone();
            return;
        }
        startSource();
    }

    void ignoreNext(qint64 samples)
    {
        if (m_decoder)
            m_decoder->ignoreNext(samples);
    }

    void shutdown()
    {
        dropSource();
        m_decoder.reset();
    }

private:
    void startSource()
    {
        // Only once there is something to listen for: sound before that would be lost.
        if (m_source && !m_sourceStarted && m_decoder && m_decoder->hasKeywords()) {
            m_sourceStarted = true;
            m_source->start();
        }
    }

    void sourceFinished()
    {
        if (m_decoder) {
            deliver(m_decoder->finish());
            m_decoder->restart();
        }
        Q_EMIT m_engine->sourceDone();
    }

    // The second way has loaded (or failed to): the sound that waited for it is heard now.
    void secondWayLoaded(const std::shared_ptr<TranscriberModel> &transcriber, const QString &failed, qint64 ms)
    {
        m_secondWayPending = false;
        if (m_secondWayLoader.joinable())
            m_secondWayLoader.join();
        if (!m_decoder)
            return; // the spotter did not load: nothing is heard anyway
        if (transcriber) {
            m_decoder->setSecondWay(transcriber);
            qCInfo(lcSpeech, "the second way of hearing is ready after %lld ms", ms);
        } else {
            // The spotter still hears; only the words said over other talk are missed more.
            report(u"语音识别的第二种听法没能载入，孩子在别的声音里说的词会少听到一些。（%1）"_s.arg(failed));
        }
        const QList<float> waited = std::exchange(m_waitingSound, {});
        if (!waited.isEmpty())
            deliver(m_decoder->accept(waited));
        if (std::exchange(m_finishWaiting, false))
            sourceFinished();
    }

    void dropSource()
    {
        m_waitingSound.clear();
        m_finishWaiting = false;
        if (!m_source)
            return;
        m_source->disconnect(this);
        m_source->stop();
        delete m_source;
        m_source = nullptr;
        m_sourceStarted = false;
    }

    void deliver(const QList<KeywordDecoder::Event> &events)
    {
        for (const KeywordDecoder::Event &e : events) {
            if (e.kind == KeywordDecoder::Event::Heard)
                Q_EMIT m_engine->recognized(e.text);
            else
                Q_EMIT m_engine->falseRecognition();
        }
    }

    void report(const QString &message)
    {
        if (m_notices.firstTime(message))
            Q_EMIT m_engine->problem(message);
    }

    // How loud the room is, told to the screens only when it changes noticeably: a quiet
    // room says nothing at all.
    class Level
    {
    public:
        explicit Level(KeywordSpotterEngine *engine) : m_engine(engine) {}
        void take(const QList<float> &samples)
        {
            m_energy += loudness::power(samples.constData(), samples.size()) * double(samples.size());
            m_count += samples.size();
            if (m_count < AudioSource::SampleRate / 25) // 40 ms
                return;
            const double db = loudness::dbfs(m_energy / double(m_count));
            m_energy = 0;
            m_count = 0;
            // -60 dBFS and below is quiet, -12 dBFS is loud speech.
            const float level = float(std::clamp((db + 60) / 48, 0.0, 1.0));
            if (std::abs(level - m_told) < 0.06f && !(level == 0 && m_told > 0))
                return;
            m_told = level;
            Q_EMIT m_engine->voiceLevel(level);
        }

    private:
        KeywordSpotterEngine *m_engine;
        double m_energy = 0;
        qsizetype m_count = 0;
        float m_told = 0;
    };

    KeywordSpotterEngine *m_engine;
    Level m_level{m_engine};
    KeywordSpotterConfig m_config;
    std::shared_ptr<SpotterModel> m_model;
    std::unique_ptr<KeywordDecoder> m_decoder;
    QList<PhraseEntry> m_phrases;
    QString m_deafBecause; // why nothing can be heard now; empty while it can, or may soon
    AudioSource *m_source = nullptr;
    bool m_sourceStarted = false;
    std::thread m_secondWayLoader;
    bool m_secondWayPending = false;
    QList<float> m_waitingSound; // from the source, while the second way loads
    bool m_finishWaiting = false;
    NoticeFilter m_notices;
};

// ---- KeywordSpotterEngine ----------------------------------------------------------------

KeywordSpotterEngine::KeywordSpotterEngine(const KeywordSpotterConfig &config, std::unique_ptr<AudioSource> source,
                                           QObject *parent)
    : SpeechEngine(parent), m_worker(new Worker(this, config))
{
    m_thread.setObjectName(u"keyword spotter"_s);
    m_worker->moveToThread(&m_thread);
    AudioSource *s = source.release();
    if (s)
        s->moveToThread(&m_thread);
    m_thread.start();
    QMetaObject::invokeMethod(m_worker, [w = m_worker, s] {
        w->load();
        w->adopt(s);
    });
    // The service outlives the application object; the microphone must not.
    if (QCoreApplication *app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &KeywordSpotterEngine::stopListening);
}

KeywordSpotterEngine::~KeywordSpotterEngine()
{
    stopListening();
    delete m_worker;
}

void KeywordSpotterEngine::stopListening()
{
    if (!m_thread.isRunning())
        return;
    // Let the microphone close on its own thread while an event loop still runs there.
    if (QCoreApplication::instance())
        QMetaObject::invokeMethod(m_worker, [w = m_worker] { w->shutdown(); }, Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
}

void KeywordSpotterEngine::setPhrases(const QList<PhraseEntry> &phrases)
{
    QMetaObject::invokeMethod(m_worker, [w = m_worker, phrases] { w->setPhrases(phrases); });
}

void KeywordSpotterEngine::ignoreOwnSound(int durationMs)
{
    const qint64 samples = qint64(durationMs + OwnSoundMarginMs) * AudioSource::SampleRate / 1000;
    QMetaObject::invokeMethod(m_worker, [w = m_worker, samples] { w->ignoreNext(samples); });
}

void KeywordSpotterEngine::setSource(std::unique_ptr<AudioSource> source)
{
    AudioSource *s = source.release();
    if (s) {
        s->setParent(nullptr);
        s->moveToThread(&m_thread);
    }
    QMetaObject::invokeMethod(m_worker, [w = m_worker, s] { w->adopt(s); });
}

} // namespace speech
