// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Corpus.h"

#include "support/SpeechKit.h"

#include "speech/audio/WavFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace bench {

std::function<void()> beforeDying;

void die(const QString &why)
{
    QTextStream(stdout) << "speechbench: " << why << Qt::endl;
    if (beforeDying)
        beforeDying();
    std::exit(1);
}

void scale(QList<float> &s, double gain)
{
    for (float &x : s)
        x = float(x * gain);
}

QList<float> readWav(const QString &path)
{
    Result<QList<float>> sound = speech::wav::read(path);
    if (!sound)
        die(sound.problem());
    return std::move(sound).value();
}

// A scratch file of this process: two benchmarks may fill one corpus at once.
QString scratch(const QDir &dir, const QString &name)
{
    return dir.filePath(u"tmp-%1-%2"_s.arg(QCoreApplication::applicationPid()).arg(name));
}

// Keeps a made sound in the corpus and gives it back as it was kept (16-bit), so that the
// run that makes it and later runs hear the same sound. The file appears whole or not at all.
QList<float> keep(const QString &path, const QList<float> &samples)
{
    const QString part = scratch(QFileInfo(path).dir(), QFileInfo(path).fileName());
    testkit::writeWav(part, samples);
    if (std::rename(QFile::encodeName(part).constData(), QFile::encodeName(path).constData()) != 0)
        die(u"cannot keep "_s + path);
    return readWav(path);
}

double powerOf(const QList<float> &s, qsizetype from, qsizetype to)
{
    if (to < 0)
        to = s.size();
    double sum = 0;
    for (qsizetype i = from; i < to; ++i)
        sum += double(s[i]) * s[i];
    return to > from ? sum / double(to - from) : 0;
}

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

namespace {

// The same number for the same text on every run (qHash is seeded per process).
quint32 stableSeed(const QString &text)
{
    quint32 h = 2166136261u;
    for (const QChar c : text) {
        h ^= c.unicode();
        h *= 16777619u;
    }
    return h;
}

void run(const QString &program, const QStringList &arguments)
{
    QProcess p;
    p.start(program, arguments);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        die(u"%1 failed (is it installed?): %2"_s.arg(program, QString::fromLocal8Bit(p.readAllStandardError())));
}

// A piece of a long background track, from a place that depends on the name.
QList<float> pieceOf(const QList<float> &track, qsizetype length, const QString &name)
{
    QList<float> piece(length);
    QRandomGenerator random(stableSeed(name));
    qsizetype at = qsizetype(random.bounded(quint32(track.size())));
    for (qsizetype i = 0; i < length; ++i, ++at)
        piece[i] = track[at % track.size()];
    return piece;
}

// Adds the background so that the speech stands snrDb above it; speech power is taken over
// the spoken part only, so that the padding does not flatter it. Returns the background's gain.
double mixBelow(QList<float> &s, qint64 speechFrom, qint64 speechTo, QList<float> background, double snrDb)
{
    const double speech = powerOf(s, speechFrom, speechTo);
    const double wanted = speech / std::pow(10.0, snrDb / 10);
    const double gain = std::sqrt(wanted / std::max(powerOf(background), 1e-12));
    scale(background, gain);
    for (qsizetype i = 0; i < s.size(); ++i)
        s[i] += background[i];
    return gain;
}

constexpr double LeadSeconds = 0.5;
constexpr double TrailSeconds = 1.0;

} // namespace

// ---- fixed lists ---------------------------------------------------------------------------

const QList<Voice> &referenceVoices()
{
    // Four voices that differ in sex, pitch and speed: every home condition uses all four.
    static const QList<Voice> v = {
        {u"m1"_s, QString(), 150, 50},
        {u"f2"_s, u"+f2"_s, 145, 60},
        {u"m3"_s, u"+m3"_s, 165, 40},
        {u"f4"_s, u"+f4"_s, 135, 70},
    };
    return v;
}

const QList<Voice> &everydayVoices()
{
    // Voices of the television: none of them is one the words are said in.
    static const QList<Voice> v = {
        {u"tv-m2"_s, u"+m2"_s, 175, 45}, {u"tv-f1"_s, u"+f1"_s, 165, 65}, {u"tv-m7"_s, u"+m7"_s, 185, 35},
        {u"tv-f3"_s, u"+f3"_s, 170, 55}, {u"tv-m4"_s, u"+m4"_s, 160, 50}, {u"tv-f5"_s, u"+f5"_s, 180, 70},
    };
    return v;
}

