// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

// speechbench: how well, how steadily and how quickly the game hears its command words.
//
// Makes a corpus with espeak-ng and sox (Mandarin from tone-numbered pinyin, which the game's
// own pinyin table produces): every command word in four voices under the conditions of a
// home, words that are no command, noises, and a long stream of everyday Mandarin with quiet
// gaps, as a television gives. Runs the clips through the keyword decoder with the words
// that are live on their screen (a scene's words with the main menu's) and prints one table
// row per condition, false accepts per hour of everyday speech, latency and where it goes
// (the file path, then the real microphone path of a private PulseAudio into the game), and
// the CPU and memory of a game listening to a quiet room.

#include "Corpus.h"
#include "LiveRoom.h"
#include "Outside.h"
#include "QuietVoiceGain.h"

#include "support/PrivatePulse.h"
#include "support/MeasureKit.h"

#include "app/Game.h"
#include "app/GameHeap.h"
#include "speech/CommandGrammar.h"
#include "speech/SpeechError.h"
#include "speech/audio/MicrophoneSource.h"
#include "speech/audio/WavFile.h"
#include "speech/kws/DecoderRules.h"
#include "speech/kws/KeywordDecoder.h"
#include "speech/kws/KeywordList.h"
#include "speech/kws/DefaultRecognizers.h"
#include "speech/kws/KeywordSpotterEngine.h"
#include "speech/kws/PinyinTable.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QTextStream>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <optional>
#include <cmath>
#include <ctime>
#include <thread>

using namespace Qt::StringLiterals;
using namespace speech;
using namespace bench;

namespace bench {
extern std::function<void()> beforeDying;
}

