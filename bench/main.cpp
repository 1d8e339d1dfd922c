// speechbench: how well and how cheaply the game hears its command words.
//
// Makes a corpus with espeak-ng (Mandarin from tone-numbered pinyin, which the game's own
// pinyin table produces): every word of the four command sets in several voices, speeds,
// pitches and noise levels, words that are not commands, and silence and noise. Runs every
// clip through the keyword decoder with the grammar that is live on its screen (a scene's
// words plus the main menu's) and prints, per variant, how many words came out exact, wrong
// or not at all, the false accepts, latency from the end of speech to the result, the
// real-time factor, peak memory, and the CPU taken while the microphone hears silence.

#include "support/PrivatePulse.h"
#include "support/SpeechKit.h"

#include "speech/CommandGrammar.h"
#include "speech/SpeechError.h"
#include "speech/audio/MicrophoneSource.h"
#include "speech/audio/WavFileSource.h"
#include "speech/kws/KeywordDecoder.h"
#include "speech/kws/KeywordList.h"
#include "speech/kws/KeywordSpotterEngine.h"
#include "speech/kws/PinyinTable.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTextStream>
#include <QTimer>
#include <QtEndian>

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace Qt::StringLiterals;
using namespace speech;

namespace {

constexpr int Rate = AudioSource::SampleRate;
constexpr qsizetype ChunkSamples = Rate / 50; // 20 ms, as a microphone delivers

QTextStream &out()
{
    static QTextStream s(stdout);
    return s;
}

PrivatePulse *runningPulse = nullptr;

[[noreturn]] void die(const QString &why)
{
    out() << "speechbench: " << why << Qt::endl;
    delete runningPulse; // exit() would leave the server running
    std::exit(1);
}

// ---- sound files ---------------------------------------------------------------------------

QList<float> readWav(const QString &path)
{
    try {
        return WavFileSource::read(path);
    } catch (const SpeechError &e) {
        die(e.message());
    }
}

void writeWav(const QString &path, const QList<float> &samples)
{
    testkit::writeWav(path, samples, Rate);
}

double powerOf(const QList<float> &s, qsizetype from = 0, qsizetype to = -1)
{
    if (to < 0)
        to = s.size();
    double sum = 0;
    for (qsizetype i = from; i < to; ++i)
        sum += double(s[i]) * s[i];
    return to > from ? sum / double(to - from) : 0;
}

// The end of speech: the last 10 ms frame within 35 dB of the loudest one.
qint64 speechEnd(const QList<float> &s)
{
    const qsizetype frames = s.size() / 160;
    double loudest = 0;
    for (qsizetype f = 0; f < frames; ++f)
        loudest = std::max(loudest, powerOf(s, f * 160, f * 160 + 160));
    for (qsizetype f = frames - 1; f >= 0; --f) {
        if (powerOf(s, f * 160, f * 160 + 160) > loudest * std::pow(10.0, -3.5))
            return (f + 1) * 160;
    }
    return s.size();
}

// ---- the corpus ---------------------------------------------------------------------------

struct Variant
{
    QString name;
    QString voice;   // espeak-ng voice with variant
    int speed;       // words per minute
    int pitch;       // 0..99
    QString noise;   // sox noise type, empty for clean
    double snrDb;
};

const QList<Variant> &allVariants()
{
    static const QList<Variant> v = {
        {u"base"_s, u"cmn-latn-pinyin"_s, 150, 50, {}, 0},
        {u"slow"_s, u"cmn-latn-pinyin"_s, 105, 50, {}, 0},
        {u"fast"_s, u"cmn-latn-pinyin"_s, 220, 50, {}, 0},
        {u"high-pitch"_s, u"cmn-latn-pinyin"_s, 150, 90, {}, 0},
        {u"low-pitch"_s, u"cmn-latn-pinyin"_s, 150, 15, {}, 0},
        {u"female"_s, u"cmn-latn-pinyin+f2"_s, 150, 60, {}, 0},
        {u"child-like"_s, u"cmn-latn-pinyin+f4"_s, 135, 95, {}, 0},
        {u"male-3"_s, u"cmn-latn-pinyin+m3"_s, 165, 40, {}, 0},
        {u"noise-20dB"_s, u"cmn-latn-pinyin"_s, 150, 50, u"pinknoise"_s, 20},
        {u"noise-10dB"_s, u"cmn-latn-pinyin"_s, 150, 50, u"pinknoise"_s, 10},
        {u"child-noise-10dB"_s, u"cmn-latn-pinyin+f4"_s, 135, 95, u"brownnoise"_s, 10},
    };
    return v;
}

// Mandarin words that are no command; many sound close to one.
const QStringList &outOfVocabulary()
{
    static const QStringList w = {
        u"老鼠"_s, u"老师"_s, u"报纸"_s, u"黑板"_s, u"长江"_s, u"海边"_s, u"海军"_s, u"鸭蛋"_s,
        u"大象"_s, u"兔子"_s, u"小狗"_s, u"小猫"_s, u"公鸡"_s, u"金鱼"_s, u"河马"_s, u"蚊子"_s,
        u"梅花"_s, u"蜂蜜"_s, u"小米"_s, u"玉兰"_s, u"稻草"_s, u"西湖"_s, u"樱花"_s, u"花朵"_s,
        u"黄色"_s, u"荷叶"_s, u"草地"_s, u"白云"_s, u"轮子"_s, u"飞机"_s, u"汽车"_s, u"木头"_s,
        u"石头"_s, u"战士"_s, u"手表"_s, u"窗帘"_s, u"蜡笔"_s, u"包子"_s, u"风筝"_s, u"火车"_s,
        u"雨衣"_s, u"照片"_s, u"动画"_s, u"植树"_s, u"人民"_s, u"帮忙"_s, u"米饭"_s, u"退后"_s,
        u"你好"_s, u"谢谢"_s, u"妈妈"_s, u"爸爸"_s, u"再见"_s, u"学校"_s,
    };
    return w;
}

class Corpus
{
public:
    Corpus(const QString &dir, const PinyinTable &table) : m_dir(dir), m_table(table)
    {
        QDir().mkpath(dir);
    }

