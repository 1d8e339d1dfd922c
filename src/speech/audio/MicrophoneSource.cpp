#include "MicrophoneSource.h"

#include "Resampler.h"

#include <QAudioDevice>
#include <QAudioSource>
#include <QMediaDevices>

using namespace Qt::StringLiterals;

namespace speech {

namespace {

QString noMicrophoneMessage()
{
    return u"没有找到麦克风。请接上麦克风，游戏会自动开始听；在此之前可以用鼠标玩。"_s;
}

QString lostMicrophoneMessage()
{
    return u"麦克风断开了。重新接上后游戏会接着听；在此之前可以用鼠标玩。"_s;
}

QString cannotOpenMessage()
{
    return u"麦克风打不开（也许别的程序正在用它）。在此之前可以用鼠标玩。"_s;
}

} // namespace

MicrophoneSource::MicrophoneSource(QObject *parent) : AudioSource(parent)
{
    // Sets up Qt's media backend on this (the GUI) thread even if the source is then moved
    // to a worker: the backend must outlive any one worker.
    QMediaDevices::defaultAudioInput();
    m_devices = new QMediaDevices(this);
    connect(m_devices, &QMediaDevices::audioInputsChanged, this, &MicrophoneSource::inputsChanged);
    m_watch.setInterval(WatchIntervalMs);
    connect(&m_watch, &QTimer::timeout, this, &MicrophoneSource::inputsChanged);
}

MicrophoneSource::~MicrophoneSource()
{
    close();
}

void MicrophoneSource::start()
{
    m_wanted = true;
    m_watch.start();
    if (!m_audio)
        open();
}

void MicrophoneSource::stop()
{
    m_wanted = false;
    m_watch.stop();
    close();
}

void MicrophoneSource::open()
{
    const QAudioDevice device = QMediaDevices::defaultAudioInput();
    if (device.isNull()) {
        report(noMicrophoneMessage());
        return;
    }
    QAudioFormat wanted;
    wanted.setSampleRate(SampleRate);
    wanted.setChannelCount(1);
    wanted.setSampleFormat(QAudioFormat::Int16);
    // Some devices insist on their own rate or channels: take theirs and convert here.
    m_format = device.isFormatSupported(wanted) ? wanted : device.preferredFormat();
    if (m_format.sampleFormat() == QAudioFormat::Unknown || m_format.channelCount() < 1) {
        report(cannotOpenMessage());
        return;
    }

    m_audio = std::make_unique<QAudioSource>(device, m_format);
    // About 100 ms of buffer: short enough for a quick answer, long enough not to drop sound
    // when the machine is busy for a moment.
    m_audio->setBufferSize(m_format.bytesForDuration(100000));
    connect(m_audio.get(), &QAudioSource::stateChanged, this, &MicrophoneSource::stateChanged);
    m_io = m_audio->start();
    if (!m_io || m_audio->error() != QAudio::NoError) {
        m_audio.reset();
        m_io = nullptr;
        report(cannotOpenMessage());
        return;
    }
    connect(m_io, &QIODevice::readyRead, this, &MicrophoneSource::readAvailable);
    m_deviceId = device.id();
    m_resampler = std::make_unique<Resampler>(m_format.sampleRate(), SampleRate);
    m_leftover.clear();
    // Problems are new again once a microphone works.
    m_notices.forget();
    Q_EMIT listeningChanged(true);
}

void MicrophoneSource::close()
{
    if (!m_audio)
        return;
    m_audio->disconnect(this);
    if (m_io)
        m_io->disconnect(this);
    m_audio->stop();
    m_audio.reset();
    m_io = nullptr;
    m_deviceId.clear();
    m_resampler.reset();
    Q_EMIT listeningChanged(false);
}

void MicrophoneSource::readAvailable()
{
    if (!m_io)
        return;
    QByteArray bytes = m_leftover + m_io->readAll();
    const int frameBytes = m_format.bytesPerFrame();
    const qsizetype frames = bytes.size() / frameBytes;
    m_leftover = bytes.mid(frames * frameBytes);
    if (frames == 0)
        return;
    const int channels = m_format.channelCount();
    QList<float> mono(frames);
    for (qsizetype i = 0; i < frames; ++i) {
        float sum = 0;
        for (int c = 0; c < channels; ++c)
            sum += m_format.normalizedSampleValue(bytes.constData() + i * frameBytes + c * m_format.bytesPerSample());
        mono[i] = sum / float(channels);
    }
    const QList<float> out = m_resampler->process(mono);
    if (!out.isEmpty())
        Q_EMIT samplesReady(out);
}

void MicrophoneSource::stateChanged(QAudio::State state)
{
    if (state != QAudio::StoppedState || !m_audio || m_audio->error() == QAudio::NoError)
        return;
    // The device went away under us (unplugged, server gone). The audio source is still
    // busy telling us so: let it finish before it is thrown away.
    QMetaObject::invokeMethod(this, &MicrophoneSource::deviceFailed, Qt::QueuedConnection);
}

void MicrophoneSource::deviceFailed()
{
    if (!m_audio || m_audio->error() == QAudio::NoError)
        return;
    close();
    reportLost();
    if (m_wanted)
        open();
}

void MicrophoneSource::inputsChanged()
{
    if (!m_wanted)
        return;
    if (m_audio) {
        const QList<QAudioDevice> inputs = QMediaDevices::audioInputs();
        const bool stillThere = std::any_of(inputs.cbegin(), inputs.cend(),
                                            [&](const QAudioDevice &d) { return d.id() == m_deviceId; });
        if (stillThere)
            return;
        close();
        reportLost();
    }
    open();
}

void MicrophoneSource::reportLost()
{
    report(lostMicrophoneMessage());
    // That says it all: no second remark while it stays away or cannot be opened again.
    m_notices.markSaid(noMicrophoneMessage());
    m_notices.markSaid(cannotOpenMessage());
}

void MicrophoneSource::report(const QString &message)
{
    if (m_notices.firstTime(message))
        Q_EMIT problem(message);
}

} // namespace speech
