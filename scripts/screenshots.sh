#!/usr/bin/env bash
# Screenshots of the running Wayledger.exe at 96 and 144 dpi in English, Spanish and French,
# with two sections added to the sheet, into build/screenshots/. Needs the Windows build.
# Each DPI uses its own Wine prefix beside the tests' one (made on first use). With --docs the
# English one at 96 dpi also becomes the README's picture, docs/wayledger.png.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/scripts/wine_env.sh"
if [ -z "${WAYLEDGER_SCREENSHOT_DISPLAY:-}" ]; then
  export WAYLEDGER_SCREENSHOT_DISPLAY=1
  exec xvfb-run -a -s "-screen 0 1920x1200x24 -nolisten tcp" bash "$0" "$@"
fi
exe="$root/build/windows/Wayledger.exe"
out="$root/build/screenshots"
test -f "$exe" || { echo "no $exe: build the windows preset first" >&2; exit 1; }
mkdir -p "$out"
base="$WINEPREFIX"

prefix_for() {  # dpi
  local prefix="$base-dpi$1"
  [ "$1" = 96 ] && prefix="$base-variants"
  bash "$root/scripts/wine_prefix.sh" "$prefix" >/dev/null
  WINEPREFIX="$prefix" wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD \
    /d "$1" /f >/dev/null 2>&1
  WINEPREFIX="$prefix" wineserver -w
  echo "$prefix"
}

window_id() {  # waits up to 30 s for the shown main window
  for _ in $(seq 300); do
    local id
    id=$(xdotool search --onlyvisible --name '^Wayledger$' 2>/dev/null | head -1 || true)
    if [ -n "$id" ]; then echo "$id"; return 0; fi
    sleep 0.1
  done
  return 1
}

for dpi in 96 144; do
  prefix=$(prefix_for "$dpi")
  scale=$(awk "BEGIN { print $dpi / 96 }")
  for lang in en_US es_ES fr_FR; do
    shot="$out/wayledger-$dpi-dpi-$lang.png"
    LC_ALL="$lang.UTF-8" WINEPREFIX="$prefix" wine "$exe" &
    pid=$!
    if ! id=$(window_id); then
      echo "no window for $lang at $dpi dpi" >&2
      kill "$pid" 2>/dev/null || true
      WINEPREFIX="$prefix" wineserver -k || true
      exit 1
    fi
    # Add the first result twice: press "Add section" in the middle of the button.
    bx=$(awk "BEGIN { printf \"%d\", (558 + 97) * $scale }")
    by=$(awk "BEGIN { printf \"%d\", (248 + 16) * $scale }")
    sleep 1
    xdotool mousemove --window "$id" "$bx" "$by" click 1 sleep 0.3 click 1 sleep 0.3
    xdotool mousemove 5 5
    sleep 1
    eval "$(xdotool getwindowgeometry --shell "$id")"
    import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$shot"
    echo "$shot (${WIDTH}x${HEIGHT})"
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    WINEPREFIX="$prefix" wineserver -k || true
    WINEPREFIX="$prefix" wineserver -w || true
  done
done

if [ "${1:-}" = --docs ]; then
  mkdir -p "$root/docs"
  cp "$out/wayledger-96-dpi-en_US.png" "$root/docs/wayledger.png"
  echo "$root/docs/wayledger.png"
fi
