#include "Resampler.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace speech {

namespace {
constexpr int ZeroCrossings = 16;
constexpr int TableSteps = 64; // kernel values per input sample
} // namespace

Resampler::Resampler(int inputRate, int outputRate)
    : m_inputRate(inputRate), m_outputRate(outputRate), m_step(double(inputRate) / outputRate)
{
    // Keep a little below the lower Nyquist frequency: the window needs room to fall off.
    m_cutoff = std::min(1.0, double(outputRate) / inputRate) * 0.92;
    m_reach = int(std::ceil(ZeroCrossings / m_cutoff));
    m_table.resize(size_t(m_reach) * TableSteps + 2);
    for (size_t i = 0; i < m_table.size(); ++i) {
        const double x = double(i) / TableSteps;
        if (x >= m_reach) {
            m_table[i] = 0;
            continue;
        }
        const double arg = std::numbers::pi * m_cutoff * x;
        const double sinc = x == 0 ? 1.0 : std::sin(arg) / arg;
        const double w = x / m_reach;
        const double blackman = 0.42 + 0.5 * std::cos(std::numbers::pi * w) + 0.08 * std::cos(2 * std::numbers::pi * w);
        m_table[i] = float(m_cutoff * sinc * blackman);
    }
}

float Resampler::kernel(double x) const
{
    const double pos = std::abs(x) * TableSteps;
    const size_t i = size_t(pos);
    if (i + 1 >= m_table.size())
        return 0;
    const float frac = float(pos - double(i));
    return m_table[i] + (m_table[i + 1] - m_table[i]) * frac;
}

void Resampler::produce(QList<float> &out, qint64 inputEnd)
{
    for (;;) {
        const double t = m_outputCount * m_step;
        const qint64 centre = qint64(std::floor(t));
        if (centre + m_reach >= inputEnd)
            break;
        double sum = 0;
        const qint64 from = std::max<qint64>(centre - m_reach + 1, m_bufferStart);
        for (qint64 j = from; j <= centre + m_reach; ++j)
            sum += m_buffer[size_t(j - m_bufferStart)] * kernel(t - double(j));
        out << float(sum);
        ++m_outputCount;
    }
    // Drop input no later output sample reaches back to.
    const qint64 keepFrom = qint64(std::floor(m_outputCount * m_step)) - m_reach;
    if (keepFrom > m_bufferStart) {
        const qint64 drop = std::min<qint64>(keepFrom - m_bufferStart, qint64(m_buffer.size()));
        m_buffer.erase(m_buffer.begin(), m_buffer.begin() + drop);
        m_bufferStart += drop;
    }
}

QList<float> Resampler::process(const float *samples, qsizetype count)
{
    if (isPassThrough())
        return QList<float>(samples, samples + count);
    m_buffer.insert(m_buffer.end(), samples, samples + count);
    m_inputCount += count;
    QList<float> out;
    out.reserve(qsizetype(count / m_step) + 1);
    produce(out, m_bufferStart + qint64(m_buffer.size()));
    return out;
}

QList<float> Resampler::flush()
{
    if (isPassThrough())
        return {};
    const qint64 expected = qint64(std::llround(double(m_inputCount) * m_outputRate / m_inputRate));
    m_buffer.insert(m_buffer.end(), size_t(m_reach + std::ceil(m_step) + 1), 0.0f);
    QList<float> out;
    produce(out, m_bufferStart + qint64(m_buffer.size()));
    const qint64 extra = m_outputCount - expected;
    if (extra > 0)
        out.resize(std::max<qsizetype>(0, out.size() - extra));
    m_outputCount = expected;
    return out;
}

} // namespace speech
