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
# Wine links the user's Documents to the real home folder; the tests save there, so it must
# be a folder of this prefix, private to the run.
for documents in "$prefix"/drive_c/users/*/Documents; do
  if [ -L "$documents" ]; then
    rm "$documents"
    mkdir "$documents"
  fi
done
echo "wine prefix ready: $prefix"
