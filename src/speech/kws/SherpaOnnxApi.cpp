#include "SherpaOnnxApi.h"

#include "speech/SpeechError.h"

#include <QFileInfo>
#include <QHash>
#include <QLibrary>
#include <QMutex>

#include <map>

using namespace Qt::StringLiterals;

namespace speech {

namespace {

template<typename F>
bool resolve(QLibrary &lib, const char *name, F &target, QStringList &missing)
{
    target = reinterpret_cast<F>(lib.resolve(name));
    if (!target)
        missing << QString::fromLatin1(name);
    return target != nullptr;
}

} // namespace

QString SherpaOnnxApi::pinnedVersion()
{
    return QStringLiteral(SHERPA_ONNX_VERSION);
}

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

    const QString key = QFileInfo(libraryPath).absoluteFilePath();
    if (const auto it = loaded.find(key); it != loaded.end())
        return *it->second.api;

    if (!QFileInfo::exists(key))
        throw SpeechError(u"the speech library %1 is missing"_s.arg(key));
    auto lib = std::make_unique<QLibrary>(key);
    if (!lib->load())
        throw SpeechError(lib->errorString());

    auto api = std::make_unique<SherpaOnnxApi>();
    QStringList missing;
    resolve(*lib, "SherpaOnnxCreateKeywordSpotter", api->createKeywordSpotter, missing);
    resolve(*lib, "SherpaOnnxDestroyKeywordSpotter", api->destroyKeywordSpotter, missing);
    resolve(*lib, "SherpaOnnxCreateKeywordStreamWithKeywords", api->createKeywordStreamWithKeywords, missing);
    resolve(*lib, "SherpaOnnxDestroyOnlineStream", api->destroyOnlineStream, missing);
    resolve(*lib, "SherpaOnnxOnlineStreamAcceptWaveform", api->acceptWaveform, missing);
    resolve(*lib, "SherpaOnnxIsKeywordStreamReady", api->isKeywordStreamReady, missing);
    resolve(*lib, "SherpaOnnxDecodeKeywordStream", api->decodeKeywordStream, missing);
    resolve(*lib, "SherpaOnnxResetKeywordStream", api->resetKeywordStream, missing);
    resolve(*lib, "SherpaOnnxGetKeywordResult", api->getKeywordResult, missing);
    resolve(*lib, "SherpaOnnxDestroyKeywordResult", api->destroyKeywordResult, missing);
    resolve(*lib, "SherpaOnnxGetVersionStr", api->versionString, missing);
    if (!missing.isEmpty()) {
        lib->unload();
        throw SpeechError(u"%1 lacks %2"_s.arg(key, missing.join(u", "_s)));
    }
    const char *version = api->versionString();
    const QString found = version ? QString::fromUtf8(version) : QString();
    if (found != pinnedVersion()) {
        lib->unload();
        throw SpeechError(u"%1 is version %2, but the game was made for %3"_s.arg(key, found, pinnedVersion()));
    }
    const SherpaOnnxApi &result = *api;
    loaded[key] = Loaded{std::move(lib), std::move(api)};
    return result;
}

} // namespace speech
