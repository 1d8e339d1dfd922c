# The speech runtime beside the program: the sherpa-onnx libraries (loaded at run time, so
# the game still starts and plays by mouse without them), the keyword-spotting model, and the
# pinyin table made from Debian's Unihan and rime data.
#   ${PROGRAM_DIR}/lib/             libsherpa-onnx-c-api.so, libonnxruntime.so
#   ${PROGRAM_DIR}/models/kws-zh/   encoder, decoder, joiner, tokens.txt
#   ${PROGRAM_DIR}/models/pinyin-zh.txt

set(SPEECH_KWS_DIR ${CMAKE_SOURCE_DIR}/src/speech/kws)

set(SHERPA_ONNX_DIR ${NODE_MODULES_DIR}/sherpa-onnx-linux-x64 CACHE PATH
    "npm package sherpa-onnx-linux-x64 (pinned in package.json)")

set(_default_model_dir "")
if(EXISTS ${CMAKE_SOURCE_DIR}/../shared/models/kws-zh/tokens.txt)
  get_filename_component(_default_model_dir ${CMAKE_SOURCE_DIR}/../shared/models/kws-zh ABSOLUTE)
endif()
set(MIRADUOKA_MODEL_DIR "${_default_model_dir}" CACHE PATH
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

if(EXISTS ${SHERPA_ONNX_DIR}/libsherpa-onnx-c-api.so AND EXISTS ${SHERPA_ONNX_DIR}/libonnxruntime.so)
  foreach(lib libsherpa-onnx-c-api.so libonnxruntime.so)
    speech_runtime_copy(${SHERPA_ONNX_DIR}/${lib} ${PROGRAM_DIR}/lib/${lib})
  endforeach()
else()
  message(WARNING "sherpa-onnx libraries not found in ${SHERPA_ONNX_DIR}: the game will have no recogniser")
endif()

if(MIRADUOKA_MODEL_DIR AND EXISTS ${MIRADUOKA_MODEL_DIR}/tokens.txt)
  file(GLOB _model_files CONFIGURE_DEPENDS
    ${MIRADUOKA_MODEL_DIR}/*.onnx ${MIRADUOKA_MODEL_DIR}/tokens.txt ${MIRADUOKA_MODEL_DIR}/*.md)
  foreach(file ${_model_files})
    get_filename_component(name ${file} NAME)
    speech_runtime_copy(${file} ${PROGRAM_DIR}/models/kws-zh/${name})
  endforeach()
else()
  message(WARNING "No keyword-spotting model (MIRADUOKA_MODEL_DIR): the game will have no recogniser")
endif()

# Built from the two sources it needs rather than the core library, which waits for its output.
add_executable(pinyintable
  ${CMAKE_SOURCE_DIR}/tools/pinyintable/main.cpp ${SPEECH_KWS_DIR}/PinyinTable.cpp ${SPEECH_KWS_DIR}/Pinyin.cpp)
target_include_directories(pinyintable PRIVATE ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(pinyintable PRIVATE Qt6::Core)
miraduoka_strict(pinyintable)
if(EXISTS ${UNIHAN_READINGS} AND EXISTS ${RIME_PINYIN_DICT})
  add_custom_command(OUTPUT ${PROGRAM_DIR}/models/pinyin-zh.txt
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROGRAM_DIR}/models
    COMMAND pinyintable ${UNIHAN_READINGS} ${RIME_PINYIN_DICT} ${PROGRAM_DIR}/models/pinyin-zh.txt
    DEPENDS pinyintable ${UNIHAN_READINGS} ${RIME_PINYIN_DICT}
    COMMENT "Making the pinyin table from Unihan and rime data"
    VERBATIM)
  list(APPEND SPEECH_RUNTIME_FILES ${PROGRAM_DIR}/models/pinyin-zh.txt)
else()
  message(WARNING "Unihan or rime pinyin data missing (unicode-data, rime-data-pinyin-simp): "
                  "only words with a written pronunciation can be recognised")
endif()

add_custom_target(speech_runtime ALL DEPENDS ${SPEECH_RUNTIME_FILES})
# Everything that links the speech library (the game, the tools, the tests) finds the
# runtime in the program folder.
add_dependencies(miraduoka_speech speech_runtime)
