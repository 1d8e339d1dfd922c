# SPDX-FileCopyrightText: 2026 The Miraduoka developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Fails when a source file includes a header of a folder above its own.
cmake_minimum_required(VERSION 3.22)
#   cmake -DSOURCE_DIR=<src> -P CheckLayers.cmake
set(allowed_core core)
set(allowed_speech core speech)
set(allowed_ui core speech ui)
set(allowed_scenes core speech ui scenes)
set(allowed_help core speech ui help)
set(allowed_app core speech ui scenes help app)

set(violations "")
foreach(folder core speech ui scenes help app)
  file(GLOB_RECURSE files ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
  foreach(file ${files})
    file(STRINGS ${file} includes REGEX "^#include \"[a-z]+/")
    foreach(line ${includes})
      string(REGEX REPLACE "^#include \"([a-z]+)/.*" "\\1" target ${line})
      if(NOT target IN_LIST allowed_${folder})
        file(RELATIVE_PATH where ${SOURCE_DIR} ${file})
        list(APPEND violations "${where}: ${line}")
      endif()
    endforeach()
  endforeach()
endforeach()
if(violations)
  list(JOIN violations "\n  " text)
  message(FATAL_ERROR "A lower layer includes a higher one:\n  ${text}")
endif()
