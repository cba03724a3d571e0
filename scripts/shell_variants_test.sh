#!/usr/bin/env bash
# Runs the window tests again for what one run in the main prefix cannot cover: other system
# DPIs (each in a private prefix, since Wine reads LogPixels when the prefix's server starts),
# Spanish and French interfaces, and time zones whose offsets are not whole hours. Each
# variant prefix sits beside the main one ($WINEPREFIX) and is made once.
# Usage: shell_variants_test.sh WIN32_TESTS_EXE
set -uo pipefail
# Some of these tests use the clipboard, which Wine shares with every program on the same X
# display; the other Windows tests run beside this script, so it takes a display of its own.
if [ -z "${WAYLEDGER_VARIANTS_DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1920x1200x24 -nolisten tcp" \
    env WAYLEDGER_VARIANTS_DISPLAY=1 bash "$0" "$@"
fi
tests="$1"
root="$(cd "$(dirname "$0")/.." && pwd)"
base="${WINEPREFIX:?the main prefix}"
export WINEDEBUG=-all
status=0

prefix_ready() {  # prefix [dpi]
  bash "$root/scripts/wine_prefix.sh" "$1" >/dev/null || return 1
  if [ -n "${2:-}" ]; then
    WINEPREFIX="$1" wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD \
      /d "$2" /f >/dev/null 2>&1 || return 1
    WINEPREFIX="$1" wineserver -w
  fi
}

run() {  # what prefix filter [VAR=value...]
  local what="$1" prefix="$2" filter="$3"
  shift 3
  echo "== $what"
  if ! env WINEPREFIX="$prefix" "$@" wine "$tests" --gtest_filter="$filter" --gtest_brief=1; then
    echo "FAILED: $what"
    status=1
  fi
  WINEPREFIX="$prefix" wineserver -w
}

window_tests='MainWindowLayout.*:WindowPainting.*:RunningProgram.Opens*:MapWindow.FirstPlace*:MapWindow.Click*:MapWindow.Keys*:MapWindow.Drag*'
for dpi in 120 144 192; do
  prefix="$base-dpi$dpi"
  if ! prefix_ready "$prefix" "$dpi"; then
    echo "FAILED: prefix at $dpi dpi"
    status=1
    continue
  fi
  run "$dpi dpi" "$prefix" "$window_tests" WAYLEDGER_EXPECT_DPI="$dpi" LC_ALL=en_US.UTF-8
done

prefix="$base-variants"
if prefix_ready "$prefix" 96; then
  language_tests='MainWindowLayout.Texts*:MainWindowLayout.Client*:EditMenu.RightClick*:TrayIcon.MenuOffers*:SheetReport.*:SheetOpen.*:MapWindow.Texts*:MapWindow.StatusStrip*:MapWindow.PreviewPanel*'
  run "Spanish interface" "$prefix" "$language_tests" LC_ALL=es_ES.UTF-8 WAYLEDGER_EXPECT_LANGUAGE=es
  run "French interface" "$prefix" "$language_tests" LC_ALL=fr_FR.UTF-8 WAYLEDGER_EXPECT_LANGUAGE=fr
  run "German locale, English interface" "$prefix" "$language_tests" LC_ALL=de_DE.UTF-8 \
    WAYLEDGER_EXPECT_LANGUAGE=en
  for zone in "Asia/Kolkata +05:30" "Asia/Kathmandu +05:45" "America/St_Johns" "UTC +00:00"; do
    set -- $zone
    if [ $# -eq 1 ]; then
      # Newfoundland's offset depends on the season; the test compares with the zone service.
      run "time zone $1" "$prefix" 'ClockLine.*' TZ="$1" LC_ALL=en_US.UTF-8
    else
      run "time zone $1" "$prefix" 'ClockLine.*' TZ="$1" WAYLEDGER_EXPECT_UTC_OFFSET="$2" \
        LC_ALL=en_US.UTF-8
    fi
  done
else
  echo "FAILED: variants prefix"
  status=1
fi
exit $status
