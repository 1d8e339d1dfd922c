#pragma once

#include <QList>

#include <vector>

namespace speech {

// Changes the sample rate of a mono stream (windowed-sinc, band-limited so that 44.1 or
// 48 kHz microphones and files come down to 16 kHz without aliasing). Feed it in pieces of
// any size; flush() gives the last samples when the stream ends.
class Resampler
{
public:
    Resampler(int inputRate, int outputRate);

    QList<float> process(const float *samples, qsizetype count);
    QList<float> process(const QList<float> &samples) { return process(samples.constData(), samples.size()); }
    QList<float> flush();

    bool isPassThrough() const { return m_inputRate == m_outputRate; }

private:
    float kernel(double x) const;
    void produce(QList<float> &out, qint64 inputEnd);

    int m_inputRate;
    int m_outputRate;
    double m_step;        // input samples per output sample
    double m_cutoff;      // of the input band, 1 = its Nyquist frequency
    int m_reach;          // input samples used on each side of an output sample
    std::vector<float> m_table;
    std::vector<float> m_buffer; // input from m_bufferStart on
    qint64 m_bufferStart = 0;
    qint64 m_inputCount = 0;
    qint64 m_outputCount = 0;
};

} // namespace speech
