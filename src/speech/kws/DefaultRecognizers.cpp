#include "DefaultRecognizers.h"

#include "KeywordSpotterEngine.h"
#include "SherpaOnnxApi.h"
#include "app/ProgramFolder.h"
#include "speech/SpeechService.h"
#include "speech/audio/MicrophoneSource.h"

using namespace Qt::StringLiterals;

namespace speech {

QString keywordSpotterDescription()
{
    return u"sherpa-onnx 中文关键词识别 (Mandarin)"_s;
}

bool installDefaultRecognizers(SpeechService &service)
{
    return installDefaultRecognizers(service, programFolder());
}

bool installDefaultRecognizers(SpeechService &service, const QString &folder)
{
    const KeywordSpotterConfig config = KeywordSpotterConfig::inFolder(folder);
    // A library that is there but cannot be loaded (wrong machine, damaged copy) counts as
    // missing; loading it now is cheap and keeps a broken recogniser off the list.
    if (!config.complete() || !SherpaOnnxApi::load(config.library))
        return false;
    service.installRecognizer(keywordSpotterDescription(), [config] {
        return std::make_unique<KeywordSpotterEngine>(config, std::make_unique<MicrophoneSource>());
    });
    return true;
}

} // namespace speech
