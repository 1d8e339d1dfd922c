// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QtGlobal>

#include <cmath>

// How loud a stretch of sound is: the one measure behind the voice detector, the level the
// listening sign shows and the benchmark's gain.
namespace speech::loudness {

// Mean square of the samples (their power); 0 for no samples.
inline double power(const float *samples, qsizetype count)
{
    if (count <= 0)
        return 0;
    double sum = 0;
    for (qsizetype i = 0; i < count; ++i)
        sum += double(samples[i]) * samples[i];
    return sum / double(count);
}

// Power in decibels below full scale; digital silence is -120 dB, not minus infinity.
inline double dbfs(double power)
{
    return 10 * std::log10(power + 1e-12);
}

} // namespace speech::loudness
