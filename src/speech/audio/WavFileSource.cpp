#include "WavFileSource.h"

#include "Resampler.h"
#include "speech/SpeechError.h"
#include "speech/Samples.h"

#include <QDateTime>
#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace Qt::StringLiterals;

namespace speech {

namespace {

constexpr qsizetype PieceSamples = AudioSource::SampleRate / 50; // 20 ms
constexpr quint16 FormatPcm = 1, FormatFloat = 3, FormatExtensible = 0xFFFE;

double sampleAt(const char *p, quint16 format, int bytes)
{
    if (format == FormatFloat)
        return bytes == 4 ? double(qFromLittleEndian<float>(p)) : qFromLittleEndian<double>(p);
    switch (bytes) {
    case 1:
        return (quint8(*p) - 128) / 128.0;
    case 2:
        return qFromLittleEndian<qint16>(p) / 32768.0;
    case 3: {
        const qint32 v = qint32(quint32(quint8(p[0])) << 8 | quint32(quint8(p[1])) << 16 | quint32(quint8(p[2])) << 24);
        return v / 2147483648.0;
    }
    default:
        return qFromLittleEndian<qint32>(p) / 2147483648.0;
    }
}

} // namespace

void WavFileSource::write(const QString &path, const QList<float> &samples, int rate, Encoding encoding)
{
    const bool isFloat = encoding == Encoding::Float32;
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
    u32(16); u16(isFloat ? FormatFloat : FormatPcm); u16(1); u32(quint32(rate)); u32(quint32(rate * bytes));
    u16(quint16(bytes)); u16(quint16(bytes * 8));
    wav += "data";
    u32(quint32(data.size()));
    wav += data;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(wav) != wav.size())
        throw SpeechError(u"cannot write %1: %2"_s.arg(path, file.errorString()));
}

WavFileSource::WavFileSource(const QString &path, QObject *parent) : AudioSource(parent), m_path(path)
{
    m_timer.setInterval(20);
    connect(&m_timer, &QTimer::timeout, this, &WavFileSource::deliverNext);
}

QList<float> WavFileSource::read(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw SpeechError(u"cannot open %1: %2"_s.arg(path, file.errorString()));
    const QByteArray bytes = file.readAll();
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE")
        throw SpeechError(u"%1 is not a WAV file"_s.arg(path));

    quint16 format = 0, channels = 0, bits = 0;
    quint32 rate = 0;
    QByteArrayView data;
    qsizetype pos = 12;
    while (pos + 8 <= bytes.size()) {
        const QByteArrayView id(bytes.constData() + pos, 4);
        const quint32 size = qFromLittleEndian<quint32>(bytes.constData() + pos + 4);
        const qsizetype body = pos + 8;
        // Streamed files may say more than there is.
        const qsizetype available = std::min<qsizetype>(size, bytes.size() - body);
        if (id == "fmt " && available >= 16) {
            const char *f = bytes.constData() + body;
            format = qFromLittleEndian<quint16>(f);
            channels = qFromLittleEndian<quint16>(f + 2);
            rate = qFromLittleEndian<quint32>(f + 4);
            bits = qFromLittleEndian<quint16>(f + 14);
            if (format == FormatExtensible && available >= 26)
                format = qFromLittleEndian<quint16>(f + 24);
        } else if (id == "data") {
            data = QByteArrayView(bytes.constData() + body, available);
        }
        pos = body + qsizetype(size) + (size & 1);
    }
    const int sampleBytes = bits / 8;
    const bool supported = (format == FormatPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32))
        || (format == FormatFloat && (bits == 32 || bits == 64));
    if (!supported || channels == 0 || data.isNull())
        throw SpeechError(u"%1: unsupported WAV data (format %2, %3 bits)"_s.arg(path).arg(format).arg(bits));
    if (rate < quint32(MinSampleRate) || rate > quint32(MaxSampleRate)) {
        throw SpeechError(u"%1: a sample rate of %2 Hz is not sound (only %3 to %4 Hz)"_s.arg(path)
                              .arg(rate).arg(MinSampleRate).arg(MaxSampleRate));
    }

    const qsizetype frameBytes = qsizetype(sampleBytes) * channels;
    const qsizetype frames = data.size() / frameBytes;
    QList<float> mono(frames);
    for (qsizetype i = 0; i < frames; ++i) {
        double sum = 0;
        for (int c = 0; c < channels; ++c)
            sum += sampleAt(data.constData() + i * frameBytes + c * sampleBytes, format, sampleBytes);
        mono[i] = saneSample(sum / channels);
    }
    if (rate == quint32(SampleRate))
        return mono;
    Resampler resampler(int(rate), SampleRate);
    QList<float> out = resampler.process(mono);
    out += resampler.flush();
    return out;
}

void WavFileSource::start()
{
    try {
        m_samples = read(m_path);
    } catch (const SpeechError &e) {
        Q_EMIT problem(u"无法读取声音文件：%1"_s.arg(e.message()));
        Q_EMIT finished();
        return;
    }
    m_next = 0;
    if (m_samples.isEmpty()) {
        Q_EMIT finished();
        return;
    }
    if (m_paced) {
        m_startedMs = QDateTime::currentMSecsSinceEpoch();
        m_timer.start();
        return;
    }
    while (m_next < m_samples.size())
        deliverNext();
}

void WavFileSource::stop()
{
    m_timer.stop();
    m_samples.clear();
    m_next = 0;
}

void WavFileSource::deliverNext()
{
    // Paced: catch up with the clock, as a microphone's buffer would.
    qsizetype until = m_next + PieceSamples;
    if (m_paced)
        until = (QDateTime::currentMSecsSinceEpoch() - m_startedMs) * SampleRate / 1000;
    until = std::min(until, m_samples.size());
    while (m_next < until) {
        const qsizetype n = std::min(PieceSamples, until - m_next);
        Q_EMIT samplesReady(m_samples.mid(m_next, n));
        m_next += n;
    }
    if (m_next >= m_samples.size() && !m_samples.isEmpty()) {
        m_timer.stop();
        m_samples.clear();
        m_next = 0;
        Q_EMIT finished();
    }
}

} // namespace speech
