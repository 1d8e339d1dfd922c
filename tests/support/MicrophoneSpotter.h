// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The game's own recogniser on the real microphone, as the tests that play sound into a
// private PulseAudio install it.

#include "speech/SpeechService.h"
#include "speech/audio/MicrophoneSource.h"
#include "speech/kws/KeywordSpotterEngine.h"

#include <atomic>
#include <memory>

namespace testkit {

// Installs the keyword spotter on a new microphone under the name the game gives it. The
// flag says whether that microphone listens: the engine's thread sets it, maybe after the
// test has returned, so the test and the engine share it.
inline std::shared_ptr<std::atomic<bool>> installMicrophoneSpotter(speech::SpeechService &speech,
                                                                   const speech::KeywordSpotterConfig &config)
{
    using namespace Qt::StringLiterals;
    auto listening = std::make_shared<std::atomic<bool>>(false);
    speech.installRecognizer(u"sherpa-onnx 中文"_s, [config, listening] {
        auto mic = std::make_unique<speech::MicrophoneSource>();
        QObject::connect(mic.get(), &speech::MicrophoneSource::listeningChanged, mic.get(),
                         [listening](bool on) { *listening = on; }, Qt::DirectConnection);
        return std::make_unique<speech::KeywordSpotterEngine>(config, std::move(mic));
    });
    return listening;
}

} // namespace testkit
