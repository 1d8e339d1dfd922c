#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Miraduoka developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the libFuzzer programs of a checked build (see cmake/Sanitizers.cmake):
#   scripts/fuzz.sh --runs N    [--build DIR] [target...]   N inputs each, the same every time
#                                                             (fixed seed), the inputs of past faults
#                                                             (tests/fuzz/crashes) among the seeds;
#                                                             stops at the first finding
#   scripts/fuzz.sh --minutes M [--build DIR] [target...]   M minutes each, going on past findings,
#                                                             growing a corpus kept in DIR/fuzz/corpus
# Targets: commandset pictureindex wav pinyin picture tokens (all by default); DIR is build-asan
# by default.
# Findings (crash-*, timeout-*, oom-*) land in DIR/fuzz/findings/<target>/, the output in
# DIR/fuzz/logs/<target>.log. Prints one line per target (runs, findings, peak memory) and exits
# non-zero when any target found something.
set -euo pipefail
cd "$(dirname "$0")/.."

runs="" minutes="" build=build-asan targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs="$2"; shift 2 ;;
    --minutes) minutes="$2"; shift 2 ;;
    --build) build="$2"; shift 2 ;;
    -*) echo "unknown option $1" >&2; exit 2 ;;
    *) targets+=("$1"); shift ;;
  esac
done
if [ -z "$runs" ] && [ -z "$minutes" ]; then
  echo "usage: $0 --runs N | --minutes M [--build DIR] [target...]" >&2
  exit 2
fi
[ ${#targets[@]} -gt 0 ] || targets=(commandset pictureindex wav pinyin picture tokens)

fuzz="$build/fuzz"
# The targets that read files write each input to a temporary file: keep those in memory.
[ -d /dev/shm ] && [ -w /dev/shm ] && export TMPDIR=/dev/shm
# A hostile input may try to take the machine's memory or time: past these it is a finding.
common=(-rss_limit_mb=2048 -malloc_limit_mb=2048 -timeout=20 -print_final_stats=1)

found=0
for target in "${targets[@]}"; do
  program="$fuzz/fuzz_$target"
  [ -x "$program" ] || { echo "$program is missing: build with -DMIRADUOKA_FUZZ=ON" >&2; exit 2; }
  options=("${common[@]}")
  [ -f "$fuzz/$target.dict" ] && options+=("-dict=$fuzz/$target.dict")
  # Deep nesting in a command set, and a picture's frames, need room to show.
  case "$target" in commandset | picture) options+=(-max_len=65536) ;; esac
  findings="$fuzz/findings/$target"
  log="$fuzz/logs/$target.log"
  mkdir -p "$findings" "$(dirname "$log")"
  rm -f "$findings"/crash-* "$findings"/timeout-* "$findings"/oom-* "$findings"/leak-*
  options+=("-artifact_prefix=$findings/")

  inputs=("$fuzz/seeds/$target")
  if [ -n "$runs" ]; then
    # A fresh corpus each time, so that the run depends on the seeds alone, and the inputs
    # that once brought a fault to light; the time limit only guards CI's budget.
    corpus=$(mktemp -d)
    [ -d "tests/fuzz/crashes/$target" ] && inputs+=("tests/fuzz/crashes/$target")
    options+=(-seed=1 "-runs=$runs" -max_total_time=300 "$corpus")
  else
    corpus="$fuzz/corpus/$target"
    mkdir -p "$corpus"
    options+=(-fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1
              "-max_total_time=$((minutes * 60))" "$corpus")
  fi

  started=$(date +%s)
  status=0
  /usr/bin/time -o "$log.rss" -f %M "$program" "${options[@]}" "${inputs[@]}" >"$log" 2>&1 || status=$?
  seconds=$(( $(date +%s) - started ))
  [ -n "$runs" ] && rm -rf "$corpus"

  # Executions: the final statistics, or in fork mode the last status line (the sum over all jobs).
  executed=$(grep -oE 'stat::number_of_executed_units: [0-9]+' "$log" | grep -oE '[0-9]+$' || true)
  [ -n "$executed" ] || executed=$(grep -oE '^#[0-9]+' "$log" | tail -n1 | tr -d '#' || true)
  count() { find "$findings" -maxdepth 1 -name "$1-*" | wc -l; }
  crashes=$(count crash) timeouts=$(count timeout) ooms=$(count oom) leaks=$(count leak)
  peak_mb=$(( $(tail -n1 "$log.rss" | grep -oE '^[0-9]+$' || echo 0) / 1024 ))
  printf '%-13s %10s runs in %4ss  crashes %s  timeouts %s  ooms %s  leaks %s  peak RSS %s MB\n' \
    "$target" "${executed:-0}" "$seconds" "$crashes" "$timeouts" "$ooms" "$leaks" "$peak_mb"
  if [ "$status" -ne 0 ] || [ $((crashes + timeouts + ooms + leaks)) -gt 0 ]; then
    found=1
    echo "  findings in $findings/, output in $log; what the crashes say:" >&2
    # Each kind once, with how often it came: a crash input run again says what a check said
    # (the line before libFuzzer's report), or a sanitizer's summary.
    for input in $(find "$findings" -maxdepth 1 -name 'crash-*' | head -n 20); do
      "$program" -timeout=60 "$input" 2>&1 \
        | grep -B1 -E 'ERROR: libFuzzer: deadly signal|^SUMMARY: (Address|UndefinedBehavior|Leak)Sanitizer' \
        | grep -vE 'ERROR: libFuzzer|^--$|^$|^ +#[0-9]+ |^NOTE:|Combine libFuzzer' | head -n 1 || true
    done | sed -E 's/0x[0-9a-f]+/0x…/g; s/[0-9]+/N/g' | sort | uniq -c | sort -rn | head -n 8 >&2
  fi
done
exit "$found"
