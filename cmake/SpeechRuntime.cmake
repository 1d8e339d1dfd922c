# SPDX-FileCopyrightText: 2026 The Miraduoka developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The speech runtime beside the program: the sherpa-onnx libraries (loaded at run time, so
# the game still starts and plays by mouse without them), the keyword-spotting model, and the
# pinyin table made from Debian's Unihan and rime data.
#   ${PROGRAM_DIR}/lib/             libsherpa-onnx-c-api.so, libonnxruntime.so
#   ${PROGRAM_DIR}/models/kws-zh/   encoder, decoder, joiner, tokens.txt (+ LICENSE, SOURCE.md)
#   ${PROGRAM_DIR}/models/silero-vad/ silero_vad.onnx (+ LICENSE, SOURCE.md)
#   ${PROGRAM_DIR}/models/pinyin-zh.txt

set(SPEECH_KWS_DIR ${CMAKE_SOURCE_DIR}/src/speech/kws)

set(SHERPA_ONNX_DIR ${NODE_MODULES_DIR}/sherpa-onnx-linux-x64 CACHE PATH
    "npm package sherpa-onnx-linux-x64 (pinned in package-lock.json)")

# The model ships with the sources; its published checksums are verified at every build.
set(BUNDLED_MODEL_DIR ${CMAKE_SOURCE_DIR}/third_party/kws-zh)
set(MIRADUOKA_MODEL_DIR ${BUNDLED_MODEL_DIR} CACHE PATH
    "Keyword-spotting model (encoder, decoder, joiner, tokens.txt) copied beside the program")

set(UNIHAN_READINGS /usr/share/unicode/Unihan_Readings.txt.bz2 CACHE FILEPATH
    "Unihan readings (Debian package unicode-data)")
set(RIME_PINYIN_DICT /usr/share/rime-data/pinyin_simp.dict.yaml CACHE FILEPATH
    "Rime pinyin dictionary (Debian package rime-data-pinyin-simp)")

set(SPEECH_RUNTIME_FILES)
function(speech_runtime_copy source destination)
  add_custom_command(OUTPUT ${destination}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${source} ${destination}
    DEPENDS ${source} VERBATIM)
  set(SPEECH_RUNTIME_FILES ${SPEECH_RUNTIME_FILES} ${destination} PARENT_SCOPE)
endfunction()

if(NOT EXISTS ${SHERPA_ONNX_DIR}/libsherpa-onnx-c-api.so OR NOT EXISTS ${SHERPA_ONNX_DIR}/libonnxruntime.so)
  message(FATAL_ERROR "sherpa-onnx libraries not found in ${SHERPA_ONNX_DIR}: "
                      "install the npm packages with scripts/setup.sh (npm ci)")
endif()
foreach(lib libsherpa-onnx-c-api.so libonnxruntime.so)
  speech_runtime_copy(${SHERPA_ONNX_DIR}/${lib} ${PROGRAM_DIR}/lib/${lib})
endforeach()

# Runs at every build, so a model file damaged or lost after configuring stops the build too.
set(_model_checksums)
if(MIRADUOKA_MODEL_DIR STREQUAL BUNDLED_MODEL_DIR)
  set(_model_checksums -DCHECKSUMS=${BUNDLED_MODEL_DIR}/SOURCE.md)
endif()
add_custom_target(kws_model
  COMMAND ${CMAKE_COMMAND} -DMODEL_DIR=${MIRADUOKA_MODEL_DIR} -DDESTINATION=${PROGRAM_DIR}/models/kws-zh
          ${_model_checksums} -P ${CMAKE_SOURCE_DIR}/cmake/VerifyModel.cmake
  COMMENT "Checking the keyword-spotting model"
  VERBATIM)

# The libraries and the model files as this build puts them in the program folder, by name,
# size and SHA-256. The game loads no library that differs (a copy cut short crashes the
# loader), and loads a model that differs (replaced, or damaged) on trial in a child process
# first, as a damaged model can make the speech library end the process.
set(RECORDED_LIBRARIES "")
foreach(lib libsherpa-onnx-c-api.so libonnxruntime.so)
  file(SIZE ${SHERPA_ONNX_DIR}/${lib} size)
  file(SHA256 ${SHERPA_ONNX_DIR}/${lib} sum)
  string(APPEND RECORDED_LIBRARIES "    {\"${lib}\", ${size}, \"${sum}\"},\n")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${SHERPA_ONNX_DIR}/${lib})
