#!/usr/bin/env bash
# Builds the container-reader fuzzer with clang (libFuzzer, ASan, UBSan), seeds it with
# writer-made containers and runs it for a bounded time. Any finding fails the run.
#
#   bash scripts/fuzz.sh           # one minute, as scripts/test.sh runs it
#   bash scripts/fuzz.sh 1800      # a longer campaign: about 10 million inputs (~5,600/s)
#
# The corpus in build/fuzz/corpus is kept between runs, so every run, short or long, starts
# from what the earlier ones found; delete the folder to start again from the seeds alone.
# The run is one process (one core); findings are written to build/fuzz/findings.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
out=build/fuzz
mkdir -p "$out/seeds" "$out/corpus" "$out/findings"
# The catalog and the POSIX platform layer, from the build's own source lists, and the
# library that platform layer links.
mapfile -t core < <(cmake -DSOURCE_LISTS="WAYLEDGER_CATALOG_SOURCES;WAYLEDGER_POSIX_SOURCES" \
  -P cmake/print_sources.cmake)
[ "${#core[@]}" -gt 0 ] || { echo "fuzzing: no sources from cmake/sources.cmake" >&2; exit 1; }
read -ra platform_libs <<<"$(pkg-config --libs libutf8proc)"
core+=("${platform_libs[@]}")
flags=(-std=c++20 -O1 -g -I. -Wall -Wextra)

clang++ "${flags[@]}" -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
  fuzz/container_reader_fuzz.cpp "${core[@]}" -o "$out/container_reader_fuzz"
clang++ "${flags[@]}" fuzz/make_seeds.cpp "${core[@]}" -o "$out/make_seeds"
"$out/make_seeds" "$out/seeds"

"$out/container_reader_fuzz" "$out/corpus" "$out/seeds" \
  -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=2048 -print_final_stats=1 \
  -artifact_prefix="$out/findings/" 2>"$out/fuzz.log" || {
    tail -n 40 "$out/fuzz.log"
    echo "fuzzing: FAILED (finding in $out/findings)"
    exit 1
  }
grep -E '^stat::number_of_executed_units|^stat::peak_rss_mb' "$out/fuzz.log" || true
echo "corpus: $(find "$out/corpus" -type f | wc -l) inputs, $(du -sk "$out/corpus" | cut -f1) KiB"
echo "fuzzing: 1 passed"
