#!/usr/bin/env bash
# Builds both builds and runs every test: the native core tests (with sanitizers), the
# Windows tests under Wine in a private prefix, and a bounded fuzzing run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
source scripts/wine_env.sh
jobs=$(nproc)

echo "== native build (build/linux)"
cmake --preset linux >/dev/null
cmake --build --preset linux -j "$jobs"
echo "== windows build (build/windows)"
cmake --preset windows >/dev/null
cmake --build --preset windows -j "$jobs"

status=0
log=build/test-logs
mkdir -p "$log"

echo "== fuzzing the container and outline readers"
bash scripts/fuzz.sh "${WAYLEDGER_FUZZ_SECONDS:-60}" | tee "$log/fuzz.txt" || status=1

echo "== native tests"
ctest --preset linux -j "$jobs" | tee "$log/native.txt" || status=1

echo "== windows tests under Wine"
bash scripts/wine_prefix.sh "$WINEPREFIX" >/dev/null
with_display ctest --preset windows -j 4 | tee "$log/windows.txt" || status=1
wineserver -k 2>/dev/null || true
# Each Windows test program is one CTest test: show how many cases each ran under Wine.
grep -h -E '^([0-9]+/[0-9]+ Test: |\[==========\] [0-9]+ tests? from .* ran|\[  PASSED  \]|\[  FAILED  \] [0-9]+ test|acceptance: )' \
  build/windows/Testing/Temporary/LastTest.log 2>/dev/null || true

# One closing line over the three runs: CTest tests of both builds and the fuzzing run.
passed=0
failed=0
for f in "$log/native.txt" "$log/windows.txt"; do
  line=$(grep -E 'tests passed, [0-9]+ tests? failed out of [0-9]+' "$f" | tail -n 1 || true)
  if [ -z "$line" ]; then failed=$((failed + 1)); status=1; continue; fi
  total=$(sed -E 's/.*out of ([0-9]+).*/\1/' <<<"$line")
  bad=$(sed -E 's/.*passed, ([0-9]+) tests? failed.*/\1/' <<<"$line")
  passed=$((passed + total - bad))
  failed=$((failed + bad))
done
fuzzed=$(sed -nE 's/^fuzzing: ([0-9]+) passed$/\1/p' "$log/fuzz.txt" | tail -n 1)
if [ -n "$fuzzed" ]; then passed=$((passed + fuzzed)); else failed=$((failed + 1)); fi
echo "all: $passed passed, $failed failed"
exit $status
