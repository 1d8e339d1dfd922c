# SPDX-FileCopyrightText: 2026 The Miraduoka developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Checked builds, each in a build folder of its own:
#   MIRADUOKA_SANITIZE=ON  everything (libraries, tools, generators, tests) under AddressSanitizer
#                          and UndefinedBehaviorSanitizer; the tests get the runtime options below.
#   MIRADUOKA_FUZZ=ON      the libFuzzer programs of tests/fuzz as well (with MIRADUOKA_SANITIZE).
# Both need clang: GCC 12's UBSan miscompiles calls through member-function-pointer tables.
#   CC=clang CXX=clang++ cmake -S . -B build-asan -DMIRADUOKA_SANITIZE=ON -DMIRADUOKA_FUZZ=ON

option(MIRADUOKA_SANITIZE "Build everything with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(MIRADUOKA_FUZZ "Build the libFuzzer programs under tests/fuzz" OFF)

if((MIRADUOKA_SANITIZE OR MIRADUOKA_FUZZ) AND NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "MIRADUOKA_SANITIZE and MIRADUOKA_FUZZ need clang "
                      "(configure a fresh build folder with CC=clang CXX=clang++)")
endif()
if(MIRADUOKA_FUZZ AND NOT MIRADUOKA_SANITIZE)
  message(FATAL_ERROR "MIRADUOKA_FUZZ needs MIRADUOKA_SANITIZE: a fuzzer without the sanitizers misses most faults")
endif()

# Given to every test of a checked build. onnxruntime keeps one-time caches for the life of the
# process, so the leak suppressions name the two prebuilt speech libraries and nothing else.
set(MIRADUOKA_TEST_ENVIRONMENT)

if(MIRADUOKA_SANITIZE)
  set(_sanitize -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_compile_options(${_sanitize})
  add_link_options(${_sanitize})
  set(MIRADUOKA_TEST_ENVIRONMENT
    "ASAN_OPTIONS=detect_stack_use_after_return=1:strict_init_order=1:check_initialization_order=1"
    "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
    "LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_LIST_DIR}/lsan.supp:print_suppressions=0")
  # The leak checker cannot stop a process that opened librsvg (Rust, with thread-local
  # storage) after it started, as the game does for its largest screens: the tests of the
  # checked build have it loaded from the start.
  find_package(PkgConfig REQUIRED)
  pkg_get_variable(_rsvg_libdir librsvg-2.0 libdir)
  if(EXISTS ${_rsvg_libdir}/librsvg-2.so.2)
    list(APPEND MIRADUOKA_TEST_ENVIRONMENT "LD_PRELOAD=${_rsvg_libdir}/librsvg-2.so.2")
  endif()
endif()
