// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "SpotterSettings.h"
#include "speech/AudioSource.h"
#include "speech/SpeechEngine.h"

#include <QThread>

#include <memory>

namespace speech {

// Where the engine finds its parts.
struct KeywordSpotterConfig
{
    QString library;      // libsherpa-onnx-c-api.so
    QString modelDir;     // encoder, decoder, joiner, tokens.txt
    QString pinyinTable;  // made at build time from Debian's pinyin data
    QString vadModel;     // the voice-activity model of the second way of hearing
    SpotterSettings settings;

    // The layout of the program folder: lib/, models/kws-zh/, models/silero-vad/,
    // models/pinyin-zh.txt.
    static KeywordSpotterConfig inFolder(const QString &folder);
    // Whether the library and every model file of the spotter are there (without the
    // voice-activity model the spotter hears alone).
    bool complete() const;
};

// The Mandarin keyword spotter (sherpa-onnx) behind the speech service. Its own thread loads
// the model (once per process), takes the sound from the audio source and decodes it, so
// the screens never wait; results come out as the engine's signals.
class KeywordSpotterEngine : public SpeechEngine
{
    Q_OBJECT
public:
    KeywordSpotterEngine(const KeywordSpotterConfig &config, std::unique_ptr<AudioSource> source,
                         QObject *parent = nullptr);
    ~KeywordSpotterEngine() override;

    // Rebuilds the keyword list only; the model stays loaded.
    void setPhrases(const QList<PhraseEntry> &phrases) override;
    // The microphone's sound is heard as quiet for the sound's length and a margin: the
    // sound server's buffers before it reaches the room, and the room's echo after it.
    void ignoreOwnSound(int durationMs) override;
    static constexpr int OwnSoundMarginMs = 450;

    // Listens to another source from now on, from a fresh start (the tools run one file
    // after another this way).
    void setSource(std::unique_ptr<AudioSource> source);

Q_SIGNALS:
    // A finite source has been heard to its end: every result from it is already out.
    void sourceDone();
    // Nothing will be heard from the source just given, and why: the model did not load, or
    // no live phrase can be said with it. Comes before its sourceDone().
    void cannotHear(const QString &why);

private:
    void stopListening();

    class Worker;
    QThread m_thread;
    Worker *m_worker = nullptr;
};

} // namespace speech
