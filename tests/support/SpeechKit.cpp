#include "SpeechKit.h"

#include "speech/SpeechError.h"
#include "speech/audio/WavFileSource.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace testkit {

bool missingSpeechAllowed()
{
    return qEnvironmentVariable("MIRADUOKA_ALLOW_MISSING_SPEECH") == u"1"_s;
}

void writeWav(const QString &path, const QList<float> &samples, int rate, WavFormat format)
{
    try {
        speech::WavFileSource::write(path, samples, rate, format);
    } catch (const speech::SpeechError &e) {
        qFatal("%s", qPrintable(e.message()));
    }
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
    try {
        return speech::WavFileSource::read(raw);
    } catch (const speech::SpeechError &) {
        return {};
    }
}

bool hasProgram(const QString &name)
{
    return !QStandardPaths::findExecutable(name).isEmpty();
}

} // namespace testkit
