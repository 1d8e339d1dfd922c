// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Resampler.h"

#include <soxr.h>

using namespace Qt::StringLiterals;

namespace speech {

Result<std::unique_ptr<Resampler>> Resampler::create(int inputRate, int outputRate)
{
    using Made = Result<std::unique_ptr<Resampler>>;
    if (inputRate <= 0 || outputRate <= 0)
        return Made::failure(u"cannot convert %1 Hz sound to %2 Hz"_s.arg(inputRate).arg(outputRate));
    std::unique_ptr<Resampler> resampler(new Resampler(double(outputRate) / inputRate));
    if (inputRate == outputRate)
        return resampler;
    soxr_error_t error = nullptr;
    resampler->m_soxr = soxr_create(inputRate, outputRate, 1, &error, nullptr, nullptr, nullptr);
    if (error || !resampler->m_soxr) {
        return Made::failure(u"cannot convert %1 Hz sound to %2 Hz: %3"_s.arg(inputRate).arg(outputRate)
                                 .arg(QString::fromUtf8(soxr_strerror(error))));
    }
    return resampler;
}

Resampler::~Resampler()
{
    soxr_delete(m_soxr);
}

QList<float> Resampler::run(const float *samples, qsizetype count)
{
    // samples == nullptr asks for what is still held back: the end of the stream.
    QList<float> out;
    const size_t room = size_t(double(count) * m_ratio) + 256;
    qsizetype taken = 0;
    for (;;) {
        const qsizetype start = out.size();
        out.resize(start + qsizetype(room));
        size_t used = 0, made = 0;
        const soxr_error_t error =
            soxr_process(m_soxr, samples ? samples + taken : nullptr, samples ? size_t(count - taken) : 0, &used,
                         out.data() + start, room, &made);
        out.resize(start + qsizetype(made));
        taken += qsizetype(used);
        if (error)
            break;
        // Done when the input is in and the output did not fill the room given.
        if ((!samples || taken >= count) && made < room)
            break;
    }
    return out;
}

QList<float> Resampler::process(const float *samples, qsizetype count)
{
    if (isPassThrough())
        return QList<float>(samples, samples + count);
    if (count <= 0)
        return {};
    return run(samples, count);
}

QList<float> Resampler::flush()
{
    return isPassThrough() ? QList<float>() : run(nullptr, 0);
}

} // namespace speech