QList<Condition> homeConditions()
{
    using Room = Condition::Room;
    const QList<Voice> &v = referenceVoices();
    const QStringList childPace{u"tempo"_s, u"0.8"_s};
    const QStringList childVoice{u"pitch"_s, u"450"_s, u"tempo"_s, u"0.9"_s};
    return {
        {u"clean"_s, v, {}, {}, Room::Dry, 0},
        {u"pink-5dB"_s, v, {}, {}, Room::PinkNoise, 5},
        // A quiet room as a real microphone hears it: its steady tone 25 dB under the voice.
        {u"room-tone"_s, v, {}, {}, Room::PinkNoise, 25},
        {u"babble-6dB"_s, v, {}, {}, Room::Babble, 6},
        // A large bare room: the echo takes about 1.3 s to fall 60 dB.
        {u"reverb-room"_s, v, {}, {}, Room::Reverb, 0},
        // A living room with soft furnishings: about half a second.
        {u"living-room"_s, v, {}, {}, Room::Reverb, 0, false, 20},
        {u"far-24dB"_s, v, {}, {}, Room::Far, -24},
        {u"clipped"_s, v, {}, {}, Room::Clipped, 10},
        {u"child-pitch"_s, v, {}, childVoice, Room::Dry, 0},
        // Each word a recording of its own, as the child's words said alone in a quiet room
        // are tried with `recognize`.
        {u"clean-alone"_s, v, {}, {}, Room::Dry, 0, true},
        {u"child-alone"_s, v, {}, childVoice, Room::Dry, 0, true},
        {u"carrier-wo-yao"_s, v, u"wo3 yao4"_s, {}, Room::Dry, 0},
        {u"carrier-kan-kan"_s, v, u"kan4 kan5"_s, {}, Room::Dry, 0},
        // A television in the room: on before the word, under it and after it.
        {u"tv-6dB"_s, v, {}, {}, Room::Television, 6},
        {u"tv-12dB"_s, v, {}, {}, Room::Television, 12},
        {u"babble-12dB"_s, v, {}, {}, Room::Babble, 12},
        // The child the game is for, over the same television.
        {u"child-tv-6dB"_s, v, {}, childVoice, Room::Television, 6},
        {u"child-tv-12dB"_s, v, {}, childVoice, Room::Television, 12},
        // A few words first, at a child's pace, with the little stop a child makes before
        // the word it means.
        {u"lead-wo-yao"_s, v, u"wo3 yao4,"_s, childPace, Room::Dry, 0},
        {u"lead-kan-kan"_s, v, u"kan4 kan5,"_s, childPace, Room::Dry, 0},
        {u"lead-na-ge"_s, v, u"na4 ge5,"_s, childPace, Room::Dry, 0},
        {u"lead-zhe-shi"_s, v, u"zhe4 shi4,"_s, childPace, Room::Dry, 0},
    };
}

QList<Condition> voiceVariety()
{
    using Room = Condition::Room;
    return {
        {u"slow"_s, {{u"slow"_s, QString(), 105, 50}}, {}, {}, Room::Dry, 0},
        {u"fast"_s, {{u"fast"_s, QString(), 220, 50}}, {}, {}, Room::Dry, 0},
        {u"high-pitch"_s, {{u"high"_s, QString(), 150, 90}}, {}, {}, Room::Dry, 0},
        {u"low-pitch"_s, {{u"low"_s, QString(), 150, 15}}, {}, {}, Room::Dry, 0},
        {u"espeak-child"_s, {{u"child"_s, u"+f4"_s, 135, 95}}, {}, {}, Room::Dry, 0},
    };
}

// ---- the corpus ----------------------------------------------------------------------------

Corpus::Corpus(const QString &dir, const speech::PinyinTable &table) : m_dirPath(dir), m_dir(dir), m_table(table)
{
    QDir().mkpath(dir);
}

// The first reading of each clause of a text; empty when a clause cannot be read.
QList<QList<speech::pinyin::Syllable>> Corpus::clauseReadings(const QString &text) const
{
    static const QRegularExpression punctuation(u"[，。？！、；：,.?!;:“”\"'（）()\\s]+"_s);
    QList<QList<speech::pinyin::Syllable>> clauses;
    for (const QString &clause : text.split(punctuation, Qt::SkipEmptyParts)) {
        const auto ways = m_table.pronounce(clause);
        if (ways.isEmpty())
            return {};
        clauses << ways.front();
    }
    return clauses;
}

QString Corpus::pinyinOf(const QString &text) const
{
    QStringList clauses;
    for (const auto &clause : clauseReadings(text))
        clauses << speech::pinyin::joinNumbered(clause);
    return clauses.join(u", "_s);
}