    // Clean speech of a word in a voice, padded with silence as a child's turn would be.
    QString speech(const QString &word, const Variant &v)
    {
        const QString path = m_dir.filePath(u"%1-%2.wav"_s.arg(v.name, word));
        if (QFile::exists(path))
            return path;
        const QList<QList<pinyin::Syllable>> ways = m_table.pronounce(word);
        if (ways.isEmpty())
            die(u"no pinyin for "_s + word);
        const QString raw = m_dir.filePath(u"raw.wav"_s);
        QProcess espeak;
        espeak.start(u"espeak-ng"_s, {u"-v"_s, v.voice, u"-s"_s, QString::number(v.speed), u"-p"_s,
                                      QString::number(v.pitch), u"-w"_s, raw, pinyin::joinNumbered(ways.front())});
        if (!espeak.waitForFinished(30000) || espeak.exitCode() != 0)
            die(u"espeak-ng failed (is it installed?)"_s);
        QList<float> s = QList<float>(Rate / 2, 0.0f) + readWav(raw) + QList<float>(Rate, 0.0f);
        if (!v.noise.isEmpty())
            addNoise(s, v.noise, v.snrDb);
        writeWav(path, s);
        return path;
    }

    // Background sound without speech.
    QString background(const QString &name, const std::function<QList<float>()> &make)
    {
        const QString path = m_dir.filePath(u"bg-"_s + name + u".wav"_s);
        if (!QFile::exists(path))
            writeWav(path, make());
        return path;
    }

