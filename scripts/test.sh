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
echo "== native tests"
ctest --preset linux -j "$jobs" || status=1

echo "== windows tests under Wine"
bash scripts/wine_prefix.sh "$WINEPREFIX" >/dev/null
with_display ctest --preset windows -j 4 || status=1
wineserver -k 2>/dev/null || true

if [ -x scripts/fuzz.sh ]; then
  echo "== fuzzing the container reader"
  bash scripts/fuzz.sh "${WAYLEDGER_FUZZ_SECONDS:-60}" || status=1
fi

exit $status
