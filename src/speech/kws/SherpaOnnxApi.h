// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The part of the sherpa-onnx C API that the keyword spotter uses. The npm package ships the
// library without a header, so the structs are declared here field for field as the library
// (version 1.13.4, pinned in package.json) lays them out. Changing the pinned version means
// checking every field below again.

#include <QLibrary>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

extern "C" {

struct SherpaOnnxOnlineTransducerModelConfig
{
    const char *encoder;
    const char *decoder;
    const char *joiner;
};

struct SherpaOnnxOnlineParaformerModelConfig
{
    const char *encoder;
    const char *decoder;
};

struct SherpaOnnxOnlineZipformer2CtcModelConfig
{
    const char *model;
};

struct SherpaOnnxOnlineNemoCtcModelConfig
{
    const char *model;
};

struct SherpaOnnxOnlineToneCtcModelConfig
{
    const char *model;
};

struct SherpaOnnxOnlineModelConfig
{
    SherpaOnnxOnlineTransducerModelConfig transducer;
    SherpaOnnxOnlineParaformerModelConfig paraformer;
    SherpaOnnxOnlineZipformer2CtcModelConfig zipformer2_ctc;
    const char *tokens;
    int32_t num_threads;
    const char *provider;
    int32_t debug;
    const char *model_type;
    const char *modeling_unit;
    const char *bpe_vocab;
    const char *tokens_buf;
    int32_t tokens_buf_size;
    SherpaOnnxOnlineNemoCtcModelConfig nemo_ctc;
    SherpaOnnxOnlineToneCtcModelConfig t_one_ctc;
};

struct SherpaOnnxFeatureConfig
{
    int32_t sample_rate;
    int32_t feature_dim;
};

struct SherpaOnnxKeywordResult
{
    const char *keyword;
    const char *tokens;
    const char *const *tokens_arr;
    int32_t count;
    float *timestamps;
    float start_time;
    const char *json;
};

struct SherpaOnnxKeywordSpotterConfig
{
    SherpaOnnxFeatureConfig feat_config;
    SherpaOnnxOnlineModelConfig model_config;
    int32_t max_active_paths;
    int32_t num_trailing_blanks;
    float keywords_score;
    float keywords_threshold;
    const char *keywords_file;
    const char *keywords_buf;
    int32_t keywords_buf_size;
};

struct SherpaOnnxKeywordSpotter;
struct SherpaOnnxOnlineStream;

} // extern "C"

namespace speech {

// Entry points of the library, resolved at run time: the game starts (and works by mouse)
// on a machine where the library is missing.
struct SherpaOnnxApi
{
    const SherpaOnnxKeywordSpotter *(*createKeywordSpotter)(const SherpaOnnxKeywordSpotterConfig *) = nullptr;
    void (*destroyKeywordSpotter)(const SherpaOnnxKeywordSpotter *) = nullptr;
    const SherpaOnnxOnlineStream *(*createKeywordStreamWithKeywords)(const SherpaOnnxKeywordSpotter *,
                                                                    const char *) = nullptr;
    void (*destroyOnlineStream)(const SherpaOnnxOnlineStream *) = nullptr;
    void (*acceptWaveform)(const SherpaOnnxOnlineStream *, int32_t, const float *, int32_t) = nullptr;
    int32_t (*isKeywordStreamReady)(const SherpaOnnxKeywordSpotter *, const SherpaOnnxOnlineStream *) = nullptr;
    void (*decodeKeywordStream)(const SherpaOnnxKeywordSpotter *, const SherpaOnnxOnlineStream *) = nullptr;
    void (*resetKeywordStream)(const SherpaOnnxKeywordSpotter *, const SherpaOnnxOnlineStream *) = nullptr;
    const SherpaOnnxKeywordResult *(*getKeywordResult)(const SherpaOnnxKeywordSpotter *,
                                                       const SherpaOnnxOnlineStream *) = nullptr;
    void (*destroyKeywordResult)(const SherpaOnnxKeywordResult *) = nullptr;
    const char *(*versionString)() = nullptr;

    // The version the declarations above were checked against (package.json pins it).
    static QString pinnedVersion();

    // Loads the library once per process (it stays loaded). Throws SpeechError when the file
    // is missing, cannot be loaded, lacks one of the functions or is another version than
    // the pinned one (its structs could be laid out differently). Before anything is loaded,
    // the library and the onnxruntime beside it must be the copies the build put there, by
    // size and SHA-256: the loader crashes on a copy cut short. Working out the sums takes
    // about 0.2 s; the engine loads on its own thread.
    static const SherpaOnnxApi &load(const QString &libraryPath);

    // The quick part of that check, for the screens' thread: both libraries are files of the
    // sizes the build recorded, which finds a copy cut short or another library. Throws
    // SpeechError naming the library that is not.
    static void checkSizes(const QString &libraryPath);
};

// Sets target to the library's entry point of that name; a missing one is added to missing.
template<typename F>
void resolveEntry(QLibrary &library, const char *name, F &target, QStringList &missing)
{
    target = reinterpret_cast<F>(library.resolve(name));
    if (!target)
        missing << QString::fromLatin1(name);
}

} // namespace speech
