// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "SherpaOnnxTranscriberApi.h"

#include "speech/SpeechError.h"

#include <QFileInfo>
#include <QLibrary>
#include <QMutex>
#include <QStringList>

#include <map>

using namespace Qt::StringLiterals;

namespace speech {

const SherpaOnnxTranscriberApi &SherpaOnnxTranscriberApi::load(const QString &libraryPath)
{
    // The version check, and the library loaded for good.
    SherpaOnnxApi::load(libraryPath);

    static QMutex mutex;
    static std::map<QString, std::unique_ptr<SherpaOnnxTranscriberApi>> loaded;
    QMutexLocker lock(&mutex);
    const QString key = QFileInfo(libraryPath).absoluteFilePath();
    if (const auto it = loaded.find(key); it != loaded.end())
        return *it->second;

    // The same file again: the loader hands back the library already there.
    QLibrary library(key);
    if (!library.load())
        throw SpeechError(library.errorString());
    auto api = std::make_unique<SherpaOnnxTranscriberApi>();
    QStringList missing;
    const auto resolve = [&](const char *name, auto &target) {
        target = reinterpret_cast<std::remove_reference_t<decltype(target)>>(library.resolve(name));
        if (!target)
            missing << QString::fromLatin1(name);
    };
    resolve("SherpaOnnxCreateOnlineRecognizer", api->createOnlineRecognizer);
    resolve("SherpaOnnxDestroyOnlineRecognizer", api->destroyOnlineRecognizer);
    resolve("SherpaOnnxCreateOnlineStream", api->createOnlineStream);
    resolve("SherpaOnnxDestroyOnlineStream", api->destroyOnlineStream);
    resolve("SherpaOnnxOnlineStreamAcceptWaveform", api->acceptWaveform);
    resolve("SherpaOnnxOnlineStreamInputFinished", api->inputFinished);
    resolve("SherpaOnnxIsOnlineStreamReady", api->isOnlineStreamReady);
    resolve("SherpaOnnxDecodeOnlineStream", api->decodeOnlineStream);
    resolve("SherpaOnnxGetOnlineStreamResult", api->getOnlineStreamResult);
    resolve("SherpaOnnxDestroyOnlineRecognizerResult", api->destroyOnlineRecognizerResult);
    resolve("SherpaOnnxCreateVoiceActivityDetector", api->createVoiceActivityDetector);
    resolve("SherpaOnnxDestroyVoiceActivityDetector", api->destroyVoiceActivityDetector);
    resolve("SherpaOnnxVoiceActivityDetectorAcceptWaveform", api->vadAcceptWaveform);
    resolve("SherpaOnnxVoiceActivityDetectorEmpty", api->vadEmpty);
    resolve("SherpaOnnxVoiceActivityDetectorDetected", api->vadDetected);
    resolve("SherpaOnnxVoiceActivityDetectorPop", api->vadPop);
    resolve("SherpaOnnxVoiceActivityDetectorFront", api->vadFront);
    resolve("SherpaOnnxDestroySpeechSegment", api->destroySpeechSegment);
    resolve("SherpaOnnxVoiceActivityDetectorReset", api->vadReset);
    if (!missing.isEmpty())
        throw SpeechError(u"%1 lacks %2"_s.arg(key, missing.join(u", "_s)));
    // The handle stays loaded: SherpaOnnxApi keeps its own reference for the process.
    const SherpaOnnxTranscriberApi &result = *api;
    loaded[key] = std::move(api);
    return result;
}

} // namespace speech