QString Corpus::tonelessReading(const QString &text) const
{
    QStringList bases;
    for (const auto &clause : clauseReadings(text)) {
        for (const speech::pinyin::Syllable &s : clause)
            bases << s.base();
    }
    return bases.join(u' ');
}

QList<float> Corpus::speak(const QString &pinyin, const Voice &voice, const QStringList &effects,
                           const QString &cacheName)
{
    const QString path = m_dir.filePath(cacheName + u".wav"_s);
    if (QFile::exists(path))
        return readWav(path);
    const QString raw = scratch(m_dir, u"espeak.wav"_s);
    run(u"espeak-ng"_s, {u"-v"_s, u"cmn-latn-pinyin"_s + voice.variant, u"-s"_s, QString::number(voice.speed),
                         u"-p"_s, QString::number(voice.pitch), u"-w"_s, raw, pinyin});
    QString source = raw;
    if (!effects.isEmpty()) {
        source = scratch(m_dir, u"effects.wav"_s);
        // -R: sox dithers with a fresh seed otherwise, and a clip made on another machine would
        // differ by its last bit, enough to move a word or two over the threshold.
        run(u"sox"_s, QStringList{u"-R"_s, raw, u"-r"_s, QString::number(Rate), source} + effects);
    }
    return keep(path, readWav(source));
}

Clip Corpus::word(const QString &word, const Condition &condition, const Voice &voice)
{
    const auto ways = m_table.pronounce(word);
    if (ways.isEmpty())
        die(u"no pinyin for "_s + word);
    const QString spoken = (condition.carrier.isEmpty() ? QString() : condition.carrier + u' ')
        + speech::pinyin::joinNumbered(ways.front());
    // Conditions that say the word the same way share its dry recording: every room, and a
    // child's voice in the quiet and over the television.
    static const QRegularExpression unsafe(u"[^A-Za-z0-9.,]+"_s);
    const QString how = QString(condition.carrier + u' ' + condition.voiceEffects.join(u' ')).simplified().replace(unsafe, u"-"_s);
    const QString dryName = u"dry-%1-%2-%3"_s.arg(how.isEmpty() ? u"plain"_s : how, voice.name, word);
    const QList<float> said = speak(spoken, voice, condition.voiceEffects, dryName);

    Clip clip;
    clip.samples = QList<float>(qsizetype(Rate * LeadSeconds), 0.0f) + said
        + QList<float>(qsizetype(Rate * TrailSeconds), 0.0f);
    clip.speechEnd = speechEnd(clip.samples);
    clip.gap = QList<float>(qsizetype(Rate * Clip::GapSeconds), 0.0f);
    if (condition.room == Condition::Room::Dry)
        return clip;

    const QString path = m_dir.filePath(u"%1-%2-%3.wav"_s.arg(condition.name, voice.name, word));
    const QString gapPath = m_dir.filePath(u"%1-%2-%3.gap.wav"_s.arg(condition.name, voice.name, word));
    const bool noisy = condition.room == Condition::Room::PinkNoise || condition.room == Condition::Room::Babble
        || condition.room == Condition::Room::Television || condition.room == Condition::Room::Far;
    if (QFile::exists(path) && (!noisy || QFile::exists(gapPath))) {
        clip.samples = readWav(path);
        if (noisy)
            clip.gap = readWav(gapPath);
        return clip;
    }
    const qint64 from = qint64(Rate * LeadSeconds);
    QList<float> &s = clip.samples;
    const QString gapName = path + u"-gap"_s;
    switch (condition.room) {
    case Condition::Room::Dry:
        break;
    case Condition::Room::PinkNoise:
    case Condition::Room::Babble:
    case Condition::Room::Television: {
        const QList<float> track = condition.room == Condition::Room::PinkNoise ? pinkTrack()
            : condition.room == Condition::Room::Babble                        ? babbleTrack()
                                                                                : televisionTrack();
        const double gain = mixBelow(s, from, clip.speechEnd, pieceOf(track, s.size(), path), condition.levelDb);
        clip.gap = pieceOf(track, clip.gap.size(), gapName);
        scale(clip.gap, gain);
        break;
    }
    case Condition::Room::Reverb:
        s = reverberate(s, condition.reverberance);
        break;
    case Condition::Room::Far: {
        // Farther away: quieter, over the microphone's own hiss (about -66 dBFS).
        scale(s, std::pow(10.0, condition.levelDb / 20));
        const QList<float> h = pieceOf(hissTrack(), s.size(), path);
        for (qsizetype i = 0; i < s.size(); ++i)
            s[i] += h[i];
        clip.gap = pieceOf(hissTrack(), clip.gap.size(), gapName);
        break;
    }
    case Condition::Room::Clipped: {
        // Shouted into the microphone: the loudest part levelDb over full scale, cut flat.
        float peak = 0;
        for (float x : std::as_const(s))
            peak = std::max(peak, std::abs(x));
        scale(s, std::pow(10.0, condition.levelDb / 20) / std::max(peak, 1e-6f));
        for (float &x : s)
            x = std::clamp(x, -1.0f, 1.0f);
        break;
    }
    }
    s = keep(path, s);
    if (noisy)
        clip.gap = keep(gapPath, clip.gap);
    return clip;
}

