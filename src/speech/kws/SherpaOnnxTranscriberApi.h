// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The part of the sherpa-onnx C API that the second way of hearing uses: the voice-activity
// detector that cuts speech into segments, and the online recogniser that writes a segment
// out without any keyword bias. Declared field for field as version 1.13.4 (pinned in
// package.json) lays the structs out; the shared model structs come from SherpaOnnxApi.h.

#include "SherpaOnnxApi.h"

extern "C" {

struct SherpaOnnxOnlineCtcFstDecoderConfig
{
    const char *graph;
    int32_t max_active;
};

struct SherpaOnnxHomophoneReplacerConfig
{
    const char *dict_dir;
    const char *lexicon;
    const char *rule_fsts;
};

struct SherpaOnnxOnlineRecognizerConfig
{
    SherpaOnnxFeatureConfig feat_config;
    SherpaOnnxOnlineModelConfig model_config;
    const char *decoding_method;
    int32_t max_active_paths;
    int32_t enable_endpoint;
    float rule1_min_trailing_silence;
    float rule2_min_trailing_silence;
    float rule3_min_utterance_length;
    const char *hotwords_file;
    float hotwords_score;
    SherpaOnnxOnlineCtcFstDecoderConfig ctc_fst_decoder_config;
    const char *rule_fsts;
    const char *rule_fars;
    float blank_penalty;
    const char *hotwords_buf;
    int32_t hotwords_buf_size;
    SherpaOnnxHomophoneReplacerConfig hr;
};

struct SherpaOnnxOnlineRecognizerResult
{
    const char *text;
    const char *tokens;
    const char *const *tokens_arr;
    float *timestamps;
    int32_t count;
    const char *json;
};

struct SherpaOnnxSileroVadModelConfig
{
    const char *model;
    float threshold;
    float min_silence_duration;
    float min_speech_duration;
    int32_t window_size;
    float max_speech_duration;
};

// The other detector the library knows is configured with the same fields.
using SherpaOnnxTenVadModelConfig = SherpaOnnxSileroVadModelConfig;

struct SherpaOnnxVadModelConfig
{
    SherpaOnnxSileroVadModelConfig silero_vad;
    int32_t sample_rate;
    int32_t num_threads;
    const char *provider;
    int32_t debug;
    SherpaOnnxTenVadModelConfig ten_vad;
};

struct SherpaOnnxSpeechSegment
{
    int32_t start;
    float *samples;
    int32_t n;
};

struct SherpaOnnxOnlineRecognizer;
struct SherpaOnnxVoiceActivityDetector;

} // extern "C"

namespace speech {

// Entry points of the library, resolved at run time like SherpaOnnxApi's.
struct SherpaOnnxTranscriberApi
{
    const SherpaOnnxOnlineRecognizer *(*createOnlineRecognizer)(const SherpaOnnxOnlineRecognizerConfig *) = nullptr;
    void (*destroyOnlineRecognizer)(const SherpaOnnxOnlineRecognizer *) = nullptr;
    const SherpaOnnxOnlineStream *(*createOnlineStream)(const SherpaOnnxOnlineRecognizer *) = nullptr;
    void (*destroyOnlineStream)(const SherpaOnnxOnlineStream *) = nullptr;
    void (*acceptWaveform)(const SherpaOnnxOnlineStream *, int32_t, const float *, int32_t) = nullptr;
    void (*inputFinished)(const SherpaOnnxOnlineStream *) = nullptr;
    int32_t (*isOnlineStreamReady)(const SherpaOnnxOnlineRecognizer *, const SherpaOnnxOnlineStream *) = nullptr;
    void (*decodeOnlineStream)(const SherpaOnnxOnlineRecognizer *, const SherpaOnnxOnlineStream *) = nullptr;
    const SherpaOnnxOnlineRecognizerResult *(*getOnlineStreamResult)(const SherpaOnnxOnlineRecognizer *,
                                                                     const SherpaOnnxOnlineStream *) = nullptr;
    void (*destroyOnlineRecognizerResult)(const SherpaOnnxOnlineRecognizerResult *) = nullptr;

    const SherpaOnnxVoiceActivityDetector *(*createVoiceActivityDetector)(const SherpaOnnxVadModelConfig *,
                                                                           float bufferSeconds) = nullptr;
    void (*destroyVoiceActivityDetector)(const SherpaOnnxVoiceActivityDetector *) = nullptr;
    void (*vadAcceptWaveform)(const SherpaOnnxVoiceActivityDetector *, const float *, int32_t) = nullptr;
    int32_t (*vadEmpty)(const SherpaOnnxVoiceActivityDetector *) = nullptr;
    int32_t (*vadDetected)(const SherpaOnnxVoiceActivityDetector *) = nullptr;
    void (*vadPop)(const SherpaOnnxVoiceActivityDetector *) = nullptr;
    const SherpaOnnxSpeechSegment *(*vadFront)(const SherpaOnnxVoiceActivityDetector *) = nullptr;
    void (*destroySpeechSegment)(const SherpaOnnxSpeechSegment *) = nullptr;
    void (*vadReset)(const SherpaOnnxVoiceActivityDetector *) = nullptr;

    // Loads the library once per process after SherpaOnnxApi::load has checked its version.
    // Throws SpeechError as that does.
    static const SherpaOnnxTranscriberApi &load(const QString &libraryPath);
};

} // namespace speech
