// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/Result.h"

#include <QList>

#include <memory>

struct soxr;

namespace speech {

// Changes the sample rate of a mono stream with libsoxr (band-limited, so that 44.1 or
// 48 kHz microphones and files come down to 16 kHz without aliasing). Feed it in pieces of
// any size; flush() gives the last samples when the stream ends.
class Resampler
{
public:
    // Null, with the reason, when the rates cannot be converted.
    static Result<std::unique_ptr<Resampler>> create(int inputRate, int outputRate);
    ~Resampler();
    Resampler(const Resampler &) = delete;
    Resampler &operator=(const Resampler &) = delete;

    QList<float> process(const float *samples, qsizetype count);
    QList<float> process(const QList<float> &samples) { return process(samples.constData(), samples.size()); }
    QList<float> flush();

    bool isPassThrough() const { return m_soxr == nullptr; }

private:
    explicit Resampler(double ratio) : m_ratio(ratio) {}
    QList<float> run(const float *samples, qsizetype count);

    double m_ratio;
    soxr *m_soxr = nullptr;
};

} // namespace speech