QList<float> Corpus::reverberate(const QList<float> &samples, int reverberance)
{
    const QString in = scratch(m_dir, u"dry.wav"_s);
    const QString out = scratch(m_dir, u"reverb.wav"_s);
    testkit::writeWav(in, samples);
    // Half the highs damped, a room scale of 80 %, a 5 ms pre-delay.
    run(u"sox"_s, {u"-R"_s, in, out, u"reverb"_s, QString::number(reverberance), u"50"_s, u"80"_s, u"100"_s, u"5"_s});
    QList<float> wet = readWav(out);
    wet.resize(samples.size());
    // The same loudness as the dry word.
    scale(wet, std::sqrt(powerOf(samples) / std::max(powerOf(wet), 1e-12)));
    return wet;
}

QList<float> Corpus::noise(const QString &type, double seconds, double rmsDb)
{
    const QString path = scratch(m_dir, u"noise.wav"_s);
    // -R: the same noise every time, so that runs compare.
    run(u"sox"_s, {u"-R"_s, u"-n"_s, u"-r"_s, QString::number(Rate), u"-c"_s, u"1"_s, u"-b"_s, u"16"_s, path,
                   u"synth"_s, QString::number(seconds, 'f', 2), type});
    QList<float> n = readWav(path);
    scale(n, std::sqrt(std::pow(10.0, rmsDb / 10) / std::max(powerOf(n), 1e-12)));
    return n;
}

QList<float> Corpus::background(const QString &name, const std::function<QList<float>()> &make)
{
    const QString path = m_dir.filePath(u"bg-"_s + name + u".wav"_s);
    if (QFile::exists(path))
        return readWav(path);
    return keep(path, make());
}

QList<float> Corpus::pinkTrack()
{
    if (m_pink.isEmpty())
        m_pink = background(u"pink-track"_s, [this] { return noise(u"pinknoise"_s, 60, -20); });
    return m_pink;
}

QList<float> Corpus::hissTrack()
{
    if (m_hiss.isEmpty())
        m_hiss = background(u"hiss-track"_s, [this] { return noise(u"whitenoise"_s, 30, -66); });
    return m_hiss;
}

QList<float> Corpus::babbleTrack()
{
    if (!m_babble.isEmpty())
        return m_babble;
    m_babble = background(u"babble-track"_s, [this] {
        if (m_babbleSentences.isEmpty())
            die(u"the babble needs the everyday sentences first"_s);
        // Three talkers at once, each reading on without pause, at equal loudness.
        constexpr qsizetype Length = Rate * 60;
        QList<float> mix(Length, 0.0f);
        const QList<Voice> &voices = everydayVoices();
        for (int talker = 0; talker < 3; ++talker) {
            QList<float> track;
            QRandomGenerator random(100 + talker);
            while (track.size() < Length) {
                const QString &text = m_babbleSentences[random.bounded(int(m_babbleSentences.size()))];
                track += say(Sentence{text, pinyinOf(text), voices[talker * 2]});
                track += QList<float>(Rate / 8, 0.0f);
            }
            scale(track, std::sqrt(0.01 / std::max(powerOf(track, 0, Length), 1e-12)));
            for (qsizetype i = 0; i < Length; ++i)
                mix[i] += track[i];
        }
        return mix;
    });
    return m_babble;
}

QList<float> Corpus::televisionTrack()
{
    if (!m_television.isEmpty())
        return m_television;
    m_television = background(u"television-track"_s, [this] {
        if (m_babbleSentences.isEmpty())
            die(u"the television needs the everyday sentences first"_s);
        // Two presenters taking turns, with the short breaths between sentences a programme has.
        constexpr qsizetype Length = Rate * 60;
        QList<float> track;
        const QList<Voice> &voices = everydayVoices();
        QRandomGenerator random(300);
        for (int turn = 0; track.size() < Length; ++turn) {
            const QString &text = m_babbleSentences[random.bounded(int(m_babbleSentences.size()))];
            track += say(Sentence{text, pinyinOf(text), voices[turn % 2]});
            track += QList<float>(Rate / 10 + qsizetype(random.bounded(Rate / 3)), 0.0f);
        }
        track.resize(Length);
        scale(track, std::sqrt(0.01 / std::max(powerOf(track), 1e-12)));
        return track;
    });
    return m_television;
}

