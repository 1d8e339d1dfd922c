// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "VoiceClip.h"

#include "Resampler.h"
#include "SoundFile.h"
#include "speech/Loudness.h"
#include "speech/Samples.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace speech::voice {

namespace {

constexpr int FrameMs = 10;
constexpr int FrameSamples = Rate * FrameMs / 1000;
// A voice is this far above the quietest stretch of the recording, and not more than this
// far below its loudest.
constexpr double VoiceAboveFloorDb = 12;
constexpr double VoiceBelowPeakDb = 35;
constexpr double DigitalSilenceDbfs = -100;
// Silence quieter than this is no recording at all.
constexpr double NoVoiceDbfs = -60;
// Kept before and after the voice: the onset of a "b" and the breath after a tone.
constexpr int LeadMs = 80;
constexpr int TailMs = 150;
constexpr int FadeMs = 30;

QList<double> frameLevels(const QList<float> &samples)
{
    QList<double> levels;
    for (qsizetype at = 0; at + FrameSamples <= samples.size(); at += FrameSamples)
        levels << loudness::dbfs(loudness::power(samples.constData() + at, FrameSamples));
    return levels;
}

// The level above which a frame is voice; NaN when the whole recording is quiet.
double voiceThreshold(const QList<double> &levels)
{
    if (levels.isEmpty())
        return std::nan("");
    // The room's tone: the quiet tenth of the recording, not its single quietest frame, and
    // not the digital silence a program writes before and after a word.
    QList<double> sorted;
    for (double level : levels) {
        if (level > DigitalSilenceDbfs)
            sorted << level;
    }
    if (sorted.isEmpty())
        return std::nan("");
    std::sort(sorted.begin(), sorted.end());
    const double floor = sorted[sorted.size() / 10];
    const double peak = sorted.last();
    if (peak < NoVoiceDbfs)
        return std::nan("");
    return std::max(floor + VoiceAboveFloorDb, peak - VoiceBelowPeakDb);
}

QString fileName(const QString &path)
{
    return QFileInfo(path).fileName();
}

} // namespace

QStringList fileEndings()
{
    return {u".wav"_s, u".flac"_s, u".ogg"_s};
}

QString find(const QString &folder, const QString &word)
{
    for (const QString &ending : fileEndings()) {
        const QString path = folder + u'/' + word + ending;
        if (QFileInfo::exists(path))
            return path;
    }
    return {};
}

QString fileFor(const QString &folder, const QString &word)
{
    return folder + u'/' + word + u".wav"_s;
}