namespace {

constexpr qsizetype ChunkSamples = Rate / 50; // 20 ms, as a microphone delivers

QTextStream &out()
{
    static QTextStream s(stdout);
    return s;
}

QString number(double v, int decimals = 0)
{
    return std::isnan(v) ? u"-"_s : QString::number(v, 'f', decimals);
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

double mean(const QList<double> &v)
{
    if (v.isEmpty())
        return std::nan("");
    double sum = 0;
    for (double x : v)
        sum += x;
    return sum / double(v.size());
}

// CPU time of the calling thread: compute cost that other programs on the machine do not blur.
qint64 threadCpuNs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

double processCpuSeconds()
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

// ---- running sound through the decoder -----------------------------------------------------

struct Outcome
{
    QStringList heard;
    int bySecondWay = 0;
    int unsure = 0;
    double latencyMs = -1; // of the first word heard: waiting for sound, then computing
    double waitMs = -1;
    double computeMs = -1;
};

struct Totals
{
    double cpuSeconds = 0;
    double audioSeconds = 0;
};

class Feeder
{
public:
    Feeder(KeywordDecoder &decoder, Totals &totals) : m_decoder(decoder), m_totals(totals) {}

    // The sound in microphone-sized pieces; events with the CPU time of the call that made them.
    void feed(const float *samples, qsizetype count, const std::function<void(const KeywordDecoder::Event &, qint64)> &take)
    {
        for (qsizetype i = 0; i < count; i += ChunkSamples) {
            const qsizetype n = std::min(ChunkSamples, count - i);
            const qint64 before = threadCpuNs();
            const auto events = m_decoder.accept(samples + i, n);
            const qint64 cpu = threadCpuNs() - before;
            m_totals.cpuSeconds += double(cpu) / 1e9;
            for (const KeywordDecoder::Event &e : events)
                take(e, cpu);
        }
        m_totals.audioSeconds += double(count) / Rate;
    }

private:
    KeywordDecoder &m_decoder;
    Totals &m_totals;
};

// One clip of a session: the decoder goes on from the clip before, as it does between the
// words a child says.
Outcome run(KeywordDecoder &decoder, const Clip &clip, Totals &totals, bool alone = false)
{
    Outcome o;
    const qint64 end = clip.speechEnd + decoder.samplesTaken();
    Feeder feeder(decoder, totals);
    auto take = [&](const KeywordDecoder::Event &e, qint64 cpuNs) {
        if (e.kind == KeywordDecoder::Event::Unsure) {
            ++o.unsure;
            return;
        }
        if (o.heard.isEmpty()) {
            o.waitMs = double(e.decidedAt - end) * 1000.0 / Rate;
            o.computeMs = double(cpuNs) / 1e6;
            o.latencyMs = o.waitMs + o.computeMs;
        }
        o.heard << e.text;
        o.bySecondWay += e.secondWay ? 1 : 0;
    };
    feeder.feed(clip.samples.constData(), clip.samples.size(), take);
    if (alone) {
        for (const KeywordDecoder::Event &e : decoder.finish())
            take(e, 0);
    } else {
        feeder.feed(clip.gap.constData(), clip.gap.size(), take);
    }
    return o;
}

// What is live on each screen: the main menu alone, or a scene with the main menu.
struct ScreenWords
{
    QString name;
    QList<PhraseEntry> own;
    KeywordList live;
};

// What each rule kept out: every word, and those of them that were the word said on a clip
// that then went unheard (the rule's price).
struct RuleDrops
{
    QMap<Rule, int> all, lost;
    void add(const QList<Drop> &drops, const QString &said = QString(), bool unheard = false)
    {
        for (const Drop &d : drops) {
            ++all[d.rule];
            if (unheard && d.word == said)
                ++lost[d.rule];
        }
    }
    void operator+=(const RuleDrops &other)
    {
        for (auto it = other.all.cbegin(); it != other.all.cend(); ++it)
            all[it.key()] += it.value();
        for (auto it = other.lost.cbegin(); it != other.lost.cend(); ++it)
            lost[it.key()] += it.value();
    }
    // "talk-after 12 (3 lost), lead 4"; with `withLost` false only the counts.
    QString text(bool withLost) const
    {
        QStringList parts;
        for (Rule r : allRules()) {
            if (!all.contains(r))
                continue;
            parts << ruleName(r) + u' ' + QString::number(all[r])
                    + (withLost ? u" (%1 of the word said, lost)"_s.arg(lost.value(r)) : QString());
        }
        return parts.isEmpty() ? u"nothing"_s : parts.join(u", "_s);
    }
};

struct ConditionResult
{
    int clips = 0, exact = 0, wrong = 0, none = 0, bySecondWay = 0;
    RuleDrops drops;
    QList<double> latencies, waits, computes;
    double exactPercent() const { return clips ? 100.0 * exact / clips : 0; }
};

// A wrong word's clip as a file, to be heard and tried again with the game's recognize tool.
void keepWrongClip(const QString &dir, const Condition &c, const Voice &voice, const ScreenWords &screen,
                   const QString &word, const Clip &clip)
{
    QDir().mkpath(dir);
    const QString path = dir + u'/' + c.name + u'-' + voice.name + u'-' + screen.name + u'-' + word + u".wav"_s;
    const Result<> written = wav::write(path, clip.samples + clip.gap);
    if (written)
        out() << "    kept as " << path << Qt::endl;
    else
        out() << "    cannot keep " << path << ": " << written.problem() << Qt::endl;
}

ConditionResult runCondition(const Condition &c, KeywordDecoder &decoder, QList<ScreenWords> &screens, Corpus &corpus,
                             Totals &totals, bool loud, const QString &keepWrongIn)
{
    ConditionResult r;
    decoder.restart();
    for (ScreenWords &screen : screens) {
        decoder.setKeywords(screen.live);
        for (const Voice &voice : c.voices) {
            for (const PhraseEntry &word : std::as_const(screen.own)) {
                Clip clip = corpus.word(word.text, c, voice);
                if (c.alone) {
                    // A recording made for the word: little of the room before it.
                    const qsizetype cut = std::min<qsizetype>(clip.samples.size() / 4, qsizetype(Rate * 0.35));
                    clip.samples.remove(0, cut);
                    clip.speechEnd -= cut;
                }
                if (c.alone)
                    decoder.restart(); // keeps the screen's words
                const Outcome o = run(decoder, clip, totals, c.alone);
                const QList<Drop> drops = decoder.takeDrops();
                r.drops.add(drops, word.text, o.heard.isEmpty());
                if (loud) {
                    for (const Drop &d : drops)
                        out() << "  " << c.name << ' ' << voice.name << ' ' << screen.name << ' ' << word.text << ": " << d.text() << Qt::endl;
                }
                ++r.clips;
                const bool allRight = !o.heard.isEmpty()
                    && std::all_of(o.heard.cbegin(), o.heard.cend(), [&](const QString &h) { return h == word.text; });
                if (allRight) {
                    if (loud && o.latencyMs > 300) {
                        out() << "  slow  " << c.name << ' ' << voice.name << ' ' << screen.name << ' ' << word.text << ": "
                              << number(o.latencyMs) << " ms" << (o.bySecondWay > 0 ? " (second way)" : "") << Qt::endl;
                    }
                    ++r.exact;
                    r.bySecondWay += o.bySecondWay > 0 ? 1 : 0;
                    r.latencies << o.latencyMs;
                    r.waits << o.waitMs;
                    r.computes << o.computeMs;
                } else if (o.heard.isEmpty()) {
                    ++r.none;
                    if (loud)
                        out() << "  none  " << c.name << ' ' << voice.name << ' ' << screen.name << ' ' << word.text
                              << Qt::endl;
                } else {
                    ++r.wrong;
                    out() << "  WRONG " << c.name << ' ' << voice.name << ' ' << screen.name << ' ' << word.text
                          << " -> " << o.heard.join(u' ') << (o.bySecondWay > 0 ? " (second way)" : "") << Qt::endl;
                    if (!keepWrongIn.isEmpty())
                        keepWrongClip(keepWrongIn, c, voice, screen, word.text, clip);
                }
            }
        }
    }
    return r;
}

// ---- the game listening to a quiet room (run in a child process of its own) -----------------

// Prints "cpu-percent peak-MB" of this process: the game on its main menu listening to the
// room of the parent process, which plays a faint hiss into it meanwhile.
int probeIdle(const KeywordSpotterConfig &config, const QString &programDir, double seconds)
{
    BenchMessages messages(false);
    NoBrowser shell;
    NoSounds sounds;
    Game game(ProgramFolder(programDir), Settings(), {messages, shell, sounds});
    bool listening = false;
    game.speech().installRecognizer(keywordSpotterDescription(), [&] {
        auto mic = std::make_unique<MicrophoneSource>();
        QObject::connect(mic.get(), &MicrophoneSource::listeningChanged, qApp, [&](bool on) { listening = on; });
        return std::make_unique<KeywordSpotterEngine>(config, std::move(mic));
    });
    game.start();
    QElapsedTimer settle;
    settle.start();
    while (!listening && settle.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    if (!listening) {
        out() << "n/a n/a n/a" << Qt::endl;
        return 1;
    }
    if (seconds <= 0) {
        // The start probe: the parent times the launch up to this line.
        out() << "listening" << Qt::endl;
        return 0;
    }
    QEventLoop wait;
    QTimer::singleShot(2000, &wait, &QEventLoop::quit);
    wait.exec();
    const double before = processCpuSeconds();
    QElapsedTimer wall;
    wall.start();
    QTimer::singleShot(int(seconds * 1000), &wait, &QEventLoop::quit);
    wait.exec();
    const double share = (processCpuSeconds() - before) / (double(wall.nsecsElapsed()) / 1e9) * 100;
    out() << QString::number(share, 'f', 2) << ' ' << QString::number(double(testkit::memoryKb()) / 1024, 'f', 1) << ' '
          << QString::number(double(testkit::memoryKb("VmRSS:")) / 1024, 'f', 1) << Qt::endl;
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    useGameHeap(); // for the same memory figures as the game
    // The off-screen platform says so each time a screen is raised; nothing else is dropped.
    static const QtMessageHandler standard = qInstallMessageHandler(nullptr);
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &context, const QString &message) {
        if (!message.contains(u"does not support raise()"))
            standard(type, context, message);
    });
    // Screens draw off screen unless told otherwise; our own PulseAudio must be chosen before
    // the game's sound first looks for one.
    // The idle probe listens to its parent's room, on a full-HD screen (a family's television or
    // laptop), whose pictures it holds.
    const bool isProbe = std::any_of(argv, argv + argc, [](const char *a) { return qstrcmp(a, "--probe-idle") == 0; });
    std::optional<QTemporaryDir> probeScreenDir;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        QByteArray platform = "offscreen";
        if (isProbe) {
            probeScreenDir.emplace();
            platform = testkit::offscreenPlatform(probeScreenDir->path(), QSize(1920, 1080));
        }
        qputenv("QT_QPA_PLATFORM", platform);
    }
    auto *pulse = new PrivatePulse;
    beforeDying = [pulse] { delete pulse; };
    QString pulseError;
    const bool havePulse = !isProbe && pulse->start(&pulseError) && pulse->plugMicrophone();
    if (havePulse)
        qputenv("PULSE_SERVER", pulse->serverAddress().toLocal8Bit());

