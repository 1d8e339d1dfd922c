// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "DefaultRecognizers.h"

#include "KeywordSpotterEngine.h"
#include "SherpaOnnxApi.h"
#include "speech/SpeechError.h"
#include "speech/SpeechService.h"
#include "speech/audio/MicrophoneSource.h"

using namespace Qt::StringLiterals;

namespace speech {

QString keywordSpotterDescription()
{
    return u"sherpa-onnx 中文关键词识别 (Mandarin)"_s;
}

Result<> installDefaultRecognizers(SpeechService &service, const QString &programFolder)
{
    const KeywordSpotterConfig config = KeywordSpotterConfig::inFolder(programFolder);
    if (!config.complete()) {
        return Result<>::failure(u"程序文件夹里缺少语音识别的部件（lib/ 里的 sherpa-onnx 库或 models/kws-zh 里的模型），"
                                 u"游戏听不到孩子说话，可以用鼠标玩。请重新安装游戏。"_s);
    }
    // A library that is not the copy the build made (cut short, another version) counts as
    // missing and keeps the recogniser off the list. Its size tells at once; its sum, which
    // takes a moment, is checked where it is loaded, on the engine's thread.
    try {
        SherpaOnnxApi::checkSizes(config.library);
    } catch (const SpeechError &e) {
        return Result<>::failure(u"语音识别库不能用，游戏听不到孩子说话，可以用鼠标玩。请重新安装游戏。（%1）"_s.arg(e.message()));
    }
    service.installRecognizer(keywordSpotterDescription(), [config] {
        return std::make_unique<KeywordSpotterEngine>(config, std::make_unique<MicrophoneSource>());
    });
    return {};
}

} // namespace speech
