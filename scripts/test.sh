#!/usr/bin/env bash
# Builds both builds and runs every test: the native core tests (with sanitizers), the
# Windows tests under Wine (each in a private prefix on a display of its own, side by side)
# and a bounded fuzzing run beside them. The results are read from CTest's JUnit files and
# the fuzzer's exit status; the last line counts them all, and the checks that were skipped.
set -uo pipefail
cd "$(dirname "$0")/.."
started=$(date +%s)
bash scripts/setup.sh || exit 1
source scripts/wine_env.sh
jobs=$(nproc)
# Wine tests mostly wait on the program they drive, so more run at once than there are
# processors.
wine_jobs=${WAYLEDGER_WINE_JOBS:-$((jobs < 4 ? 4 : jobs))}

log="$PWD/build/test-logs"
mkdir -p "$log"
rm -f "$log"/*.xml "$log"/*.txt
# Each Windows test program writes its GoogleTest results here (scripts/wine_test.sh), so that
# a case it skipped is counted as skipped: CTest sees one program, and a program that skips a
# case still passes.
export WAYLEDGER_GTEST_RESULTS="$log/gtest"
rm -rf "$WAYLEDGER_GTEST_RESULTS"
mkdir -p "$WAYLEDGER_GTEST_RESULTS"

# The native tests run while the Windows build is made: a Windows test compares with a table
# they write. The fuzzer runs beside all the rest.
echo "== native build (build/linux)"
cmake --preset linux >/dev/null && cmake --build --preset linux -j "$jobs" || exit 1
echo "== native tests and fuzzing, beside the windows build"
bash scripts/fuzz.sh "${WAYLEDGER_FUZZ_SECONDS:-60}" >"$log/fuzz.txt" 2>&1 &
fuzz=$!
ctest --preset linux -j "$jobs" --output-junit "$log/native.xml" >"$log/native.txt" 2>&1 &
native=$!
echo "== windows build (build/windows)"
cmake --preset windows >/dev/null && cmake --build --preset windows -j "$jobs" || exit 1
wait "$native"
echo "== windows tests under Wine, $wine_jobs at a time"
ctest --preset windows -j "$wine_jobs" --output-junit "$log/windows.xml" 2>&1 | tee "$log/windows.txt"
wait "$fuzz"
fuzz_status=$?
echo "== native tests"
tail -n 3 "$log/native.txt"
echo "== fuzzing"
tail -n 4 "$log/fuzz.txt"

# The Windows tests one a line, with their time; then every failure of both builds.
xmllint --xpath '//testcase' "$log/windows.xml" 2>/dev/null |
  sed -nE 's/.*<testcase name="([^"]*)".* time="([^"]*)".* status="([^"]*)".*/\3\t\2 s\t\1/p' |
  sort -k3 | column -t -s $'\t'

passed=0
failed=0
skipped=0
for results in "$log/native.xml" "$log/windows.xml"; do
  if ! total=$(xmllint --xpath 'count(//testcase)' "$results" 2>/dev/null) || [ "$total" = 0 ]; then
    echo "no results in $results"
    failed=$((failed + 1))
    continue
  fi
  ran=$(xmllint --xpath 'count(//testcase[@status="run"])' "$results")
  # A native case that GoogleTest skipped is one CTest test that CTest marks skipped.
  skips=$(xmllint --xpath 'count(//testcase[@status!="run"][skipped])' "$results")
  passed=$((passed + ran))
  skipped=$((skipped + skips))
  failed=$((failed + total - ran - skips))
  xmllint --xpath '//testcase[@status!="run"][not(skipped)]/@name' "$results" 2>/dev/null |
    sed -E 's/ name="([^"]*)"/FAILED: \1\n/g' | sed '/^$/d'
  xmllint --xpath '//testcase[@status!="run"][skipped]/@name' "$results" 2>/dev/null |
    sed -E 's/ name="([^"]*)"/skipped: \1\n/g' | sed '/^$/d'
done
# The cases the Windows test programs skipped inside a run that CTest counts as passed.
for results in "$WAYLEDGER_GTEST_RESULTS"/*.xml; do
  [ -e "$results" ] || continue
  program=$(basename "$results" .xml)
  skips=$(xmllint --xpath 'count(//testcase[@result="skipped"])' "$results" 2>/dev/null || echo 0)
  skipped=$((skipped + skips))
  xmllint --xpath '//testcase[@result="skipped"]/@name' "$results" 2>/dev/null |
    sed -E "s/ name=\"([^\"]*)\"/skipped: $program \\1\\n/g" | sed '/^$/d'
done
# One count per fuzzer that ran its time without a finding (the script's last line says how
# many).
fuzzed=$(sed -nE 's/^fuzzing: ([0-9]+) passed$/\1/p' "$log/fuzz.txt" | tail -n 1)
if [ "$fuzz_status" -eq 0 ] && [ -n "$fuzzed" ]; then
  passed=$((passed + fuzzed))
else
  failed=$((failed + 1))
  echo "FAILED: fuzzing"
fi
echo "test run: $(($(date +%s) - started)) s"
echo "all: $passed passed, $failed failed, $skipped skipped"
[ "$failed" -eq 0 ]