    QApplication app(argc, argv);
    QCommandLineParser cli;
    cli.setApplicationDescription(u"Measures the keyword spotter on a synthetic Mandarin corpus."_s);
    cli.addHelpOption();
    const QCommandLineOption programDir(u"program-dir"_s, u"The game's program folder."_s, u"dir"_s,
                                        QStringLiteral(MIRADUOKA_PROGRAM_DIR));
    const QCommandLineOption commandSets(u"commandsets"_s, u"Folder of the command sets."_s, u"dir"_s,
                                         QStringLiteral(MIRADUOKA_COMMANDSETS_DIR));
    const QCommandLineOption corpusDir(u"corpus"_s, u"Where the clips are made and kept."_s, u"dir"_s,
                                       QStringLiteral(MIRADUOKA_CORPUS_DIR));
    const QCommandLineOption sentencesFile(u"sentences"_s, u"Everyday sentences, one a line."_s, u"file"_s,
                                           QStringLiteral(MIRADUOKA_SENTENCES));
    const QCommandLineOption quick(u"quick"_s, u"One voice per condition, six minutes of everyday speech, a short "
                                               u"walk through the game."_s);
    const QCommandLineOption onlyConditions(u"conditions"_s, u"Comma-separated conditions to run (none: \"-\")."_s,
                                            u"names"_s);
    // An hour of each background: the targets are false accepts an hour, and in a shorter
    // stream a single one already reads as several an hour.
    const QCommandLineOption faMinutes(u"fa-minutes"_s, u"Minutes of everyday speech (0: none)."_s, u"min"_s,
                                       u"60"_s);
    const QCommandLineOption phraseMinutes(u"phrase-minutes"_s, u"Minutes of everyday short phrases with pauses (0: none)."_s,
                                           u"min"_s, u"60"_s);
    const QCommandLineOption faLevel(u"fa-level"_s, u"Level of the everyday speech against a voice close by."_s, u"dB"_s,
                                     u"0"_s);
    const QCommandLineOption liveWords(u"live-words"_s, u"Words said into the room (0: no live run)."_s, u"n"_s,
                                       u"30"_s);
    const QCommandLineOption idleSeconds(u"idle-seconds"_s, u"How long the game listens to a quiet room (0: not)."_s,
                                         u"s"_s, u"20"_s);
    const QCommandLineOption probe(u"probe-idle"_s, u"Internal: be the listening game for that many seconds."_s,
                                   u"s"_s);
    const QCommandLineOption startRuns(u"start-runs"_s, u"Launches of the game timed up to its hearing (0: none)."_s,
                                       u"n"_s, u"10"_s);
    const QCommandLineOption boost(u"boost"_s, u"Keyword boost of words of one or two syllables."_s, u"score"_s);
    const QCommandLineOption boostLong(u"boost-long"_s, u"Keyword boost of longer words."_s, u"score"_s);
    const QCommandLineOption t2(u"t2"_s, u"Threshold of two-syllable words."_s, u"p"_s);
    const QCommandLineOption t3(u"t3"_s, u"Threshold of three-syllable words."_s, u"p"_s);
    const QCommandLineOption t4(u"t4"_s, u"Threshold of longer words."_s, u"p"_s);
    const QCommandLineOption paths(u"paths"_s, u"Active search paths."_s, u"n"_s);
    const QCommandLineOption blanks(u"blanks"_s, u"Trailing blanks before a keyword fires."_s, u"n"_s);
    const QCommandLineOption pause(u"pause-ms"_s, u"Quiet after which the spotter decides at once (0: wait)."_s,
                                   u"ms"_s);
    const QCommandLineOption margin(u"flush-margin"_s, u"Silent tail past the sound heard, when deciding at once."_s,
                                    u"ms"_s);
    const QCommandLineOption shortClips(u"short-clips"_s, u"Words that are no command and noises (0: skip)."_s, u"on"_s,
                                        u"1"_s);
    const QCommandLineOption without(u"without"_s, u"Rules switched off, by name, comma-separated (%1)."_s.arg(
        [] { QStringList n; for (Rule r : allRules()) n << ruleName(r); return n.join(u", "_s); }()), u"rules"_s);
    const QCommandLineOption vadThreshold(u"vad-threshold"_s, u"Speech probability of the second way's detector."_s, u"p"_s);
    const QCommandLineOption lowered(u"lowered"_s, u"The lowered voice: shifts tried in turn, tempo, syllables besides the word, quiet before (ms), lowest pitch (Hz); e.g. -600/-900/-300,1.2,2,1500,220 (0: not heard again)."_s, u"cents,..."_s);
    const QCommandLineOption endSilence(u"end-silence"_s, u"Quiet that ends the second way's stretch of speech."_s, u"ms"_s);
    const QCommandLineOption mostBefore(u"most-before"_s, u"Most syllables before a word in the second way."_s, u"n"_s);
    const QCommandLineOption mostAfter(u"most-after"_s, u"Most syllables after a word in the second way."_s, u"n"_s);
    const QCommandLineOption quietGain(u"quiet-gain"_s, u"Most gain for a quiet voice (0: none)."_s, u"dB"_s);
    const QCommandLineOption quietRelease(u"quiet-release"_s, u"How fast the quiet voice's gain lets go of a loud sound."_s, u"dB/s"_s);
    const QCommandLineOption reset(u"reset"_s, u"Reset the stream after a keyword (0 or 1)."_s, u"on"_s);
    const QCommandLineOption verbose(u"verbose"_s, u"List every miss and false accept, and every word heard over 300 ms after its end."_s);
    const QCommandLineOption keepWrong(u"keep-wrong"_s, u"Write the clip of every wrong word into this folder."_s,
                                       u"dir"_s);
    const QCommandLineOption showKeywords(u"keywords"_s, u"Print each screen's keyword lines and stop."_s);
    cli.addOptions({programDir, commandSets, corpusDir, sentencesFile, quick, onlyConditions, faMinutes, phraseMinutes, faLevel, liveWords,
                    idleSeconds, probe, startRuns, boost, boostLong, t2, t3, t4, paths, blanks, pause, margin, reset, without, vadThreshold, endSilence, mostBefore, mostAfter, quietGain, quietRelease, shortClips, lowered,
                    verbose, keepWrong, showKeywords});
    cli.process(app);

