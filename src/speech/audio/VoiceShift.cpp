// SPDX-FileCopyrightText: 2027 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "VoiceShift.h"

#include "Resampler.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace speech {

namespace {

constexpr qsizetype FrameSamples = 512;              // 32 ms: two or more periods of any voice
constexpr qsizetype HopSamples = FrameSamples / 2;   // Hann windows at half overlap sum to one
constexpr qsizetype SearchSamples = 160;             // up to 10 ms either way: a low voice's period

const std::vector<float> &hann()
{
    static const std::vector<float> window = [] {
        std::vector<float> w(FrameSamples);
        for (qsizetype i = 0; i < FrameSamples; ++i)
            w[size_t(i)] = float(0.5 - 0.5 * std::cos(2 * std::numbers::pi * double(i) / double(FrameSamples)));
        return w;
    }();
    return window;
}

float at(const float *samples, qsizetype count, qsizetype i)
{
    return i >= 0 && i < count ? samples[i] : 0.0f;
}

} // namespace

QList<float> stretchedTime(const float *samples, qsizetype count, double factor)
{
    if (count <= 0 || factor <= 0)
        return {};
    const qsizetype outCount = qsizetype(std::llround(double(count) * factor));
    std::vector<float> out(size_t(outCount + FrameSamples), 0.0f);
    const std::vector<float> &window = hann();
    const double analysisHop = double(HopSamples) / factor;
    // Each piece is taken near where the time says, at the offset whose start sounds most
    // like the natural continuation of the piece before it, so that periods line up.
    qsizetype previous = 0;
    for (qsizetype k = 0; k * HopSamples < outCount; ++k) {
        const qsizetype nominal = qsizetype(std::llround(double(k) * analysisHop));
        qsizetype chosen = nominal;
        if (k > 0) {
            const qsizetype natural = previous + HopSamples;
            double best = -1e300;
            for (qsizetype delta = -SearchSamples; delta <= SearchSamples; delta += 2) {
                const qsizetype start = nominal + delta;
                if (start < 0)
                    continue;
                double sum = 0;
                for (qsizetype i = 0; i < HopSamples; i += 2)
                    sum += double(at(samples, count, start + i)) * double(at(samples, count, natural + i));
                if (sum > best) {
                    best = sum;
                    chosen = start;
                }
            }
        }
        const qsizetype to = k * HopSamples;
        for (qsizetype i = 0; i < FrameSamples; ++i)
            out[size_t(to + i)] += window[size_t(i)] * at(samples, count, chosen + i);
        previous = chosen;
    }
    // The first half window has no partner before it: it is whole in the input.
    for (qsizetype i = 0; i < std::min(HopSamples, outCount); ++i)
        out[size_t(i)] = at(samples, count, i);
    return QList<float>(out.begin(), out.begin() + outCount);
}

double voicePitchHz(const QList<float> &samples)
{
    // 40 ms pieces every 20 ms; a piece is voiced where it repeats itself clearly at some
    // period between a deep man's voice and a small child's squeal.
    constexpr qsizetype Piece = 640, Step = 320;
    constexpr int ShortestLag = 16000 / 600, LongestLag = 16000 / 70;
    const qsizetype n = samples.size();
    std::vector<double> energy;
    for (qsizetype at = 0; at + Piece + LongestLag <= n; at += Step) {
        double e = 0;
        for (qsizetype i = at; i < at + Piece; ++i)
            e += double(samples[i]) * double(samples[i]);
        energy.push_back(e);
    }
    const double loudest = energy.empty() ? 0 : *std::max_element(energy.begin(), energy.end());
    std::vector<double> pitches;
    for (size_t piece = 0; piece < energy.size(); ++piece) {
        const float *x = samples.constData() + qsizetype(piece) * Step;
        const double e0 = energy[piece];
        if (e0 < loudest * 0.03) // more than 15 dB under the loudest piece: no vowel
            continue;
        std::vector<double> r(size_t(LongestLag + 2), 0.0);
        double best = 0;
        for (int lag = ShortestLag; lag <= LongestLag + 1; ++lag) {
            double sum = 0, e1 = 0;
            for (qsizetype i = 0; i < Piece; ++i) {
                sum += double(x[i]) * double(x[i + lag]);
                e1 += double(x[i + lag]) * double(x[i + lag]);
            }
            r[size_t(lag)] = sum / std::sqrt(e0 * e1 + 1e-20);
            best = std::max(best, r[size_t(lag)]);
        }
        if (best < 0.6)
            continue;
        // A period's multiples repeat nearly as well: the shortest clear peak is the period.
        for (int lag = ShortestLag + 1; lag <= LongestLag; ++lag) {
            const double v = r[size_t(lag)];
            if (v >= best * 0.9 && v >= r[size_t(lag - 1)] && v >= r[size_t(lag + 1)]) {
                pitches.push_back(16000.0 / lag);
                break;
            }
        }
    }
    if (pitches.size() < 5)
        return 0;
    std::nth_element(pitches.begin(), pitches.begin() + qsizetype(pitches.size() / 2), pitches.end());
    return pitches[pitches.size() / 2];
}

QList<float> shiftedVoice(const float *samples, qsizetype count, double cents, double tempo)
{
    if (count <= 0 || tempo <= 0)
        return {};
    // Resampling by `pitch` moves every frequency by it and lengthens the sound by 1/pitch;
    // the time is stretched first so that the result lasts 1/tempo of the input.
    const double pitch = std::pow(2.0, cents / 1200.0);
    const QList<float> stretched = stretchedTime(samples, count, pitch / tempo);
    // Made at 16 kHz / pitch and played at 16 kHz.
    const Result<std::unique_ptr<Resampler>> resampler = Resampler::create(16000, int(std::lround(16000 / pitch)));
    if (!resampler)
        return {};
    QList<float> out = (*resampler)->process(stretched);
    out += (*resampler)->flush();
    return out;
}

} // namespace speech
