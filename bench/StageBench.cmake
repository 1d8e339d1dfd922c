# SPDX-FileCopyrightText: 2026 The Miraduoka developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The start and stage benchmark: not a test (it starts the game ten times). Run it with
#   cmake --build build --target stage_benchmark
add_executable(stagebench ${CMAKE_CURRENT_LIST_DIR}/StageBench.cpp)
target_link_libraries(stagebench PRIVATE miraduoka_ui miraduoka_testkit Qt6::Gui)
target_include_directories(stagebench PRIVATE ${PROJECT_SOURCE_DIR}/tests)
target_compile_definitions(stagebench PRIVATE MIRADUOKA_GAME="$<TARGET_FILE:miraduoka>"
                                              MIRADUOKA_SPEECH_DATA="${PROJECT_SOURCE_DIR}/tests/data/speech")
miraduoka_strict(stagebench)
add_custom_target(stage_benchmark
  COMMAND stagebench
  DEPENDS stagebench miraduoka
  COMMENT "Starting the game ten times, the stage on a table of screens, and the game's memory on three"
  USES_TERMINAL VERBATIM)
