// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The benchmark's sound: command words said by espeak-ng in several voices, put through the
// conditions of a home (noise, other voices, a reverberant room, distance, clipping, a
// child's pitch, a short carrier phrase), and a long stream of everyday Mandarin with no
// command word in it, as a television gives. Everything is made once with fixed seeds and
// kept as WAV files in the corpus folder.

#include "speech/kws/PinyinTable.h"

#include <QDir>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace bench {

constexpr int Rate = 16000;

// An espeak-ng voice: the Mandarin pinyin voice with a variant, speed and pitch.
struct Voice
{
    QString name;
    QString variant; // "" or "+f2"...
    int speed;       // words per minute
    int pitch;       // 0..99
};

// What happens to a word between the child and the microphone.
struct Condition
{
    // Television: one programme (two voices taking turns) that goes on before, under and
    // after the word; Babble: three people talking at once.
    enum class Room { Dry, PinkNoise, Babble, Television, Reverb, Far, Clipped };

    QString name;
    QList<Voice> voices;
    QString carrier;          // tone-numbered pinyin said before the word, e.g. "wo3 yao4"
    QStringList voiceEffects; // sox effects on the voice itself (pitch, tempo)
    Room room = Room::Dry;
    double levelDb = 0;       // SNR for noise, babble and television, gain for far and clipped
    // Whether the word is said over other sound or after other words, which the rules for
    // other talk must leave to the child (the target: within 10 points of clean).
    bool isTalkOver() const { return room == Room::Babble || room == Room::Television || !carrier.isEmpty(); }
    // Each word heard on its own, as `recognize` hears a recording: from a fresh start, with
    // nothing before it and the input's end after it.
    bool alone = false;
    // Reverb: how long the room's echo lasts, as sox's reverberance (%).
    int reverberance = 60;
};

// A word as heard, with where its speech ends (for latency).
struct Clip
{
    QList<float> samples;
    qint64 speechEnd = 0;
    // The room until the next word: its background goes on (silence in a quiet room).
    QList<float> gap;
    static constexpr double GapSeconds = 1.2;
};

// One sentence of the everyday stream, said by one voice.
struct Sentence
{
    QString text;
    QString pinyin;
    Voice voice;
};

class Corpus
{
public:
    Corpus(const QString &dir, const speech::PinyinTable &table);

    // The word in that voice and condition. Dies when a tool is missing.
    Clip word(const QString &word, const Condition &condition, const Voice &voice);

    // The everyday sentences of the text file, without those that hold one of the words or
    // a homophone of one (the same syllables, tones aside).
    QList<QString> everydaySentences(const QString &textFile, const QStringList &wordsToAvoid,
                                     QStringList *dropped);
    // The sentences said by the voices in turn, repeated until the stream lasts at least
    // minSeconds without its gaps.
    QList<Sentence> everydayStream(const QList<QString> &sentences, const QList<Voice> &voices, double minSeconds) const;
    // The same talk cut into short phrases of one to three words ("快来看", "今天晚上"), as a
    // television says them between pauses; words are found in the rime dictionary.
    QList<Sentence> everydayPhrases(const QList<QString> &sentences, const QString &dictionary,
                                    const QList<Voice> &voices, double minSeconds) const;
    // One sentence, made on first use.
    QList<float> say(const Sentence &sentence);

    // Background sound without speech, made on first use.
    QList<float> background(const QString &name, const std::function<QList<float>()> &make);
    // sox noise ("pinknoise", "brownnoise", "whitenoise") at an RMS level in dBFS.
    QList<float> noise(const QString &type, double seconds, double rmsDb);

    // Toneless syllables of a text, space-separated ("lao hu"); empty when it cannot be said.
    QString tonelessReading(const QString &text) const;

    const QString &dir() const { return m_dirPath; }

private:
    QList<float> speak(const QString &pinyin, const Voice &voice, const QStringList &effects, const QString &cacheName);
    QList<float> babbleTrack();
    QList<float> televisionTrack();
    QList<float> pinkTrack();
    QList<float> hissTrack();
    QList<float> reverberate(const QList<float> &samples, int reverberance);
    QList<QList<speech::pinyin::Syllable>> clauseReadings(const QString &text) const;
    QString pinyinOf(const QString &text) const;

    QString m_dirPath;
    QDir m_dir;
    const speech::PinyinTable &m_table;
    QList<float> m_babble;
    QList<float> m_television;
    QList<float> m_pink;
    QList<float> m_hiss;
    QList<QString> m_babbleSentences;
};

// Fixed lists of the benchmark.
const QList<Voice> &referenceVoices();
const QList<Voice> &everydayVoices();
QList<Condition> homeConditions();
QList<Condition> voiceVariety();

// Power and levels.
void scale(QList<float> &s, double gain);
double powerOf(const QList<float> &s, qsizetype from = 0, qsizetype to = -1);
// The end of speech: the last 10 ms frame within 35 dB of the loudest one.
qint64 speechEnd(const QList<float> &s);

QList<float> readWav(const QString &path);
[[noreturn]] void die(const QString &why);

} // namespace bench
