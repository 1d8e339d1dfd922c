// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "WavFile.h"

#include "Resampler.h"
#include "SoundFile.h"
#include "speech/AudioSource.h"
#include "speech/Samples.h"

#include <QFile>

#include <sndfile.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace speech::wav {

namespace {

bool isPlainWav(const SF_INFO &info)
{
    switch (info.format & SF_FORMAT_TYPEMASK) {
    case SF_FORMAT_WAV:
    case SF_FORMAT_WAVEX:
    case SF_FORMAT_RF64:
        break;
    default:
        return false;
    }
    switch (info.format & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_PCM_U8:
    case SF_FORMAT_PCM_16:
    case SF_FORMAT_PCM_24:
    case SF_FORMAT_PCM_32:
    case SF_FORMAT_FLOAT:
    case SF_FORMAT_DOUBLE:
        return true;
    default:
        return false;
    }
}

} // namespace

Result<QList<float>> read(const QString &path)
{
    using Failure = Result<QList<float>>;
    // libsndfile opens what it is given; a pipe or a device would block the reader.
    if (!QFile::exists(path))
        return Failure::failure(u"%1 does not exist"_s.arg(path));
    SF_INFO info{};
    SoundFile file(sf_open(QFile::encodeName(path).constData(), SFM_READ, &info));
    if (!file)
        return Failure::failure(u"%1 is no sound file that can be read: %2"_s.arg(path, QString::fromLocal8Bit(sf_strerror(nullptr))));
    if (!isPlainWav(info))
        return Failure::failure(u"%1: unsupported sound data (format 0x%2)"_s.arg(path).arg(info.format, 0, 16));
    if (info.samplerate < MinSampleRate || info.samplerate > MaxSampleRate) {
        return Failure::failure(u"%1: a sample rate of %2 Hz is not sound (only %3 to %4 Hz)"_s.arg(path)
                                    .arg(info.samplerate).arg(MinSampleRate).arg(MaxSampleRate));
    }
    if (info.channels <= 0)
        return Failure::failure(u"%1 has no channels"_s.arg(path));

    QList<float> mono;
    constexpr sf_count_t Frames = 4096;
    std::vector<float> block(size_t(Frames) * size_t(info.channels));
    for (;;) {
        const sf_count_t got = sf_readf_float(file.get(), block.data(), Frames);
        if (got <= 0)
            break;
        for (sf_count_t i = 0; i < got; ++i) {
            double sum = 0;
            for (int c = 0; c < info.channels; ++c)
                sum += saneSample(block[size_t(i) * size_t(info.channels) + size_t(c)]);
            mono << saneSample(sum / info.channels);
        }
    }
    if (info.samplerate == AudioSource::SampleRate)
        return mono;
    auto resampler = Resampler::create(info.samplerate, AudioSource::SampleRate);
    if (!resampler)
        return Failure::failure(u"%1: %2"_s.arg(path, resampler.problem()));
    QList<float> out = resampler.value()->process(mono);
    out += resampler.value()->flush();
    return out;
}

Result<> write(const QString &path, const QList<float> &samples, int rate, Encoding encoding)
{
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | (encoding == Encoding::Float32 ? SF_FORMAT_FLOAT : SF_FORMAT_PCM_16);
    SoundFile file(sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info));
    if (!file)
        return Result<>::failure(u"cannot write %1: %2"_s.arg(path, QString::fromLocal8Bit(sf_strerror(nullptr))));
    sf_command(file.get(), SFC_SET_CLIPPING, nullptr, SF_TRUE);
    if (sf_writef_float(file.get(), samples.constData(), samples.size()) != samples.size())
        return Result<>::failure(u"cannot write %1: %2"_s.arg(path, QString::fromLocal8Bit(sf_strerror(file.get()))));
    if (sf_close(file.release()) != 0)
        return Result<>::failure(u"cannot finish %1"_s.arg(path));
    return {};
}

} // namespace speech::wav
