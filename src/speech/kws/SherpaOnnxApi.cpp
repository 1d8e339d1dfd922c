// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "SherpaOnnxApi.h"

#include "CheckedSums.h"
#include "RecordedRuntime.h"
#include "core/DataFile.h"
#include "speech/SpeechError.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLibrary>
#include <QMutex>

#include <map>

using namespace Qt::StringLiterals;

namespace speech {

namespace {

// The library and what it loads, in its folder, against the copies the build recorded: the
// sizes only, or the sizes and the SHA-256 sums.
enum class Check { Sizes, Sums };

// Goes through the recorded list in order and throws SpeechError at the first library that fails,
// so a normal return means all of them passed.
void checkAgainstRecorded(const QString &libraryPath, Check check)
{
    const QDir folder = QFileInfo(libraryPath).absoluteDir();
    for (const recorded::File &library : recorded::libraries) {
        // The C API is looked for under the name it was given, onnxruntime beside it.
        const QString name = QLatin1String(library.name);
        // Given /opt/a/speech.so, the C API is checked at that very path, and another recorded
        // name is looked for as /opt/a/ plus that name.
        const QString path = name == u"libsherpa-onnx-c-api.so" ? libraryPath : folder.filePath(name);
        // Both places are filled by one two-argument arg() call below, so a path that itself holds
        // "%2" is not substituted a second time.
        const QString damaged = u"the speech library %1 is not the copy the game was built with (%2); a damaged copy "
                                u"counts as missing"_s;
        const QFileInfo info(path);
        if (!info.exists())
            throw SpeechError(u"the speech library %1 is missing"_s.arg(path));
        // A folder of that name exists too, hence isFile(). The size is compared before the sum,
        // so a copy cut short is refused without being read through.
        if (!info.isFile() || info.size() != library.size)
            throw SpeechError(damaged.arg(path, u"%1 bytes rather than %2"_s.arg(info.size()).arg(library.size)));
        if (check == Check::Sizes)
            continue;
        QString why;
        if (!hasSha256(path, library.size, QByteArray(library.sha256), &why))
            throw SpeechError(damaged.arg(path, why.isEmpty() ? u"it changed while read"_s : why));
    }
}

} // namespace

// Does not take the lock in load(), so a caller here never waits for a load running on another
// thread.
void SherpaOnnxApi::checkSizes(const QString &libraryPath)
{
    checkAgainstRecorded(libraryPath, Check::Sizes);
}

QString SherpaOnnxApi::pinnedVersion()
{
    return QStringLiteral(SHERPA_ONNX_VERSION);
}

// The lock is held throughout, so a second caller for the same path waits and then finds the
// finished entry. A failed load stores nothing, and the next call starts again from the sums.
const SherpaOnnxApi &SherpaOnnxApi::load(const QString &libraryPath)
{
    // Loaded libraries stay for the life of the process: streams and spotters made from
    // them live in caches that outlast any one engine.
    struct Loaded
    {
        std::unique_ptr<QLibrary> library;
        std::unique_ptr<SherpaOnnxApi> api;
    };
    static QMutex mutex;
    static std::map<QString, Loaded> loaded;
    QMutexLocker lock(&mutex);

    // Relative and absolute spellings of a path share one entry; a symbolic link is not resolved
    // and gets its own.
    const QString key = QFileInfo(libraryPath).absoluteFilePath();
    if (const auto it = loaded.find(key); it != loaded.end())
        return *it->second.api;

    checkAgainstRecorded(key, Check::Sums);
    auto lib = std::make_unique<QLibrary>(key);
    if (!lib->load())
        throw SpeechError(lib->errorString());

    auto api = std::make_unique<SherpaOnnxApi>();
    QStringList missing;
    resolveEntry(*lib, "SherpaOnnxCreateKeywordSpotter", api->createKeywordSpotter, missing);
    resolveEntry(*lib, "SherpaOnnxDestroyKeywordSpotter", api->destroyKeywordSpotter, missing);
    resolveEntry(*lib, "SherpaOnnxCreateKeywordStreamWithKeywords", api->createKeywordStreamWithKeywords, missing);
    resolveEntry(*lib, "SherpaOnnxDestroyOnlineStream", api->destroyOnlineStream, missing);
    resolveEntry(*lib, "SherpaOnnxOnlineStreamAcceptWaveform", api->acceptWaveform, missing);
    resolveEntry(*lib, "SherpaOnnxIsKeywordStreamReady", api->isKeywordStreamReady, missing);
    resolveEntry(*lib, "SherpaOnnxDecodeKeywordStream", api->decodeKeywordStream, missing);
    resolveEntry(*lib, "SherpaOnnxResetKeywordStream", api->resetKeywordStream, missing);
    resolveEntry(*lib, "SherpaOnnxGetKeywordResult", api->getKeywordResult, missing);
    resolveEntry(*lib, "SherpaOnnxDestroyKeywordResult", api->destroyKeywordResult, missing);
    resolveEntry(*lib, "SherpaOnnxGetVersionStr", api->versionString, missing);
    // Has to come before the version is asked for, which calls through one of these pointers.
    // QLibrary's destructor does not unload, so each failure from here on does it explicitly.
    if (!missing.isEmpty()) {
        lib->unload();
        throw SpeechError(u"%1 lacks %2"_s.arg(key, missing.join(u", "_s)));
    }
    const char *version = api->versionString();
    // fromUtf8 copies the text, so the message below can still use it after the library is
    // unloaded.
    const QString found = version ? QString::fromUtf8(version) : QString();
    if (found != pinnedVersion()) {
        lib->unload();
        throw SpeechError(u"%1 is version %2, but the game was made for %3"_s.arg(key, found, pinnedVersion()));
    }
    // Taken before the move empties api; the object stays where it is on the heap, so the
    // reference holds.
    const SherpaOnnxApi &result = *api;
    loaded[key] = Loaded{std::move(lib), std::move(api)};
    return result;
}

} // namespace speech