    QList<float> soxNoise(const QString &type, double seconds, double rmsDb)
    {
        const QString path = m_dir.filePath(u"noise.wav"_s);
        QProcess sox;
        // -R: the same noise every time, so that runs compare.
        sox.start(u"sox"_s, {u"-R"_s, u"-n"_s, u"-r"_s, QString::number(Rate), u"-c"_s, u"1"_s, u"-b"_s, u"16"_s, path,
                             u"synth"_s, QString::number(seconds, 'f', 2), type});
        if (!sox.waitForFinished(30000) || sox.exitCode() != 0)
            die(u"sox failed (is it installed?)"_s);
        QList<float> n = readWav(path);
        const double gain = std::sqrt(std::pow(10.0, rmsDb / 10) / std::max(powerOf(n), 1e-12));
        for (float &x : n)
            x = float(x * gain);
        return n;
    }

private:
    void addNoise(QList<float> &s, const QString &type, double snrDb)
    {
        // Speech power over the loud part only, so the padding does not flatter the SNR.
        const qint64 end = speechEnd(s);
        const double speechPower = powerOf(s, Rate / 2, end);
        const double noiseDb = 10 * std::log10(speechPower) - snrDb;
        const QList<float> n = soxNoise(type, double(s.size()) / Rate + 0.1, noiseDb);
        for (qsizetype i = 0; i < s.size(); ++i)
            s[i] += n[i];
    }

    QDir m_dir;
    const PinyinTable &m_table;
};

// ---- running clips ----------------------------------------------------------------------

struct Outcome
{
    QStringList heard;
    int unsure = 0;
    double latencyMs = -1; // of the first word heard
};

struct Totals
{
    double decodeSeconds = 0;
    double audioSeconds = 0;
};

Outcome run(KeywordDecoder &decoder, const QList<float> &samples, qint64 end, Totals &totals)
{
    Outcome o;
    decoder.restart();
    QElapsedTimer timer;
    auto take = [&](const QList<KeywordDecoder::Event> &events, qint64 ns) {
        for (const KeywordDecoder::Event &e : events) {
            if (e.kind == KeywordDecoder::Event::Unsure) {
                ++o.unsure;
                continue;
            }
            if (o.heard.isEmpty())
                o.latencyMs = double(e.decidedAt - end) * 1000.0 / Rate + double(ns) / 1e6;
            o.heard << e.text;
        }
    };
    for (qsizetype i = 0; i < samples.size(); i += ChunkSamples) {
        const qsizetype n = std::min(ChunkSamples, samples.size() - i);
        timer.start();
        const auto events = decoder.accept(samples.constData() + i, n);
        const qint64 ns = timer.nsecsElapsed();
        totals.decodeSeconds += double(ns) / 1e9;
        take(events, ns);
    }
    timer.start();
    const auto events = decoder.finish();
    const qint64 ns = timer.nsecsElapsed();
    totals.decodeSeconds += double(ns) / 1e9;
    take(events, ns);
    totals.audioSeconds += double(samples.size()) / Rate;
    return o;
}

double percentile(QList<double> v, double p)
{
    if (v.isEmpty())
        return std::nan("");
    std::sort(v.begin(), v.end());
    const double pos = p * double(v.size() - 1);
    const qsizetype lo = qsizetype(std::floor(pos));
    const qsizetype hi = std::min(lo + 1, v.size() - 1);
    return v[lo] + (v[hi] - v[lo]) * (pos - double(lo));
}

long peakMemoryKb()
{
    QFile f(u"/proc/self/status"_s);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').front().toLong();
    }
    return -1;
}

double cpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

QList<PhraseEntry> phrasesOf(const QString &path)
{
    QList<PhraseEntry> out;
    const CommandGrammar grammar = CommandGrammar::load(path);
    for (const CommandRule &rule : grammar.rules()) {
        if (!rule.topLevel)
            continue;
        for (const PhraseEntry &p : rule.phrases) {
            if (!out.contains(p))
                out << p;
        }
    }
    return out;
}

QList<PhraseEntry> unite(QList<PhraseEntry> a, const QList<PhraseEntry> &b)
{
    for (const PhraseEntry &p : b) {
        if (!a.contains(p))
            a << p;
    }
    return a;
}

