#!/usr/bin/env bash
# Runs one Windows test program as one CTest test: in a private clone of the tests' prefix
# ($WINEPREFIX, at the DPI of the settings), on a private display, with the environment of
# the settings (a row of scripts/variants.txt, or none). Its own prefix and display let it run
# beside the others: Wine keeps the user locale in the prefix's registry, and the clipboard
# and the tray belong to the prefix's desktop.
# usage: wine_test.sh NAME [settings...] -- program [arguments...]
set -uo pipefail
source "$(dirname "$0")/wine_env.sh"
name="$1"
shift
settings=()
while [ $# -gt 0 ] && [ "$1" != -- ]; do
  settings+=("$1")
  shift
done
shift
clone="$(dirname "$WINEPREFIX")/prefixes/$name"
dpi=$(setting dpi "${settings[@]}")
mapfile -t environment < <(variant_environment "${settings[@]}") || exit 1
for variable in ${WAYLEDGER_WINE_PATHS:-}; do
  [[ ${!variable:-} == /* ]] && export "$variable=$(winpath "${!variable}")"
done
for index in "${!environment[@]}"; do
  pair=${environment[$index]}
  [[ " ${WAYLEDGER_WINE_PATHS:-} " == *" ${pair%%=*} "* ]] && environment[$index]="${pair%%=*}=$(winpath "${pair#*=}")"
done
# A GoogleTest program's results, case by case, when the test run asks for them: a case it
# skips is then seen as skipped, not as passed with the program.
if [ -n "${WAYLEDGER_GTEST_RESULTS:-}" ]; then
  environment+=("GTEST_OUTPUT=xml:$(winpath "$WAYLEDGER_GTEST_RESULTS/$name.xml")")
fi
prefix_clone "$WINEPREFIX" "$clone" "${dpi:-96}" || { echo "$name: no private prefix" >&2; exit 1; }
# No window manager here: one moves the focus a moment after a window is hidden or destroyed,
# and the in-process window tests, which hide, destroy and make windows in quick turns, would
# race with it (the tray menu opened after a hide, the focus set after a new window).
if display_start bare; then
  env WINEPREFIX="$clone" "${environment[@]}" wine "$@"
  status=$?
  display_stop
else
  status=1
fi
prefix_end "$clone"
rm -rf "$clone"
exit $status