// ---- everyday speech -----------------------------------------------------------------------

QList<QString> Corpus::everydaySentences(const QString &textFile, const QStringList &wordsToAvoid,
                                         QStringList *dropped)
{
    QFile f(textFile);
    if (!f.open(QIODevice::ReadOnly))
        die(u"cannot read "_s + textFile);
    QStringList avoid;
    for (const QString &w : wordsToAvoid) {
        const QString reading = tonelessReading(w);
        if (!reading.isEmpty())
            avoid << u' ' + reading + u' ';
    }
    QList<QString> kept;
    for (const QByteArray &raw : f.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const QString reading = u' ' + tonelessReading(line) + u' ';
        const bool sayable = reading.size() > 2 && !pinyinOf(line).isEmpty();
        const bool holdsWord = std::any_of(wordsToAvoid.cbegin(), wordsToAvoid.cend(),
                                           [&](const QString &w) { return line.contains(w); })
            || std::any_of(avoid.cbegin(), avoid.cend(), [&](const QString &a) { return reading.contains(a); });
        if (!sayable || holdsWord) {
            if (dropped)
                *dropped << line;
            continue;
        }
        kept << line;
    }
    m_babbleSentences = kept;
    return kept;
}

QList<Sentence> Corpus::everydayStream(const QList<QString> &sentences, const QList<Voice> &voices,
                                       double minSeconds) const
{
    // Roughly three seconds a sentence; the caller stops once it has heard enough.
    QList<Sentence> stream;
    QRandomGenerator random(2024);
    const qsizetype wanted = qsizetype(minSeconds / 2.0) + 1;
    while (stream.size() < wanted) {
        QList<QString> order = sentences;
        std::shuffle(order.begin(), order.end(), random);
        for (const QString &text : std::as_const(order))
            stream << Sentence{text, pinyinOf(text), voices[random.bounded(int(voices.size()))]};
    }
    return stream;
}

QList<Sentence> Corpus::everydayPhrases(const QList<QString> &sentences, const QString &dictionary,
                                        const QList<Voice> &voices, double minSeconds) const
{
    // Words of two to four characters, for cutting clauses at word boundaries.
    QSet<QString> words;
    QFile f(dictionary);
    if (!f.open(QIODevice::ReadOnly))
        die(u"cannot read "_s + dictionary);
    for (const QByteArray &line : f.readAll().split('\n')) {
        const QString word = QString::fromUtf8(line.left(line.indexOf('\t')));
        if (line.contains('\t') && word.size() >= 2 && word.size() <= 4)
            words.insert(word);
    }
    static const QRegularExpression punctuation(u"[，。？！、；：,.?!;:“”\"'（）()\\s]+"_s);
    QRandomGenerator random(4096);
    QList<Sentence> phrases;
    // Roughly a second a phrase; the caller stops once it has heard enough.
    const qsizetype wanted = qsizetype(minSeconds) + 1;
    while (phrases.size() < wanted) {
        QList<QString> order = sentences;
        std::shuffle(order.begin(), order.end(), random);
        for (const QString &text : std::as_const(order)) {
            for (const QString &clause : text.split(punctuation, Qt::SkipEmptyParts)) {
                // Longest words first, a character where no word fits.
                QStringList cut;
                for (qsizetype at = 0; at < clause.size();) {
                    qsizetype length = std::min<qsizetype>(4, clause.size() - at);
                    while (length > 1 && !words.contains(clause.mid(at, length)))
                        --length;
                    cut << clause.mid(at, length);
                    at += length;
                }
                for (qsizetype at = 0; at < cut.size();) {
                    const qsizetype take = std::min<qsizetype>(1 + random.bounded(3), cut.size() - at);
                    const QString phrase = cut.mid(at, take).join(QString());
                    at += take;
                    const QString pinyin = pinyinOf(phrase);
                    if (!pinyin.isEmpty())
                        phrases << Sentence{phrase, pinyin, voices[random.bounded(int(voices.size()))]};
                }
            }
        }
    }
    return phrases;
}

QList<float> Corpus::say(const Sentence &sentence)
{
    return speak(sentence.pinyin, sentence.voice, {},
                 u"say-%1-%2"_s.arg(sentence.voice.name).arg(stableSeed(sentence.text), 8, 16, QLatin1Char('0')));
}

} // namespace bench