// CPU share of one core while the full engine listens to a silent microphone.
QString idleCpu(const KeywordSpotterConfig &config, const QList<PhraseEntry> &phrases, PrivatePulse *pulse,
                double seconds)
{
    auto *mic = new MicrophoneSource;
    bool listening = false;
    QObject::connect(mic, &MicrophoneSource::listeningChanged, qApp, [&](bool on) { listening = on; });
    KeywordSpotterEngine engine(config, std::unique_ptr<AudioSource>(mic));
    engine.setPhrases(phrases);
    // Let the model load and the microphone open before measuring.
    QElapsedTimer settle;
    settle.start();
    while (!listening && settle.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
    if (!listening)
        return pulse ? u"n/a (the microphone did not open)"_s : u"n/a (no PulseAudio)"_s;
    QEventLoop wait;
    QTimer::singleShot(1000, &wait, &QEventLoop::quit);
    wait.exec();
    const double cpuBefore = cpuSeconds();
    QElapsedTimer wall;
    wall.start();
    QTimer::singleShot(int(seconds * 1000), &wait, &QEventLoop::quit);
    wait.exec();
    const double share = (cpuSeconds() - cpuBefore) / (double(wall.nsecsElapsed()) / 1e9) * 100;
    return QString::number(share, 'f', 1) + u" % of one core"_s;
}

} // namespace

