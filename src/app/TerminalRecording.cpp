// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "TerminalRecording.h"

#include "ParentPage.h"
#include "VoicePlayer.h"
#include "scenes/Scenes.h"
#include "speech/audio/MicrophoneSource.h"
#include "speech/audio/Recorder.h"
#include "speech/audio/VoiceClip.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTextStream>
#include <QTimer>

#include <cstdio>
#include <iostream>
#include <string>

using namespace Qt::StringLiterals;

namespace {

// Runs the recording of one word as a dialogue on standard input and output. recordInTerminal
// loops over takes: takeOne counts in and records, playBack lets the parent hear the result, and
// the typed answer decides whether it is saved, repeated or dropped. The audio classes work
// through signals and timers, so takeOne and playBack each block in an event loop of their own,
// which needs a QCoreApplication to exist already.
void say(const QString &text)
{
    // Flushed each time, because the prompts and the count-in end without a line break and could
    // otherwise stay in the buffer.
    std::fputs(text.toLocal8Bit().constData(), stdout);
    std::fflush(stdout);
}

// One line typed by the parent, lower-cased; empty at the end of the input.
QString answer()
{
    std::string line;
    if (!std::getline(std::cin, line))
        return {};
    return QString::fromLocal8Bit(line).trimmed().toLower();
}

bool isGameWord(const QString &word)
{
    for (const scenes::Scene &scene : scenes::all()) {
        for (const scenes::ItemRow &row : scene.items) {
            if (row.spoken == word)
                return true;
        }
    }
    return false;
}

QString gameWords()
{
    QString out;
    for (const scenes::Scene &scene : scenes::all()) {
        QStringList words;
        for (const scenes::ItemRow &row : scene.items)
            words << row.spoken;
        out += u"  %1：%2\n"_s.arg(ParentPage::sceneWord(scene.design.name), words.join(u' '));
    }
    return out;
}

// Records one take: the word as it will be played, or empty with the reason in *problem.
speech::voice::Clip takeOne(QString *problem)
{
    // The handlers below hold references to these locals, which stay valid because the function
    // does not return before loop.exec() does.
    speech::Recorder recorder(std::make_unique<speech::MicrophoneSource>());
    QEventLoop loop;
    speech::voice::Clip clip;
    int beats = ParentPage::CountInBeats;
    QTimer countIn;
    countIn.setInterval(ParentPage::CountInBeatMs);
    QObject::connect(&countIn, &QTimer::timeout, [&] {
        // The first number is printed before the timer starts. Counting from 3, the ticks add 2
        // and 1, and a third tick prints nothing.
        if (--beats > 0)
            say(u"%1 … "_s.arg(beats));
    });
    QObject::connect(&recorder, &speech::Recorder::speakNow, [&] {
        countIn.stop();
        say(u"\n请说！\n"_s);
    });
    QObject::connect(&recorder, &speech::Recorder::finished, [&](const QList<float> &take) {
        clip = speech::voice::prepare(take);
        // Empty samples are how the caller recognises a take that gave nothing; after a failure
        // the clip is left empty too.
        if (clip.samples.isEmpty())
            *problem = u"没有听到声音。请靠近麦克风再试一次。"_s;
        loop.quit();
    });
    QObject::connect(&recorder, &speech::Recorder::failed, [&](const QString &reason) {
        *problem = reason;
        loop.quit();
    });
    say(u"%1 … "_s.arg(beats));
    countIn.start();
    recorder.start(ParentPage::CountInBeats * ParentPage::CountInBeatMs);
    loop.exec();
    return clip;
}

void playBack(const QList<float> &samples)
{
    VoicePlayer player;
    player.playVoice(samples);
    QEventLoop loop;
    // The wait is the clip's length in milliseconds plus 300, so one second of samples waits 1300
    // ms. Leaving earlier would cut the word off, since the player's destructor stops the voice.
    QTimer::singleShot(int(qint64(samples.size()) * 1000 / speech::voice::Rate) + 300, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

int recordInTerminal(const QString &word, const QString &voicesFolder)
{
    // Checked before the microphone is used. Status 2 is kept for an unknown word; other ends
    // without a recording kept or deleted give 1.
    if (!isGameWord(word)) {
        say(u"“%1”不是游戏里的词。可以录的词有：\n%2"_s.arg(word, gameWords()));
        return 2;
    }
    const QString existing = speech::voice::find(voicesFolder, word);
    const QString target = speech::voice::fileFor(voicesFolder, word);
    say(u"录“%1”的声音。数完 3、2、1 就说这个词（Ctrl+C 取消）。\n"_s.arg(word));
    if (!existing.isEmpty())
        say(u"这个词已经有录音：%1\n"_s.arg(QDir::toNativeSeparators(existing)));
    for (;;) {
        QString problem;
        const speech::voice::Clip clip = takeOne(&problem);
        if (clip.samples.isEmpty()) {
            say(problem + u'\n');
            // Recognised by the opening words of the recorder's message: if that wording changes,
            // a missing microphone leads to the question about another try instead of ending here.
            if (problem.startsWith(u"没有找到麦克风"_s))
                return 1;
            say(u"再录一次吗？ [y=再录 / n=不录了] "_s);
            // At the end of the input the answer is empty, which counts as no, so the loop cannot
            // go on asking for ever.
            if (answer() == u"y")
                continue;
            return 1;
        }
        say(u"录好了（%1 秒），现在放给您听。\n"_s.arg(clip.durationMs() / 1000.0, 0, 'f', 1));
        for (const QString &note : clip.notes)
            say(note + u'\n');
        playBack(clip.samples);
        say(existing.isEmpty() ? u"保留吗？ [k=保留 / r=重录 / n=不要] "_s
                               : u"保留吗？ [k=保留 / r=重录 / n=不要 / d=删除已有的录音] "_s);
        const QString choice = answer();
        if (choice == u"r")
            continue;
        if (choice == u"k" || choice == u"y") {
            const Result<> saved = speech::voice::save(target, clip.samples);
            if (!saved) {
                say(saved.problem() + u'\n');
                return 1;
            }
            say(u"留下了：%1\n"_s.arg(QDir::toNativeSeparators(target)));
            return 0;
        }
        if (choice == u"d" && !existing.isEmpty()) {
            if (!QFile::remove(existing)) {
                say(u"删不掉 %1\n"_s.arg(QDir::toNativeSeparators(existing)));
                return 1;
            }
            say(u"删掉了：%1\n"_s.arg(QDir::toNativeSeparators(existing)));
            return 0;
        }
        // Reached by "n", an empty or unknown answer, and "d" when there is no recording to
        // delete.
        say(u"没有保存。\n"_s);
        return 1;
    }
}