    KeywordSpotterConfig config = KeywordSpotterConfig::inFolder(cli.value(programDir));
    SpotterSettings &s = config.settings;
    if (cli.isSet(boost)) s.boost = cli.value(boost).toFloat();
    if (cli.isSet(boostLong)) s.boostLong = cli.value(boostLong).toFloat();
    if (cli.isSet(t2)) s.threshold2 = cli.value(t2).toFloat();
    if (cli.isSet(t3)) s.threshold3 = cli.value(t3).toFloat();
    if (cli.isSet(t4)) s.threshold4 = cli.value(t4).toFloat();
    if (cli.isSet(paths)) s.maxActivePaths = cli.value(paths).toInt();
    if (cli.isSet(blanks)) s.trailingBlanks = cli.value(blanks).toInt();
    if (cli.isSet(pause)) s.pauseMs = cli.value(pause).toInt();
    if (cli.isSet(margin)) s.flushMarginMs = cli.value(margin).toInt();
    if (cli.isSet(vadThreshold)) s.transcript.vadThreshold = cli.value(vadThreshold).toFloat();
    if (cli.isSet(lowered)) {
        const QStringList parts = cli.value(lowered).split(u',');
        s.transcript.loweredCents.clear();
        for (const QString &cents : parts.value(0).split(u'/', Qt::SkipEmptyParts)) {
            if (cents.toDouble() != 0)
                s.transcript.loweredCents << cents.toDouble();
        }
        if (parts.size() > 1)
            s.transcript.loweredTempo = parts.value(1).toDouble();
        if (parts.size() > 2)
            s.transcript.loweredMostBesides = parts.value(2).toInt();
        if (parts.size() > 3)
            s.transcript.loweredQuietBeforeMs = parts.value(3).toInt();
        if (parts.size() > 4)
            s.transcript.loweredFromHz = parts.value(4).toDouble();
    }
    if (cli.isSet(endSilence)) s.transcript.endSilenceMs = cli.value(endSilence).toInt();
    if (cli.isSet(mostBefore)) s.transcript.mostBefore = cli.value(mostBefore).toInt();
    if (cli.isSet(mostAfter)) s.transcript.mostAfter = cli.value(mostAfter).toInt();
    QuietGainSettings gain;
    if (cli.isSet(quietGain)) gain.maxDb = cli.value(quietGain).toFloat();
    if (cli.isSet(quietRelease)) gain.releaseDbPerS = cli.value(quietRelease).toFloat();
    if (cli.isSet(reset)) s.resetAfterKeyword = cli.value(reset).toInt() != 0;
    for (const QString &names : cli.values(without)) {
        QString unknown;
        if (!s.rules.switchOff(names, &unknown))
            die(u"no rule is called "_s + unknown);
    }
    if (!config.complete())
        die(u"the library or model is missing in "_s + cli.value(programDir));

    // The listening game holds what the game holds: nothing of the benchmark's own.
    if (cli.isSet(probe)) {
        const int code = probeIdle(config, cli.value(programDir), cli.value(probe).toDouble());
        delete pulse;
        return code;
    }

    std::shared_ptr<const PinyinTable> table;
    try {
        table = PinyinTable::load(config.pinyinTable);
    } catch (const SpeechError &e) {
        die(e.message());
    }
    Corpus corpus(cli.value(corpusDir), *table);
    const auto roomTone = [&] { return corpus.background(u"room-tone"_s, [&] { return corpus.noise(u"pinknoise"_s, 10, -60); }); };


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
    std::shared_ptr<TranscriberModel> transcriber;
    if (s.transcript.enabled && s.rules.on(Rule::SecondWay)) {
        try {
            transcriber = TranscriberModel::load(TranscriberFiles{config.library, config.modelDir, config.vadModel},
                                                 s.transcript);
        } catch (const SpeechError &e) {
            die(e.message());
        }
    }
    const double loadMs = double(loadTimer.nsecsElapsed()) / 1e6;
    // The benchmark's own gain, when asked for, reaches the spotter through its model.
    model = gain.shaped(model);
    KeywordDecoder decoder(model, s, transcriber);
    decoder.keepDrops(true);

