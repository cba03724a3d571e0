#!/usr/bin/env bash
# Builds what is missing and starts Wayledger under Wine. With a display it runs until you
# close it from its tray menu; without one it runs inside a private Xvfb server, takes a
# screenshot once the window is painted, and then ends the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh >/dev/null
source scripts/wine_env.sh
export WINEPREFIX="${WAYLEDGER_PREFIX:-$WAYLEDGER_ROOT/build/run-prefix}"

cmake --preset windows >/dev/null
cmake --build --preset windows --target Wayledger >/dev/null
prefix_ready "$WINEPREFIX"

documents=$(prefix_documents "$WINEPREFIX")
shot="$WAYLEDGER_ROOT/build/screenshots/wayledger-run.png"
mkdir -p "$(dirname "$shot")" "$documents"

run_and_capture() {
  wine build/windows/Wayledger.exe &
  local program=$!
  if ! wait_for_window Wayledger 30 >/dev/null; then
    echo "Wayledger did not open its window" >&2
    kill "$program" 2>/dev/null || true
    return 1
  fi
  sleep 1  # let the first paint finish before the picture is taken
  import -window root "$shot"
  echo "Screenshot: $shot"
  echo "Wayledger saves GPX files in: $documents"
  if [ "${WAYLEDGER_HEADLESS:-0}" = 1 ]; then
    wineserver -k 2>/dev/null || true
  else
    echo "Wayledger is running; close it from its notification-area icon (Exit)."
    wait "$program" || true
  fi
}
if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  run_and_capture
else
  echo "No display: running Wayledger inside Xvfb."
  WAYLEDGER_HEADLESS=1
  on_own_display run_and_capture
fi
