#pragma once

#include "core/NoticeFilter.h"
#include "speech/AudioSource.h"

#include <QAudio>
#include <QAudioFormat>
#include <QByteArray>
#include <QIODevice>
#include <QPointer>
#include <QTimer>

#include <memory>

class QAudioSource;
class QMediaDevices;

namespace speech {

class Resampler;

// The system's default microphone through Qt Multimedia, as 16 kHz mono. A missing or
// vanished microphone is reported once and never stops the game: it starts listening by
// itself when a microphone appears.
class MicrophoneSource : public AudioSource
{
    Q_OBJECT
public:
    explicit MicrophoneSource(QObject *parent = nullptr);
    ~MicrophoneSource() override;

    void start() override;
    void stop() override;

    bool isListening() const { return m_audio != nullptr; }

    // Qt's PulseAudio backend lists new and vanished devices without always saying so:
    // look again this often while the microphone is wanted.
    static constexpr int WatchIntervalMs = 1000;

Q_SIGNALS:
    void listeningChanged(bool listening);

private:
    void open();
    void close();
    void readAvailable();
    void stateChanged(QAudio::State state);
    void deviceFailed();
    void inputsChanged();
    void report(const QString &message);
    void reportLost();

    QMediaDevices *m_devices = nullptr;
    QTimer m_watch{this}; // a child, so that it moves along to the source's thread
    std::unique_ptr<QAudioSource> m_audio;
    QPointer<QIODevice> m_io; // owned by m_audio, which may drop it when the device fails
    QAudioFormat m_format;
    std::unique_ptr<Resampler> m_resampler;
    QByteArray m_deviceId;
    QByteArray m_leftover; // part of a frame from the last read
    bool m_wanted = false;
    NoticeFilter m_notices;
};

} // namespace speech