endforeach()
set(RECORDED_MODEL "")
file(GLOB _model_files RELATIVE ${MIRADUOKA_MODEL_DIR} ${MIRADUOKA_MODEL_DIR}/*.onnx ${MIRADUOKA_MODEL_DIR}/tokens.txt)
foreach(name ${_model_files})
  file(SIZE ${MIRADUOKA_MODEL_DIR}/${name} size)
  file(SHA256 ${MIRADUOKA_MODEL_DIR}/${name} sum)
  string(APPEND RECORDED_MODEL "    {\"${name}\", ${size}, \"${sum}\"},\n")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${MIRADUOKA_MODEL_DIR}/${name})
endforeach()
# The voice-activity model likewise: the library ends the process on a model of another kind.
set(_vad_model ${CMAKE_SOURCE_DIR}/third_party/silero-vad/silero_vad.onnx)
file(SIZE ${_vad_model} size)
file(SHA256 ${_vad_model} sum)
set(RECORDED_VAD "    {\"silero_vad.onnx\", ${size}, \"${sum}\"},\n")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_vad_model})
file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/generated/RecordedRuntime.h CONTENT [[
// Made by cmake/SpeechRuntime.cmake: the speech runtime as the build put it in the program folder.
#pragma once

namespace speech::recorded {

struct File
{
    const char *name;
    long long size;
    const char *sha256;
};

inline constexpr File libraries[] = {
@RECORDED_LIBRARIES@};

inline constexpr File model[] = {
@RECORDED_MODEL@@RECORDED_VAD@};

} // namespace speech::recorded
]] @ONLY)
target_include_directories(miraduoka_speech PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/generated)

# The voice-activity model of the second way of hearing ships with the sources too.
add_custom_target(vad_model
  COMMAND ${CMAKE_COMMAND} -DMODEL_DIR=${CMAKE_SOURCE_DIR}/third_party/silero-vad
          -DDESTINATION=${PROGRAM_DIR}/models/silero-vad
          -DCHECKSUMS=${CMAKE_SOURCE_DIR}/third_party/silero-vad/SOURCE.md
          "-DWHAT=voice-activity model" -P ${CMAKE_SOURCE_DIR}/cmake/VerifyModel.cmake
  COMMENT "Checking the voice-activity model"
  VERBATIM)

# Built from the sources it needs rather than the speech library, which waits for its output.
add_executable(pinyintable
  ${CMAKE_SOURCE_DIR}/tools/pinyintable/main.cpp
  ${CMAKE_SOURCE_DIR}/tools/pinyintable/PinyinTableBuilder.cpp ${CMAKE_SOURCE_DIR}/tools/pinyintable/PinyinTableBuilder.h
  ${SPEECH_KWS_DIR}/Pinyin.cpp)
target_include_directories(pinyintable PRIVATE ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(pinyintable PRIVATE Qt6::Core)
miraduoka_strict(pinyintable)
if(NOT EXISTS ${UNIHAN_READINGS} OR NOT EXISTS ${RIME_PINYIN_DICT})
  message(FATAL_ERROR "Unihan or rime pinyin data missing (Debian packages unicode-data, "
                      "rime-data-pinyin-simp): without them only words with a written "
                      "pronunciation could be recognised")
endif()
add_custom_command(OUTPUT ${PROGRAM_DIR}/models/pinyin-zh.txt
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROGRAM_DIR}/models
  COMMAND pinyintable ${UNIHAN_READINGS} ${RIME_PINYIN_DICT} ${PROGRAM_DIR}/models/pinyin-zh.txt
  DEPENDS pinyintable ${UNIHAN_READINGS} ${RIME_PINYIN_DICT}
  COMMENT "Making the pinyin table from Unihan and rime data"
  VERBATIM)
list(APPEND SPEECH_RUNTIME_FILES ${PROGRAM_DIR}/models/pinyin-zh.txt)

add_custom_target(speech_runtime ALL DEPENDS ${SPEECH_RUNTIME_FILES})
add_dependencies(speech_runtime kws_model vad_model)
# Everything that links the speech library (the game, the tools, the tests) finds the
# runtime in the program folder.
add_dependencies(miraduoka_speech speech_runtime)