int main(int argc, char **argv)
{
    // Our own PulseAudio must be chosen before Qt Multimedia first looks for one.
    runningPulse = new PrivatePulse;
    PrivatePulse &pulse = *runningPulse;
    QString pulseError;
    const bool havePulse = pulse.start(&pulseError) && pulse.plugMicrophone();
    if (havePulse)
        qputenv("PULSE_SERVER", pulse.serverAddress().toLocal8Bit());

    QCoreApplication app(argc, argv);
    QCommandLineParser cli;
    cli.setApplicationDescription(u"Measures the keyword spotter on a synthetic Mandarin corpus."_s);
    cli.addHelpOption();
    const QCommandLineOption programDir(u"program-dir"_s, u"The game's program folder."_s, u"dir"_s,
                                        QStringLiteral(MIRADUOKA_PROGRAM_DIR));
    const QCommandLineOption commandSets(u"commandsets"_s, u"Folder of the command sets."_s, u"dir"_s,
                                         QStringLiteral(MIRADUOKA_COMMANDSETS_DIR));
    const QCommandLineOption corpusDir(u"corpus"_s, u"Where the clips are made and kept."_s, u"dir"_s,
                                       QStringLiteral(MIRADUOKA_CORPUS_DIR));
    const QCommandLineOption onlyVariants(u"variants"_s, u"Comma-separated variants to run."_s, u"names"_s);
    const QCommandLineOption boost(u"boost"_s, u"Keyword boost."_s, u"score"_s);
    const QCommandLineOption t2(u"t2"_s, u"Threshold of two-syllable words."_s, u"p"_s);
    const QCommandLineOption t3(u"t3"_s, u"Threshold of three-syllable words."_s, u"p"_s);
    const QCommandLineOption t4(u"t4"_s, u"Threshold of longer words."_s, u"p"_s);
    const QCommandLineOption paths(u"paths"_s, u"Active search paths."_s, u"n"_s);
    const QCommandLineOption blanks(u"blanks"_s, u"Trailing blanks before a keyword fires."_s, u"n"_s);
    const QCommandLineOption idleSeconds(u"idle-seconds"_s, u"How long to listen to silence (0: not at all)."_s,
                                         u"s"_s, u"20"_s);
    const QCommandLineOption verbose(u"verbose"_s, u"List every miss and false accept."_s);
    const QCommandLineOption wordsOnly(u"words-only"_s, u"Only the command words (quick tuning runs)."_s);
    const QCommandLineOption showKeywords(u"keywords"_s, u"Print each screen's keyword lines and stop."_s);
    cli.addOptions({programDir, commandSets, corpusDir, onlyVariants, boost, t2, t3, t4, paths, blanks,
                    idleSeconds, verbose, wordsOnly, showKeywords});
    cli.process(app);

    KeywordSpotterConfig config = KeywordSpotterConfig::inFolder(cli.value(programDir));
    SpotterSettings &s = config.settings;
    if (cli.isSet(boost)) s.boost = cli.value(boost).toFloat();
    if (cli.isSet(t2)) s.threshold2 = cli.value(t2).toFloat();
    if (cli.isSet(t3)) s.threshold3 = cli.value(t3).toFloat();
    if (cli.isSet(t4)) s.threshold4 = cli.value(t4).toFloat();
    if (cli.isSet(paths)) s.maxActivePaths = cli.value(paths).toInt();
    if (cli.isSet(blanks)) s.trailingBlanks = cli.value(blanks).toInt();
    if (!config.complete())
        die(u"the library or model is missing in "_s + cli.value(programDir));

    std::shared_ptr<const PinyinTable> table;
    try {
        table = PinyinTable::load(config.pinyinTable);
    } catch (const SpeechError &e) {
        die(e.message());
    }

    QStringList setFiles = QDir(cli.value(commandSets)).entryList({u"*.xml"_s}, QDir::Files, QDir::Name);
    if (setFiles.size() < 2)
        die(u"need the main menu's and the scenes' command sets in "_s + cli.value(commandSets));
    for (QString &f : setFiles)
        f = QDir(cli.value(commandSets)).filePath(f);

    QElapsedTimer loadTimer;
    loadTimer.start();
    std::shared_ptr<SpotterModel> model;
    try {
        model = SpotterModel::load(SpotterFiles{config.library, config.modelDir}, s);
    } catch (const SpeechError &e) {
        die(e.message());
    }
    const double loadMs = double(loadTimer.nsecsElapsed()) / 1e6;
    const long memoryAfterLoadKb = peakMemoryKb();
    KeywordDecoder decoder(model);

    // What is live on each screen: the main menu alone, or a scene with the main menu.
    struct Screen
    {
        QString name;
        QList<PhraseEntry> own;
        KeywordList live;
    };
    QList<Screen> screens;
    const QList<PhraseEntry> menu = phrasesOf(setFiles.front());
    double rebuildMs = 0;
    for (qsizetype i = 0; i < setFiles.size(); ++i) {
        const QList<PhraseEntry> own = phrasesOf(setFiles[i]);
        QElapsedTimer t;
        t.start();
        KeywordList live = KeywordList::build(i == 0 ? own : unite(own, menu), table.get(), model->tokens(), s);
        if (!decoder.setKeywords(live))
            die(u"the spotter refused the keywords of "_s + setFiles[i]);
        rebuildMs = std::max(rebuildMs, double(t.nsecsElapsed()) / 1e6);
        for (const QString &p : live.problems())
            out() << "problem: " << p << Qt::endl;
        screens << Screen{QFileInfo(setFiles[i]).baseName(), own, live};
        if (cli.isSet(showKeywords)) {
            out() << screens.back().name << ':' << Qt::endl;
            for (const QString &line : live.lines())
                out() << "  " << line << "   " << live.phraseFor(line.section(u'@', 1)).value_or(u"?"_s) << Qt::endl;
        }
    }
    if (cli.isSet(showKeywords)) {
        delete runningPulse;
        return 0;
    }

    Corpus corpus(cli.value(corpusDir), *table);
    QList<Variant> variants = allVariants();
    if (cli.isSet(onlyVariants)) {
        const QStringList wanted = cli.value(onlyVariants).split(u',');
        variants.removeIf([&](const Variant &v) { return !wanted.contains(v.name); });
    }
    const bool loud = cli.isSet(verbose);
    Totals totals;
    QList<double> allLatencies;

    out() << "keyword spotter: boost " << s.boost << ", thresholds " << s.threshold2 << " / " << s.threshold3
          << " / " << s.threshold4 << " (2 / 3 / 4+ syllables), " << s.maxActivePaths << " paths, "
          << s.trailingBlanks << " trailing blank(s)" << Qt::endl << Qt::endl;
    out() << qSetFieldWidth(18) << Qt::left << "variant" << qSetFieldWidth(7) << Qt::right << "clips"
          << "exact" << "wrong" << "none" << qSetFieldWidth(12) << "median ms" << "p95 ms" << qSetFieldWidth(0)
          << Qt::endl;
    for (const Variant &v : std::as_const(variants)) {
        int clips = 0, exact = 0, wrong = 0, none = 0;
        QList<double> latencies;
        for (Screen &screen : screens) {
            decoder.setKeywords(screen.live);
            for (const PhraseEntry &word : std::as_const(screen.own)) {
                const QString path = corpus.speech(word.text, v);
                const QList<float> samples = readWav(path);
                // The clean clip of the same voice tells where speech ends.
                Variant clean = v;
                clean.noise.clear();
                clean.name = v.name.section(u"-noise"_s, 0, 0);
                if (v.name.startsWith(u"noise"))
                    clean.name = u"base"_s;
                const qint64 end = speechEnd(readWav(corpus.speech(word.text, clean)));
                const Outcome o = run(decoder, samples, end, totals);
                ++clips;
                const bool allRight = !o.heard.isEmpty()
                    && std::all_of(o.heard.cbegin(), o.heard.cend(), [&](const QString &h) { return h == word.text; });
                if (allRight) {
                    ++exact;
                    latencies << o.latencyMs;
                } else if (o.heard.isEmpty()) {
                    ++none;
                    if (loud)
                        out() << "  none  " << v.name << ' ' << screen.name << ' ' << word.text << Qt::endl;
                } else {
                    ++wrong;
                    out() << "  WRONG " << v.name << ' ' << screen.name << ' ' << word.text << " -> "
                          << o.heard.join(u' ') << Qt::endl;
                }
            }
        }
        allLatencies += latencies;
        out() << qSetFieldWidth(18) << Qt::left << v.name << qSetFieldWidth(7) << Qt::right << clips << exact << wrong
              << none << qSetFieldWidth(12) << QString::number(percentile(latencies, 0.5), 'f', 0)
              << QString::number(percentile(latencies, 0.95), 'f', 0) << qSetFieldWidth(0) << Qt::endl;
    }

    if (cli.isSet(wordsOnly)) {
        out() << "latency, all variants: median " << QString::number(percentile(allLatencies, 0.5), 'f', 0)
              << " ms, 95th percentile " << QString::number(percentile(allLatencies, 0.95), 'f', 0) << " ms; real-time factor "
              << QString::number(totals.decodeSeconds / totals.audioSeconds, 'f', 4) << Qt::endl;
        delete runningPulse;
        return 0;
    }

    // Words that are no command, in three voices, heard on every screen.
    int oovTrials = 0, oovAccepts = 0;
    const QList<Variant> oovVoices = {allVariants()[0], allVariants()[5], allVariants()[6]};
    for (const Variant &v : oovVoices) {
        for (const QString &word : outOfVocabulary()) {
            const QList<float> samples = readWav(corpus.speech(word, v));
            for (Screen &screen : screens) {
                decoder.setKeywords(screen.live);
                const Outcome o = run(decoder, samples, samples.size(), totals);
                ++oovTrials;
                if (!o.heard.isEmpty()) {
                    ++oovAccepts;
                    if (loud)
                        out() << "  false accept " << v.name << ' ' << screen.name << ' ' << word << " -> "
                              << o.heard.join(u' ') << Qt::endl;
                }
            }
        }
    }

    // Silence and noises without speech.
    QRandomGenerator random(7);
    auto bursts = [&] {
        // Knocks and coughs: short loud bursts of noise.
        QList<float> s(Rate * 6, 0.0f);
        for (int b = 0; b < 6; ++b) {
            const qsizetype start = qsizetype(b) * Rate + qsizetype(random.bounded(Rate / 2));
            const qsizetype length = Rate / 10 + qsizetype(random.bounded(Rate / 5));
            float low = 0;
            for (qsizetype i = 0; i < length && start + i < s.size(); ++i) {
                const float envelope = std::sin(float(M_PI) * float(i) / float(length));
                low += 0.3f * (float(random.generateDouble() * 2 - 1) - low);
                s[start + i] = 0.5f * envelope * low;
            }
        }
        return s;
    };
    auto hum = [] {
        QList<float> s(Rate * 6);
        for (qsizetype i = 0; i < s.size(); ++i) {
            const double t = double(i) / Rate;
            s[i] = float(0.03 * std::sin(2 * M_PI * 100 * t) + 0.015 * std::sin(2 * M_PI * 200 * t)
                         + 0.01 * std::sin(2 * M_PI * 300 * t));
        }
        return s;
    };
    auto tones = [] {
        // A little tune of plain tones, like a toy or a television in the room.
        static const double notes[] = {262, 294, 330, 349, 392, 440, 494, 523, 440, 392, 330, 262};
        QList<float> s;
        for (double f : notes) {
            for (int i = 0; i < Rate * 3 / 10; ++i)
                s << float(0.1 * std::sin(2 * M_PI * f * i / Rate) * std::min(1.0, (Rate * 0.3 - i) / 800.0));
        }
        return s;
    };
    const QList<QPair<QString, QString>> backgrounds = {
        {u"silence"_s, corpus.background(u"silence"_s, [] { return QList<float>(Rate * 6, 0.0f); })},
        {u"hiss"_s, corpus.background(u"hiss"_s, [&] { return corpus.soxNoise(u"whitenoise"_s, 6, -55); })},
        {u"pink"_s, corpus.background(u"pink"_s, [&] { return corpus.soxNoise(u"pinknoise"_s, 6, -30); })},
        {u"brown"_s, corpus.background(u"brown"_s, [&] { return corpus.soxNoise(u"brownnoise"_s, 6, -25); })},
        {u"knocks"_s, corpus.background(u"knocks"_s, bursts)},
        {u"hum"_s, corpus.background(u"hum"_s, hum)},
        {u"tones"_s, corpus.background(u"tones"_s, tones)},
    };
    int backgroundTrials = 0, backgroundAccepts = 0;
    for (const auto &[name, path] : backgrounds) {
        const QList<float> samples = readWav(path);
        for (Screen &screen : screens) {
            decoder.setKeywords(screen.live);
            const Outcome o = run(decoder, samples, samples.size(), totals);
            ++backgroundTrials;
            if (!o.heard.isEmpty()) {
                ++backgroundAccepts;
                out() << "  false accept " << name << ' ' << screen.name << " -> " << o.heard.join(u' ') << Qt::endl;
            }
        }
    }

    const int falseTrials = oovTrials + backgroundTrials;
    const int falseAccepts = oovAccepts + backgroundAccepts;
    out() << Qt::endl;
    out() << "false accepts: " << falseAccepts << " of " << falseTrials << " ("
          << QString::number(100.0 * falseAccepts / std::max(1, falseTrials), 'f', 2) << " %): " << oovAccepts << " of "
          << oovTrials << " other words, " << backgroundAccepts << " of " << backgroundTrials << " silence/noise clips"
          << Qt::endl;
    out() << "latency, end of speech to result, all variants: median "
          << QString::number(percentile(allLatencies, 0.5), 'f', 0) << " ms, 95th percentile "
          << QString::number(percentile(allLatencies, 0.95), 'f', 0) << " ms" << Qt::endl;
    out() << "real-time factor: " << QString::number(totals.decodeSeconds / totals.audioSeconds, 'f', 4) << " ("
          << QString::number(totals.audioSeconds, 'f', 0) << " s of sound)" << Qt::endl;
    out() << "model load: " << QString::number(loadMs, 'f', 0) << " ms; keyword list for a screen: "
          << QString::number(rebuildMs, 'f', 1) << " ms at most" << Qt::endl;
    out() << "peak memory: " << QString::number(double(peakMemoryKb()) / 1024, 'f', 1) << " MB ("
          << QString::number(double(memoryAfterLoadKb) / 1024, 'f', 1) << " MB once the model is loaded)" << Qt::endl;
    if (cli.value(idleSeconds).toDouble() > 0) {
        out() << "idle CPU, silent microphone: "
              << (havePulse ? idleCpu(config, unite(screens.back().own, menu), &pulse, cli.value(idleSeconds).toDouble())
                            : u"n/a ("_s + pulseError + u')')
              << Qt::endl;
    }
    delete runningPulse;
    return 0;
}
