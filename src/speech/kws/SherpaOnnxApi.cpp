#include "SherpaOnnxApi.h"

#include <QFileInfo>
#include <QHash>
#include <QLibrary>
#include <QMutex>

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

const SherpaOnnxApi *SherpaOnnxApi::load(const QString &libraryPath, QString *error)
{
    static QMutex mutex;
    // Loaded libraries stay for the life of the process: streams and spotters made from
    // them live in caches that outlast any one engine.
    static QHash<QString, const SherpaOnnxApi *> loaded;
    QMutexLocker lock(&mutex);

    const QString key = QFileInfo(libraryPath).absoluteFilePath();
    if (const SherpaOnnxApi *api = loaded.value(key))
        return api;

    if (!QFileInfo::exists(key)) {
        if (error)
            *error = u"the speech library %1 is missing"_s.arg(key);
        return nullptr;
    }
    auto *lib = new QLibrary(key);
    if (!lib->load()) {
        if (error)
            *error = lib->errorString();
        delete lib;
        return nullptr;
    }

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
    if (!missing.isEmpty()) {
        if (error)
            *error = u"%1 lacks %2"_s.arg(key, missing.join(u", "_s));
        lib->unload();
        delete lib;
        return nullptr;
    }
    const SherpaOnnxApi *result = api.release();
    loaded.insert(key, result);
    return result;
}

} // namespace speech
