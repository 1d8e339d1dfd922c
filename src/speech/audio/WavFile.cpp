// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "WavFile.h"

#include "Resampler.h"
#include "SoundFile.h"
#include "speech/AudioSource.h"
#include "speech/Samples.h"

#include <QFile>

#include <sndfile.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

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

// The file's sound as mono at its own rate, once it is open; named by `name` in what it says.
Result<Sound> readOpened(SNDFILE *file, const SF_INFO &info, const QString &name)
{
    using Failure = Result<Sound>;
    if (!isPlainWav(info))
        return Failure::failure(u"%1: unsupported sound data (format 0x%2)"_s.arg(name).arg(info.format, 0, 16));
    if (info.samplerate < MinSampleRate || info.samplerate > MaxSampleRate) {
        return Failure::failure(u"%1: a sample rate of %2 Hz is not sound (only %3 to %4 Hz)"_s.arg(name)
                                    .arg(info.samplerate).arg(MinSampleRate).arg(MaxSampleRate));
    }
    if (info.channels <= 0)
        return Failure::failure(u"%1 has no channels"_s.arg(name));

    Sound sound{{}, info.samplerate};
    constexpr sf_count_t Frames = 4096;
    std::vector<float> block(size_t(Frames) * size_t(info.channels));
    for (;;) {
        const sf_count_t got = sf_readf_float(file, block.data(), Frames);
        if (got <= 0)
            break;
        for (sf_count_t i = 0; i < got; ++i) {
            double sum = 0;
            for (int c = 0; c < info.channels; ++c)
                sum += saneSample(block[size_t(i) * size_t(info.channels) + size_t(c)]);
            sound.samples << saneSample(sum / info.channels);
        }
    }
    return sound;
}

// A file held in memory, as libsndfile reads one.
struct Memory
{
    const QByteArray &bytes;
    sf_count_t at = 0;
    sf_count_t size() const { return sf_count_t(bytes.size()); }
};

SF_VIRTUAL_IO memoryIo()
{
    SF_VIRTUAL_IO io{};
    io.get_filelen = [](void *m) { return static_cast<Memory *>(m)->size(); };
    io.seek = [](sf_count_t offset, int whence, void *m) {
        auto *memory = static_cast<Memory *>(m);
        const sf_count_t from = whence == SEEK_CUR ? memory->at : whence == SEEK_END ? memory->size() : 0;
        memory->at = std::clamp<sf_count_t>(from + offset, 0, memory->size());
        return memory->at;
    };
    io.read = [](void *to, sf_count_t count, void *m) {
        auto *memory = static_cast<Memory *>(m);
        const sf_count_t n = std::clamp<sf_count_t>(count, 0, memory->size() - memory->at);
        std::memcpy(to, memory->bytes.constData() + memory->at, size_t(n));
        memory->at += n;
        return n;
    };
    io.write = [](const void *, sf_count_t, void *) { return sf_count_t(0); };
    io.tell = [](void *m) { return static_cast<Memory *>(m)->at; };
    return io;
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
    Result<Sound> sound = readOpened(file.get(), info, path);
    if (!sound)
        return Failure::failure(sound.problem());
    if (sound->rate == AudioSource::SampleRate)
        return std::move(sound->samples);
    auto resampler = Resampler::create(sound->rate, AudioSource::SampleRate);
    if (!resampler)
        return Failure::failure(u"%1: %2"_s.arg(path, resampler.problem()));
    QList<float> out = resampler.value()->process(sound->samples);
    out += resampler.value()->flush();
    return out;
}

Result<Sound> readAtItsRate(const QByteArray &bytes, const QString &name)
{
    Memory memory{bytes};
    SF_VIRTUAL_IO io = memoryIo();
    SF_INFO info{};
    SoundFile file(sf_open_virtual(&io, SFM_READ, &info, &memory));
    if (!file)
        return Result<Sound>::failure(u"%1 is no sound file that can be read: %2"_s.arg(name, QString::fromLocal8Bit(sf_strerror(nullptr))));
    return readOpened(file.get(), info, name);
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