    QList<ScreenWords> screens;
    const QList<PhraseEntry> menu = phrasesOf(setFiles.front());
    QStringList allWords;
    for (qsizetype i = 0; i < setFiles.size(); ++i) {
        const QList<PhraseEntry> own = phrasesOf(setFiles[i]);
        for (const PhraseEntry &p : own)
            allWords << p.text;
        KeywordList live = KeywordList::build(i == 0 ? own : unite(own, menu), table.get(), model->tokens(), s);
        if (!decoder.setKeywords(live))
            die(u"the spotter refused the keywords of "_s + setFiles[i]);
        for (const QString &p : live.problems())
            out() << "problem: " << p << Qt::endl;
        screens << ScreenWords{QFileInfo(setFiles[i]).baseName(), own, live};
        if (cli.isSet(showKeywords)) {
            out() << screens.back().name << ':' << Qt::endl;
            for (const QString &line : live.lines())
                out() << "  " << line << "   " << live.phraseFor(line.section(u'@', 1)).value_or(u"?"_s) << Qt::endl;
        }
    }
    if (cli.isSet(showKeywords)) {
        delete pulse;
        return 0;
    }
    allWords.removeDuplicates();

    const bool isQuick = cli.isSet(quick);
    const bool loud = cli.isSet(verbose);
    // The everyday sentences come first: the babble is made of them.
    QStringList dropped;
    const QList<QString> sentences = corpus.everydaySentences(cli.value(sentencesFile), allWords, &dropped);
    out() << "everyday sentences: " << sentences.size() << " kept, " << dropped.size()
          << " left out for holding a command word or its sound" << Qt::endl;
    if (loud) {
        for (const QString &d : std::as_const(dropped))
            out() << "  left out: " << d << Qt::endl;
    }

    out() << "keyword spotter: boost " << s.boost << " / " << s.boostLong << " (2 / 3+ syllables), thresholds " << s.threshold2 << " / " << s.threshold3 << " / "
          << s.threshold4 << " (2 / 3 / 4+ syllables), " << s.maxActivePaths << " paths, " << s.trailingBlanks
          << " trailing blank(s), rests after " << s.restAfterQuietMs << " ms of a quiet room; decides after a pause of " << s.pauseMs << " ms (tail "
          << s.flushMarginMs << " ms); stream reset after a keyword: " << (s.resetAfterKeyword ? "yes" : "no")
          << "; speech before a word at most " << s.longestLeadMs << " ms (after a stop " << s.longestLeadWithStopMs
          << " ms, with at most " << s.afterStopBesidesWordMs << " ms besides the word since; whole turn " << s.longestTurnMs
          << " ms; at most " << s.mostSyllablesBesidesWord << " syllables besides it by the second way; a word of up to "
          << s.agreeMostSyllables << " syllables " << s.agreeQuietFromMs << "-" << s.agreeQuietToMs
          << " ms after other talk ends as the second way heard it"
          << "); talking on " << s.talkOnMs << " ms from the word's loudest moment up to " << s.lastVowelMs << " ms after its last token (hold "
          << s.holdMs << " ms); talk before a word " << s.foregroundDb << " dB under it is a background (0: all talk counts); second way "
          << (s.transcript.enabled && s.rules.on(Rule::SecondWay) ? u"on (detector %1, end silence %2 ms, looked at after %7 ms of quiet, at most %3 syllables before and %4 after, "
                                     u"%5 ms of quiet before, %6 dB above it)"_s
                                         .arg(s.transcript.vadThreshold)
                                         .arg(s.transcript.endSilenceMs)
                                         .arg(s.transcript.mostBefore)
                                         .arg(s.transcript.mostAfter)
                                         .arg(s.transcript.quietBeforeMs)
                                         .arg(s.transcript.clearAboveDb)
                                         .arg(s.transcript.lookAfterQuietMs)
                                   : u"off"_s)
          << "; quiet voice gain "
          << (gain.maxDb > 0 ? u"up to %1 dB below %2 dBFS (letting go at %3 dB/s; the recorded conditions only)"_s.arg(gain.maxDb).arg(gain.targetDbfs).arg(gain.releaseDbPerS)
                             : u"off"_s)
          << Qt::endl
          << "rules off: " << (s.rules.offNames().isEmpty() ? u"none"_s : s.rules.offNames().join(u", "_s)) << Qt::endl
          << Qt::endl;

