# SPDX-FileCopyrightText: 2026 The Miraduoka developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Copies a model folder into the program folder. Run at build time with
#   cmake -DMODEL_DIR=<folder> -DDESTINATION=<program folder>/models/kws-zh
#         [-DCHECKSUMS=<file listing "sha256  name" lines>] [-DWHAT=<what the model is>]
#         -P VerifyModel.cmake
# With CHECKSUMS every file it lists must be present and unchanged, or the build stops here
# rather than giving the child a game that cannot hear; the model's LICENSE and SOURCE.md go
# along. Without it (a model of the user's choice) the model files are copied as found.
# Files left in DESTINATION from another model are removed: the spotter picks its files by
# name pattern and must not meet two encoders.

cmake_minimum_required(VERSION 3.22)
if(NOT WHAT)
  set(WHAT "keyword-spotting model")
endif()

set(files)
if(CHECKSUMS)
  file(STRINGS ${CHECKSUMS} sum_lines REGEX "^[0-9a-f]+  [^ ]+$")
  if(NOT sum_lines)
    message(FATAL_ERROR "${CHECKSUMS} lists no sha256 sums of the model files")
  endif()
  set(problems)
  foreach(line ${sum_lines})
    string(REGEX MATCH "^([0-9a-f]+)  (.+)$" _ "${line}")
    set(expected ${CMAKE_MATCH_1})
    set(name ${CMAKE_MATCH_2})
    list(APPEND files ${name})
    if(NOT EXISTS ${MODEL_DIR}/${name})
      list(APPEND problems "  ${name}: missing")
      continue()
    endif()
    file(SHA256 ${MODEL_DIR}/${name} actual)
    if(NOT actual STREQUAL expected)
      list(APPEND problems "  ${name}: damaged (sha256 ${actual}, expected ${expected})")
    endif()
  endforeach()
  foreach(name LICENSE SOURCE.md)
    list(APPEND files ${name})
    if(NOT EXISTS ${MODEL_DIR}/${name})
      list(APPEND problems "  ${name}: missing")
    endif()
  endforeach()
  if(problems)
    list(JOIN problems "\n" problems)
    message(FATAL_ERROR "The ${WHAT} in ${MODEL_DIR} is not as published:\n"
      "${problems}\n"
      "Restore the folder from the repository (git checkout -- <folder>); its sums are in ${CHECKSUMS}.")
  endif()
else()
  file(GLOB found RELATIVE ${MODEL_DIR}
    ${MODEL_DIR}/*.onnx ${MODEL_DIR}/tokens.txt ${MODEL_DIR}/*.md ${MODEL_DIR}/LICENSE*)
  if(NOT "tokens.txt" IN_LIST found)
    message(FATAL_ERROR "${MODEL_DIR} is no keyword-spotting model: it has no tokens.txt")
  endif()
  set(files ${found})
endif()

file(MAKE_DIRECTORY ${DESTINATION})
foreach(name ${files})
  file(COPY_FILE ${MODEL_DIR}/${name} ${DESTINATION}/${name} ONLY_IF_DIFFERENT)
endforeach()

file(GLOB present RELATIVE ${DESTINATION} ${DESTINATION}/*)
foreach(name ${present})
  if(NOT name IN_LIST files)
    file(REMOVE_RECURSE ${DESTINATION}/${name})
  endif()
endforeach()