QList<float> trimSilence(const QList<float> &samples)
{
    const QList<double> levels = frameLevels(samples);
    const double threshold = voiceThreshold(levels);
    if (std::isnan(threshold))
        return {};
    qsizetype first = -1, last = -1;
    for (qsizetype i = 0; i < levels.size(); ++i) {
        if (levels[i] >= threshold) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    if (first < 0)
        return {};
    const qsizetype from = std::max<qsizetype>(0, first * FrameSamples - LeadMs * Rate / 1000);
    const qsizetype to = std::min<qsizetype>(samples.size(), (last + 1) * FrameSamples + TailMs * Rate / 1000);
    return samples.mid(from, to - from);
}

double voicedDbfs(const QList<float> &samples)
{
    const QList<double> levels = frameLevels(samples);
    const double threshold = voiceThreshold(levels);
    if (std::isnan(threshold))
        return -120;
    double sum = 0;
    int count = 0;
    for (qsizetype i = 0; i < levels.size(); ++i) {
        if (levels[i] >= threshold) {
            sum += loudness::power(samples.constData() + i * FrameSamples, FrameSamples);
            ++count;
        }
    }
    return count ? loudness::dbfs(sum / count) : -120;
}

QList<float> normalise(const QList<float> &samples)
{
    const double level = voicedDbfs(samples);
    if (level <= -120)
        return samples;
    float peak = 0;
    for (float x : samples)
        peak = std::max(peak, std::abs(x));
    double gain = std::pow(10.0, (TargetDbfs - level) / 20);
    if (peak > 0 && peak * gain > PeakLimit)
        gain = PeakLimit / peak;
    QList<float> out = samples;
    for (float &x : out)
        x = saneSample(x * gain);
    return out;
}

QList<float> cut(const QList<float> &samples, int maxMs)
{
    const qsizetype most = qsizetype(maxMs) * Rate / 1000;
    if (samples.size() <= most)
        return samples;
    QList<float> out = samples.first(most);
    const qsizetype fade = std::min<qsizetype>(most, FadeMs * Rate / 1000);
    for (qsizetype i = 0; i < fade; ++i)
        out[most - 1 - i] *= float(i) / float(fade);
    return out;
}

Clip prepare(const QList<float> &samples)
{
    Clip clip;
    const QList<float> word = trimSilence(samples);
    if (word.isEmpty())
        return clip;
    clip.samples = normalise(word);
    if (clip.samples.size() > qsizetype(MaxMs) * Rate / 1000) {
        clip.notes << u"录音里的词有 %1 秒长，只放前 %2 秒"_s.arg(double(word.size()) / Rate, 0, 'f', 1).arg(MaxMs / 1000);
        clip.samples = cut(clip.samples);
    }
    return clip;
}

Result<Clip> load(const QString &path)
{
    using Failure = Result<Clip>;
    const QString name = fileName(path);
    const QFileInfo info(path);
    // libsndfile opens what it is given; a pipe or a device would block the game.
    if (!info.isFile())
        return Failure::failure(u"录音 %1 不是一个普通文件"_s.arg(name));
    if (info.size() > MaxFileBytes) {
        return Failure::failure(u"录音 %1 太大了（%2 MB），一个词的录音不会超过 %3 MB；没有用它"_s.arg(name)
                                    .arg(double(info.size()) / (1024 * 1024), 0, 'f', 0)
                                    .arg(MaxFileBytes / (1024 * 1024)));
    }
    SF_INFO format{};
    SoundFile file(sf_open(QFile::encodeName(path).constData(), SFM_READ, &format));
    if (!file)
        return Failure::failure(u"录音 %1 不是能读的声音文件（WAV、FLAC 或 OGG）；没有用它"_s.arg(name));
    if (format.samplerate < MinFileRate || format.samplerate > MaxFileRate) {
        return Failure::failure(u"录音 %1 的采样率是 %2 Hz，只能用 %3 到 %4 Hz；没有用它"_s.arg(name)
                                    .arg(format.samplerate).arg(MinFileRate).arg(MaxFileRate));
    }
    if (format.channels < 1 || format.channels > MaxChannels) {
        return Failure::failure(u"录音 %1 有 %2 个声道，只能用单声道或立体声；没有用它"_s.arg(name).arg(format.channels));
    }

    QStringList notes;
    const sf_count_t mostFrames = sf_count_t(MaxReadMs) * format.samplerate / 1000;
    QList<float> mono;
    constexpr sf_count_t Block = 4096;
    std::vector<float> block(size_t(Block) * size_t(format.channels));
    sf_count_t read = 0;
    while (read < mostFrames) {
        const sf_count_t got = sf_readf_float(file.get(), block.data(), std::min(Block, mostFrames - read));
        if (got <= 0)
            break;
        read += got;
        for (sf_count_t i = 0; i < got; ++i) {
            double sum = 0;
            for (int c = 0; c < format.channels; ++c)
                sum += saneSample(block[size_t(i) * size_t(format.channels) + size_t(c)]);
            mono << saneSample(sum / format.channels);
        }
    }
    if (read >= mostFrames && sf_readf_float(file.get(), block.data(), 1) > 0)
        notes << u"录音 %1 超过 %2 秒，只读了前 %2 秒"_s.arg(name).arg(MaxReadMs / 1000);
    if (format.samplerate != Rate) {
        auto resampler = Resampler::create(format.samplerate, Rate);
        if (!resampler)
            return Failure::failure(u"录音 %1：%2"_s.arg(name, resampler.problem()));
        QList<float> out = resampler.value()->process(mono);
        out += resampler.value()->flush();
        mono = std::move(out);
    }
    Clip clip = prepare(mono);
    if (clip.samples.isEmpty())
        return Failure::failure(u"录音 %1 里听不到声音；没有用它"_s.arg(name));
    for (const QString &n : std::as_const(clip.notes))
        notes << u"%1：%2"_s.arg(name, n);
    clip.notes = notes;
    return clip;
}

Result<> save(const QString &path, const QList<float> &samples)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QString temporary = path + u".new"_s;
    SF_INFO info{};
    info.samplerate = Rate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    {
        SoundFile file(sf_open(QFile::encodeName(temporary).constData(), SFM_WRITE, &info));
        if (!file)
            return Result<>::failure(u"录音存不进 %1：%2"_s.arg(QDir::toNativeSeparators(path), QString::fromLocal8Bit(sf_strerror(nullptr))));
        sf_command(file.get(), SFC_SET_CLIPPING, nullptr, SF_TRUE);
        const bool written = sf_writef_float(file.get(), samples.constData(), samples.size()) == samples.size();
        if (sf_close(file.release()) != 0 || !written) {
            QFile::remove(temporary);
            return Result<>::failure(u"录音存不进 %1（硬盘满了？）"_s.arg(QDir::toNativeSeparators(path)));
        }
    }
    // The other endings of the word would be found first or stay behind: one recording a word.
    for (const QString &ending : fileEndings()) {
        const QString other = QFileInfo(path).path() + u'/' + QFileInfo(path).completeBaseName() + ending;
        if (other != path)
            QFile::remove(other);
    }
    QFile::remove(path);
    if (!QFile::rename(temporary, path)) {
        QFile::remove(temporary);
        return Result<>::failure(u"录音存不进 %1"_s.arg(QDir::toNativeSeparators(path)));
    }
    return {};
}

} // namespace speech::voice