    // ---- command words under the conditions of a home ----
    QList<Condition> conditions = homeConditions() + voiceVariety();
    if (cli.isSet(onlyConditions)) {
        const QStringList wanted = cli.value(onlyConditions).split(u',');
        conditions.removeIf([&](const Condition &c) { return !wanted.contains(c.name); });
    }
    if (isQuick) {
        for (Condition &c : conditions)
            c.voices = {c.voices.front()};
    }
    Totals totals;
    QList<double> allLatencies, allWaits, allComputes;
    double cleanPercent = std::nan("");
    if (!conditions.isEmpty()) {
        out() << qSetFieldWidth(16) << Qt::left << "condition" << qSetFieldWidth(7) << Qt::right << "clips" << "exact"
              << "wrong" << "none" << qSetFieldWidth(9) << "exact %" << "vs clean" << qSetFieldWidth(11) << "median ms"
              << "p95 ms" << qSetFieldWidth(9) << "2nd way" << qSetFieldWidth(0) << Qt::endl;
    }
    for (const Condition &c : std::as_const(conditions)) {
        const ConditionResult r = runCondition(c, decoder, screens, corpus, totals, loud, cli.value(keepWrong));
        if (c.name == u"clean")
            cleanPercent = r.exactPercent();
        allLatencies += r.latencies;
        allWaits += r.waits;
        allComputes += r.computes;
        const double delta = r.exactPercent() - cleanPercent;
        out() << qSetFieldWidth(16) << Qt::left << c.name << qSetFieldWidth(7) << Qt::right << r.clips << r.exact
              << r.wrong << r.none << qSetFieldWidth(9) << number(r.exactPercent(), 1)
              << (std::isnan(delta) || c.name == u"clean" ? u"-"_s : (delta >= 0 ? u"+"_s : QString()) + number(delta, 1))
              << qSetFieldWidth(11) << number(percentile(r.latencies, 0.5)) << number(percentile(r.latencies, 0.95))
              << qSetFieldWidth(9) << r.bySecondWay << qSetFieldWidth(0) << Qt::endl;
        out() << "    dropped by " << r.drops.text(true) << Qt::endl;
    }
    if (!conditions.isEmpty()) {
        out() << "latency, file path, all conditions: median " << number(percentile(allLatencies, 0.5)) << " ms, p95 "
              << number(percentile(allLatencies, 0.95)) << " ms = waiting for sound (median "
              << number(percentile(allWaits, 0.5)) << " ms) + computing (median " << number(percentile(allComputes, 0.5), 1)
              << " ms, p95 " << number(percentile(allComputes, 0.95), 1) << " ms of CPU)" << Qt::endl;
    }

    // ---- short clips that are no command ----
    if (!isQuick && cli.value(shortClips).toInt() != 0) {
        int trials = 0, accepts = 0;
        const QStringList other = {
            u"老鼠"_s, u"老师"_s, u"报纸"_s, u"黑板"_s, u"长江"_s, u"海边"_s, u"海军"_s, u"鸭蛋"_s, u"大象"_s,
            u"兔子"_s, u"小狗"_s, u"小猫"_s, u"公鸡"_s, u"金鱼"_s, u"河马"_s, u"蚊子"_s, u"梅花"_s, u"蜂蜜"_s,
            u"小米"_s, u"玉兰"_s, u"稻草"_s, u"西湖"_s, u"樱花"_s, u"花朵"_s, u"黄色"_s, u"荷叶"_s, u"草地"_s,
            u"白云"_s, u"轮子"_s, u"飞机"_s, u"汽车"_s, u"木头"_s, u"石头"_s, u"战士"_s, u"手表"_s, u"窗帘"_s,
            u"蜡笔"_s, u"包子"_s, u"风筝"_s, u"火车"_s, u"雨衣"_s, u"照片"_s, u"动画"_s, u"植树"_s, u"人民"_s,
            u"帮忙"_s, u"米饭"_s, u"退后"_s, u"你好"_s, u"谢谢"_s, u"妈妈"_s, u"爸爸"_s, u"再见"_s, u"学校"_s,
        };
        const Condition plain = homeConditions().front();
        decoder.restart();
        for (const Voice &v : plain.voices) {
            for (const QString &word : other) {
                const Clip clip = corpus.word(word, plain, v);
                for (ScreenWords &screen : screens) {
                    decoder.setKeywords(screen.live);
                    const Outcome o = run(decoder, clip, totals);
                    ++trials;
                    if (!o.heard.isEmpty()) {
                        ++accepts;
                        out() << "  false accept " << v.name << ' ' << screen.name << ' ' << word << " -> "
                              << o.heard.join(u' ') << Qt::endl;
                    }
                }
            }
        }
        // Silence and noises without speech.
        QRandomGenerator random(7);
        auto knocks = [&] {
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
            static const double notes[] = {262, 294, 330, 349, 392, 440, 494, 523, 440, 392, 330, 262};
            QList<float> s;
            for (double f : notes) {
                for (int i = 0; i < Rate * 3 / 10; ++i)
                    s << float(0.1 * std::sin(2 * M_PI * f * i / Rate) * std::min(1.0, (Rate * 0.3 - i) / 800.0));
            }
            return s;
        };
        const QList<QPair<QString, QList<float>>> backgrounds = {
            {u"silence"_s, corpus.background(u"silence"_s, [] { return QList<float>(Rate * 6, 0.0f); })},
            {u"hiss"_s, corpus.background(u"hiss"_s, [&] { return corpus.noise(u"whitenoise"_s, 6, -55); })},
            {u"pink"_s, corpus.background(u"pink"_s, [&] { return corpus.noise(u"pinknoise"_s, 6, -30); })},
            {u"brown"_s, corpus.background(u"brown"_s, [&] { return corpus.noise(u"brownnoise"_s, 6, -25); })},
            {u"knocks"_s, corpus.background(u"knocks"_s, knocks)},
            {u"hum"_s, corpus.background(u"hum"_s, hum)},
            {u"tones"_s, corpus.background(u"tones"_s, tones)},
        };
        int noiseTrials = 0, noiseAccepts = 0;
        decoder.restart();
        for (const auto &[name, samples] : backgrounds) {
            for (ScreenWords &screen : screens) {
                decoder.setKeywords(screen.live);
                const Outcome o = run(decoder, Clip{samples, samples.size(), QList<float>(qsizetype(Rate * Clip::GapSeconds), 0.0f)}, totals);
                ++noiseTrials;
                if (!o.heard.isEmpty()) {
                    ++noiseAccepts;
                    out() << "  false accept " << name << ' ' << screen.name << " -> " << o.heard.join(u' ') << Qt::endl;
                }
            }
        }
        out() << Qt::endl
              << "false accepts on short clips: " << accepts << " of " << trials << " words that are no command, "
              << noiseAccepts << " of " << noiseTrials << " silence and noise clips" << Qt::endl;
    }

