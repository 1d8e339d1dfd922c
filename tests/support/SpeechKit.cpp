// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "SpeechKit.h"

#include "speech/audio/WavFile.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace testkit {

void writeWav(const QString &path, const QList<float> &samples, int rate, WavFormat format)
{
    const Result<> written = speech::wav::write(path, samples, rate, format);
    if (!written)
        qFatal("%s", qPrintable(written.problem()));
}

QList<float> silence(double seconds)
{
    return QList<float>(qsizetype(seconds * 16000), 0.0f);
}

QList<float> synthesize(const QString &pinyin, const QStringList &espeakArguments)
{
    QTemporaryDir dir;
    const QString raw = dir.filePath(u"said.wav"_s);
    QProcess espeak;
    espeak.start(u"espeak-ng"_s, QStringList{u"-v"_s, u"cmn-latn-pinyin"_s} + espeakArguments
                                     + QStringList{u"-w"_s, raw, pinyin});
    if (!espeak.waitForFinished(30000) || espeak.exitStatus() != QProcess::NormalExit || espeak.exitCode() != 0)
        return {};
    Result<QList<float>> sound = speech::wav::read(raw);
    return sound ? std::move(sound).value() : QList<float>();
}

bool hasProgram(const QString &name)
{
    return !QStandardPaths::findExecutable(name).isEmpty();
}

} // namespace testkit
