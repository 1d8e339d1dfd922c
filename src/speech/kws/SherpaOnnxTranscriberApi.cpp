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

// Builds the table of entry points for the recogniser and the voice-activity detector, on top of
// the library that SherpaOnnxApi::load has already checked and keeps loaded. That call has to come
// first: it throws for a damaged copy or another version before anything is resolved here. Tables
// are kept by absolute path, so a later call for the same file returns the same object, and the
// reference stays good for the life of the process. A failure stores nothing, so the next call
// tries again.
const SherpaOnnxTranscriberApi &SherpaOnnxTranscriberApi::load(const QString &libraryPath)
{
    // The version check, and the library loaded for good.
    SherpaOnnxApi::load(libraryPath);

    // A lock apart from the one in SherpaOnnxApi::load, which has been released by now, so the two
    // are never held together.
    static QMutex mutex;
    static std::map<QString, std::unique_ptr<SherpaOnnxTranscriberApi>> loaded;
    QMutexLocker lock(&mutex);
    const QString key = QFileInfo(libraryPath).absoluteFilePath();
    if (const auto it = loaded.find(key); it != loaded.end())
        return *it->second;

    // The same file again: the loader hands back the library already there.
    QLibrary library(key);
    // This load() only adds to the library's use count. The local QLibrary goes away at the end of
    // the function without unloading, so the pointers resolved through it stay valid.
    if (!library.load())
        throw SpeechError(library.errorString());
    auto api = std::make_unique<SherpaOnnxTranscriberApi>();
    QStringList missing;
    resolveEntry(library, "SherpaOnnxCreateOnlineRecognizer", api->createOnlineRecognizer, missing);
    resolveEntry(library, "SherpaOnnxDestroyOnlineRecognizer", api->destroyOnlineRecognizer, missing);
    resolveEntry(library, "SherpaOnnxCreateOnlineStream", api->createOnlineStream, missing);
    // This entry and acceptWaveform below are also in SherpaOnnxApi's table. They are resolved
    // again so that a user of this table needs no other.
    resolveEntry(library, "SherpaOnnxDestroyOnlineStream", api->destroyOnlineStream, missing);
    resolveEntry(library, "SherpaOnnxOnlineStreamAcceptWaveform", api->acceptWaveform, missing);
    resolveEntry(library, "SherpaOnnxOnlineStreamInputFinished", api->inputFinished, missing);
    resolveEntry(library, "SherpaOnnxIsOnlineStreamReady", api->isOnlineStreamReady, missing);
    resolveEntry(library, "SherpaOnnxDecodeOnlineStream", api->decodeOnlineStream, missing);
    resolveEntry(library, "SherpaOnnxGetOnlineStreamResult", api->getOnlineStreamResult, missing);
    resolveEntry(library, "SherpaOnnxDestroyOnlineRecognizerResult", api->destroyOnlineRecognizerResult, missing);
    resolveEntry(library, "SherpaOnnxCreateVoiceActivityDetector", api->createVoiceActivityDetector, missing);
    resolveEntry(library, "SherpaOnnxDestroyVoiceActivityDetector", api->destroyVoiceActivityDetector, missing);
    resolveEntry(library, "SherpaOnnxVoiceActivityDetectorAcceptWaveform", api->vadAcceptWaveform, missing);
    resolveEntry(library, "SherpaOnnxVoiceActivityDetectorEmpty", api->vadEmpty, missing);
    resolveEntry(library, "SherpaOnnxVoiceActivityDetectorDetected", api->vadDetected, missing);
    resolveEntry(library, "SherpaOnnxVoiceActivityDetectorPop", api->vadPop, missing);
    resolveEntry(library, "SherpaOnnxVoiceActivityDetectorFront", api->vadFront, missing);
    resolveEntry(library, "SherpaOnnxDestroySpeechSegment", api->destroySpeechSegment, missing);
    resolveEntry(library, "SherpaOnnxVoiceActivityDetectorReset", api->vadReset, missing);
    // Unlike in SherpaOnnxApi::load, nothing is unloaded before the throw: the keyword spotter's
    // table points into the same library and may be in use.
    if (!missing.isEmpty())
        throw SpeechError(u"%1 lacks %2"_s.arg(key, missing.join(u", "_s)));
    // The handle stays loaded: SherpaOnnxApi keeps its own reference for the process.
    const SherpaOnnxTranscriberApi &result = *api;
    // Moving the unique_ptr does not move the table, so result still refers to it. Only a complete
    // table gets this far, so callers need not test its pointers for null.
    loaded[key] = std::move(api);
    return result;
}

} // namespace speech