    // ---- a television of everyday Mandarin: long sentences, and short phrases with pauses ----
    // One decoder per screen, all hearing the same stream.
    const auto falseAccepts = [&](const QString &what, const QList<Sentence> &stream, double minutes, double shortestGap,
                                  double longestGap) {
        std::vector<std::unique_ptr<KeywordDecoder>> listeners;
        QList<QMap<QString, int>> accepted(screens.size());
        RuleDrops keptOut;
        for (const ScreenWords &screen : std::as_const(screens)) {
            listeners.push_back(std::make_unique<KeywordDecoder>(model, s, transcriber));
            listeners.back()->keepDrops(true);
            listeners.back()->setKeywords(screen.live);
        }
        const QList<float> tone = roomTone();
        // A television in the next room talks as loud as a far child (-24 dB).
        const double talkLevel = std::pow(10.0, cli.value(faLevel).toDouble() / 20);
        QRandomGenerator gaps(99);
        qsizetype toneAt = 0;
        double seconds = 0;
        qint64 fed = 0;
        // Where each sentence lies in the stream, to name the one a false accept came from.
        QList<std::tuple<qint64, qint64, QString>> spans;
        const auto sentenceAt = [&](qint64 sample) -> QString {
            for (auto it = spans.crbegin(); it != spans.crend(); ++it) {
                const auto &[from, to, text] = *it;
                if (from <= sample)
                    return u"\"%1\" at %2 of %3 s"_s.arg(text, number(double(sample - from) / Rate, 2),
                                                      number(double(to - from) / Rate, 2));
            }
            return QString();
        };
        auto feedAll = [&](QList<float> samples) {
            for (float &x : samples) {
                x += tone[toneAt];
                toneAt = (toneAt + 1) % tone.size();
            }
            for (size_t k = 0; k < listeners.size(); ++k) {
                Feeder feeder(*listeners[k], totals);
                feeder.feed(samples.constData(), samples.size(), [&](const KeywordDecoder::Event &e, qint64) {
                    if (e.kind != KeywordDecoder::Event::Heard)
                        return;
                    ++accepted[k][e.text];
                    if (loud)
                        out() << "  false accept " << screens[k].name << ' ' << e.text << " in " << sentenceAt(e.decidedAt)
                              << (e.secondWay ? " (second way)" : "") << Qt::endl;
                });
                keptOut.add(listeners[k]->takeDrops());
            }
            seconds += double(samples.size()) / Rate;
            fed += samples.size();
        };
        for (const Sentence &sentence : stream) {
            if (seconds >= minutes * 60)
                break;
            feedAll(QList<float>(qsizetype(Rate * (shortestGap + (longestGap - shortestGap) * gaps.generateDouble())), 0.0f));
            QList<float> said = corpus.say(sentence);
            scale(said, talkLevel);
            spans.append({fed, fed + said.size(), sentence.text});
            feedAll(said);
        }
        out() << Qt::endl
              << "false accepts in " << number(seconds / 60, 1) << " minutes of everyday Mandarin, " << what << ", quiet gaps of "
              << shortestGap << "-" << longestGap << " s"
              << (talkLevel != 1.0 ? u", at %1 dB"_s.arg(cli.value(faLevel)) : QString()) << ":" << Qt::endl;
        for (qsizetype k = 0; k < screens.size(); ++k) {
            int n = 0;
            QStringList words;
            for (auto it = accepted[k].cbegin(); it != accepted[k].cend(); ++it) {
                n += it.value();
                words << u"%1 ×%2"_s.arg(it.key()).arg(it.value());
            }
            out() << "  " << qSetFieldWidth(18) << Qt::left << (k == 0 ? u"main menu"_s : screens[k].name + u"+menu"_s)
                  << qSetFieldWidth(0) << number(n / (seconds / 3600), 1) << " per hour (" << n << ")"
                  << (words.isEmpty() ? QString() : u": "_s + words.join(u", "_s)) << Qt::endl;
        }
        out() << "  kept out, all screens: " << keptOut.text(false) << Qt::endl;
    };
    const double streamMinutes = isQuick ? std::min(6.0, cli.value(faMinutes).toDouble()) : cli.value(faMinutes).toDouble();
    if (streamMinutes > 0) {
        falseAccepts(u"long sentences (television-like)"_s,
                     corpus.everydayStream(sentences, everydayVoices(), streamMinutes * 60), streamMinutes, 0.3, 2.0);
    }
    const double shortMinutes =
        isQuick ? std::min(4.0, cli.value(phraseMinutes).toDouble()) : cli.value(phraseMinutes).toDouble();
    if (shortMinutes > 0) {
        const QString dictionary = QStringLiteral(MIRADUOKA_RIME_DICT);
        falseAccepts(u"short phrases of one to three words"_s,
                     corpus.everydayPhrases(sentences, dictionary, everydayVoices(), shortMinutes * 60), shortMinutes,
                     0.5, 2.5);
    }

    out() << Qt::endl
          << "real-time factor (CPU): " << number(totals.audioSeconds > 0 ? totals.cpuSeconds / totals.audioSeconds : 0, 4)
          << " over " << number(totals.audioSeconds / 60, 0) << " minutes of sound; model load "
          << number(loadMs) << " ms" << Qt::endl;

