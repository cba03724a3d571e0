#!/usr/bin/env bash
# Builds the fuzzers with clang (libFuzzer, ASan, UBSan), seeds them with writer-made inputs and
# runs each for a bounded time: the container reader, the outline reader (with what the map
# builds from the outlines), the saved-sheet reader, the state-line reader (with a drive split
# over what it read), then the recording reader (with the cleaning of what it read). Any
# finding fails the run.
#
#   bash scripts/fuzz.sh           # one minute each, as scripts/test.sh runs it
#   bash scripts/fuzz.sh 1800      # a longer campaign: about 10 million inputs (~5,600/s)
#   bash scripts/fuzz.sh 1800 state_lines_reader   # one fuzzer alone
#
# Each fuzzer's corpus in build/fuzz/<name>/corpus is kept between runs, so every run, short or
# long, starts from what the earlier ones found; delete the folder to start again from the seeds
# alone. Each run is one process (one core); findings are written to build/fuzz/<name>/findings.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
only="${2:-}"
out=build/fuzz
mkdir -p "$out"
# The text catalogue, the catalog, the sheet, the GPX files, the map's drawing core, the
# recorded drives and the POSIX platform layer, from the build's own source lists, and the
# library that platform layer links.
lists="WAYLEDGER_TEXT_SOURCES;WAYLEDGER_CATALOG_SOURCES;WAYLEDGER_SHEET_SOURCES"
lists+=";WAYLEDGER_GPX_SOURCES;WAYLEDGER_PAINT_SOURCES;WAYLEDGER_DRIVE_SOURCES"
lists+=";WAYLEDGER_POSIX_SOURCES"
mapfile -t core < <(cmake -DSOURCE_LISTS="$lists" \
  -P cmake/print_sources.cmake)
[ "${#core[@]}" -gt 0 ] || { echo "fuzzing: no sources from cmake/sources.cmake" >&2; exit 1; }
read -ra platform_libs <<<"$(pkg-config --libs libutf8proc)"
core+=("${platform_libs[@]}")
flags=(-std=c++20 -O1 -g -I. -Wall -Wextra)

passed=0
# fuzz <name> <fuzzer source> <seed maker source>
fuzz() {
  local name=$1 dir="$out/$1"
  [ -z "$only" ] || [ "$only" = "$name" ] || return 0
  mkdir -p "$dir/seeds" "$dir/corpus" "$dir/findings"
  clang++ "${flags[@]}" -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
    "$2" "${core[@]}" -o "$dir/fuzzer"
  clang++ "${flags[@]}" "$3" "${core[@]}" -o "$dir/make_seeds"
  "$dir/make_seeds" "$dir/seeds"
  "$dir/fuzzer" "$dir/corpus" "$dir/seeds" \
    -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$dir/findings/" 2>"$dir/fuzz.log" || {
      tail -n 40 "$dir/fuzz.log"
      echo "fuzzing: $name FAILED (finding in $dir/findings)"
      exit 1
    }
  echo "$name:"
  grep -E '^stat::number_of_executed_units|^stat::peak_rss_mb' "$dir/fuzz.log" || true
  echo "corpus: $(find "$dir/corpus" -type f | wc -l) inputs, $(du -sk "$dir/corpus" | cut -f1) KiB"
  passed=$((passed + 1))
}

fuzz container_reader fuzz/container_reader_fuzz.cpp fuzz/make_seeds.cpp
fuzz outline_reader fuzz/outline_reader_fuzz.cpp fuzz/make_outline_seeds.cpp
fuzz saved_sheet_reader fuzz/saved_sheet_reader_fuzz.cpp fuzz/make_saved_sheet_seeds.cpp
fuzz state_lines_reader fuzz/state_lines_reader_fuzz.cpp fuzz/make_state_lines_seeds.cpp
fuzz recording_reader fuzz/recording_reader_fuzz.cpp fuzz/make_recording_seeds.cpp
echo "fuzzing: $passed passed"
