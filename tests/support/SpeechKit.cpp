#include "SpeechKit.h"

#include "speech/SpeechError.h"
#include "speech/audio/WavFileSource.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>

#include <cmath>

using namespace Qt::StringLiterals;

namespace testkit {

bool missingSpeechAllowed()
{
    return qEnvironmentVariable("MIRADUOKA_ALLOW_MISSING_SPEECH") == u"1"_s;
}

void writeWav(const QString &path, const QList<float> &samples, int rate, WavFormat format)
{
    const bool isFloat = format == WavFormat::Float32;
    const int bytes = isFloat ? 4 : 2;
    QByteArray data(samples.size() * bytes, Qt::Uninitialized);
    for (qsizetype i = 0; i < samples.size(); ++i) {
        if (isFloat)
            qToLittleEndian<float>(samples[i], data.data() + 4 * i);
        else
            qToLittleEndian<qint16>(qint16(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767)), data.data() + 2 * i);
    }
    QByteArray wav("RIFF");
    const auto u32 = [&wav](quint32 v) { char b[4]; qToLittleEndian(v, b); wav.append(b, 4); };
    const auto u16 = [&wav](quint16 v) { char b[2]; qToLittleEndian(v, b); wav.append(b, 2); };
    u32(quint32(36 + data.size()));
    wav += "WAVEfmt ";
    u32(16); u16(isFloat ? 3 : 1); u16(1); u32(quint32(rate)); u32(quint32(rate * bytes)); u16(quint16(bytes));
    u16(quint16(bytes * 8));
    wav += "data";
    u32(quint32(data.size()));
    wav += data;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(wav) != wav.size())
        qFatal("cannot write %s", qPrintable(path));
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