    // ---- the whole way, through a microphone, into the game ----
    const int liveCount = isQuick ? std::min(10, cli.value(liveWords).toInt()) : cli.value(liveWords).toInt();
    if (liveCount > 0 && havePulse) {
        // A walk through the menus, in two voices, as a child plays.
        const QStringList walk = {u"动物"_s, u"老虎"_s, u"熊猫"_s, u"蝴蝶"_s, u"返回"_s,
                                  u"植物"_s, u"苹果"_s, u"西瓜"_s, u"香蕉"_s, u"返回"_s,
                                  u"人造物品"_s, u"火箭"_s, u"雨伞"_s, u"风车"_s, u"返回"_s};
        QList<LiveWord> script;
        const Condition plain = homeConditions().front();
        for (int i = 0; i < liveCount; ++i) {
            const Voice &v = plain.voices[(i / walk.size()) % 2];
            const QString &w = walk[i % walk.size()];
            script << LiveWord{w, corpus.word(w, plain, v)};
        }
        // A quiet room's steady tone, as a real microphone hears it (about -47 dBFS).
        const QList<float> liveTone =
            corpus.background(u"live-room-tone"_s, [&] { return corpus.noise(u"pinknoise"_s, 10, -47); });
        const QList<LiveTiming> timings = runLiveRoom(*pulse, config, cli.value(programDir), script, liveTone);
        QList<double> total, device, dec, delivery, screen;
        int heard = 0, wrong = 0;
        for (const LiveTiming &t : timings) {
            if (t.heard.isEmpty())
                continue;
            if (t.heard != t.said) {
                ++wrong;
                continue;
            }
            ++heard;
            total << t.total();
            device << t.device;
            dec << t.decoder;
            delivery << t.delivery;
            screen << t.screen;
            if (loud)
                out() << "  live " << t.said << ": " << number(t.total()) << " ms (device " << number(t.device)
                      << ", decoder " << number(t.decoder) << ", delivery " << number(t.delivery, 1) << ", screen "
                      << number(t.screen) << ")" << Qt::endl;
        }
        out() << Qt::endl
              << "through the microphone into the game: " << heard << " of " << timings.size() << " words heard, "
              << wrong << " wrong; end of the word to the screen showing it: median " << number(percentile(total, 0.5))
              << " ms, p95 " << number(percentile(total, 0.95)) << " ms" << Qt::endl;
        const auto row = [&](const char *what, const QList<double> &v) {
            out() << "  " << qSetFieldWidth(34) << Qt::left << what << qSetFieldWidth(0) << "median "
                  << number(percentile(v, 0.5), 1) << " ms, p95 " << number(percentile(v, 0.95), 1) << " ms, mean "
                  << number(mean(v), 1) << " ms" << Qt::endl;
        };
        row("device and sound server buffers", device);
        row("decoder (chunks, trailing blanks)", dec);
        row("event delivery to the GUI thread", delivery);
        row("screen handling and painting", screen);
    } else if (liveCount > 0) {
        out() << "through the microphone: n/a (" << pulseError << ')' << Qt::endl;
    }

    // ---- from launch to hearing: the game started afresh, each time in a process of its own ----
    const int launches = isQuick ? std::min(3, cli.value(startRuns).toInt()) : cli.value(startRuns).toInt();
    if (launches > 0 && havePulse) {
        QList<double> times;
        for (int i = 0; i < launches; ++i) {
            QProcess child;
            QElapsedTimer clock;
            clock.start();
            child.start(QCoreApplication::applicationFilePath(),
                        {u"--probe-idle"_s, u"0"_s, u"--program-dir"_s, cli.value(programDir), u"--corpus"_s, cli.value(corpusDir)});
            QByteArray said;
            while (!said.contains("listening") && child.state() != QProcess::NotRunning && clock.elapsed() < 30000) {
                child.waitForReadyRead(10);
                said += child.readAllStandardOutput();
            }
            if (said.contains("listening"))
                times << double(clock.nsecsElapsed()) / 1e6;
            child.waitForFinished(10000);
        }
        out() << Qt::endl
              << "from launch to hearing (" << times.size() << " of " << launches << " launches heard): median "
              << number(percentile(times, 0.5)) << " ms, slowest " << number(times.isEmpty() ? std::nan("") : *std::max_element(times.cbegin(), times.cend()))
              << " ms" << Qt::endl;
    }

    // ---- the game listening to a quiet room, in a process of its own ----
    const double idle = cli.value(idleSeconds).toDouble();
    if (idle > 0 && havePulse) {
        // A faint hiss in the room meanwhile: no microphone gives true silence.
        const QList<float> tone = roomTone();
        std::atomic<bool> stop{false};
        std::thread room([&] {
            RoomSpeaker speaker(pulse->serverAddress());
            while (!stop)
                speaker.play(tone, 0);
        });
        // The listening game is tuned as the spotter above.
        QStringList arguments{u"--probe-idle"_s, QString::number(idle), u"--program-dir"_s, cli.value(programDir),
                              u"--corpus"_s, cli.value(corpusDir)};
        for (const QCommandLineOption *o : {&boost, &boostLong, &t2, &t3, &t4, &paths, &blanks, &pause, &margin, &reset,
                                            &vadThreshold, &endSilence, &mostBefore, &mostAfter}) {
            if (cli.isSet(*o))
                arguments << u"--"_s + o->names().constFirst() << cli.value(*o);
        }
        if (!s.rules.offNames().isEmpty())
            arguments << u"--without"_s << s.rules.offNames().join(u',');
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), arguments);
        child.waitForFinished(int(idle * 1000) + 60000);
        stop = true;
        room.join();
        const QStringList fields = QString::fromLocal8Bit(child.readAllStandardOutput()).trimmed().split(u' ');
        out() << "the game listening to a quiet room: "
              << (fields.size() == 3 ? fields[0] + u" % of one core, peak memory "_s + fields[1] + u" MB ("_s + fields[2]
                                           + u" MB at the end)"_s
                                     : u"n/a"_s)
              << Qt::endl;
    }
    delete pulse;
    return 0;
}
