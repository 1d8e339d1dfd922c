#pragma once

#include "speech/AudioSource.h"

#include <QList>
#include <QString>
#include <QTimer>


namespace speech {

// Sound from a WAV file, for tests and tools: PCM of 8, 16, 24 or 32 bits or 32/64-bit
// float, any rate, any number of channels; delivered as 16 kHz mono.
class WavFileSource : public AudioSource
{
    Q_OBJECT
public:
    explicit WavFileSource(const QString &path, QObject *parent = nullptr);

    // At once by default (tests and tools want results quickly); paced, it comes in 20 ms
    // pieces as fast as a microphone would give them.
    void setPaced(bool paced) { m_paced = paced; }

    // Reads the file, then delivers it and says finished(). A file that cannot be read
    // gives problem() and finished().
    void start() override;
    void stop() override;

    // The whole file as 16 kHz mono. Throws SpeechError with a reason when it cannot be read
    // or its rate is outside what sound files use.
    static QList<float> read(const QString &path);
    static constexpr int MinSampleRate = 4000;
    static constexpr int MaxSampleRate = 384000;

    // Writes mono sound (tests, the benchmark, the build's sound maker). Float32 keeps every
    // value as it is, NaN included; Pcm16 clamps. Throws SpeechError when it cannot write.
    enum class Encoding { Pcm16, Float32 };
    static void write(const QString &path, const QList<float> &samples, int rate = SampleRate,
                      Encoding encoding = Encoding::Pcm16);

private:
    void deliverNext();

    QString m_path;
    bool m_paced = false;
    QList<float> m_samples;
    qsizetype m_next = 0;
    QTimer m_timer{this}; // a child, so that it moves along to the source's thread
    qint64 m_startedMs = 0;
};

} // namespace speech
