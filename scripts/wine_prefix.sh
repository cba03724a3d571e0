#!/usr/bin/env bash
# Creates the private Wine prefix of the tests once; later calls only check it.
set -euo pipefail
prefix="$1"
export WINEPREFIX="$prefix" WINEDEBUG=-all
if [ ! -f "$prefix/system.reg" ]; then
  mkdir -p "$prefix"
  wineboot -i >/dev/null 2>&1 || true
  wineserver -w
fi
test -f "$prefix/system.reg"
echo "wine prefix ready: $prefix"
