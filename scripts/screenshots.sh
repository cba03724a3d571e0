#!/usr/bin/env bash
# Screenshots of the running Wayledger.exe in each "shot" row of scripts/variants.txt (a DPI
# and a locale), with two sections added to the sheet, into build/screenshots/. Needs the
# Windows build. Each row runs in a private clone of the tests' prefix at its DPI. With --docs
# the English one at 96 dpi also becomes the README's picture, docs/wayledger.png.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/scripts/wine_env.sh"
exe="$root/build/windows/Wayledger.exe"
out="$root/build/screenshots"
test -f "$exe" || { echo "no $exe: build the windows preset first" >&2; exit 1; }
mkdir -p "$out"
base="$WINEPREFIX"
prefix_ready "$base"

shoot() {  # row
  local settings dpi locale prefix scale shot pid id bx by
  mapfile -t settings < <(variant_settings shot "$1")
  dpi=$(setting dpi "${settings[@]}")
  locale=$(setting LC_ALL $(variant_settings locale "$(setting locale "${settings[@]}")"))
  prefix="$root/build/screenshots/prefix-$1"
  prefix_clone "$base" "$prefix" "$dpi"
  scale=$(awk "BEGIN { print $dpi / 96 }")
  shot="$out/wayledger-$dpi-dpi-${locale%%.*}.png"
  LC_ALL="$locale" WINEPREFIX="$prefix" wine "$exe" &
  pid=$!
  if ! id=$(wait_for_window Wayledger 30); then
    echo "no window for $1" >&2
    prefix_end "$prefix"
    return 1
  fi
  # Add the first result twice: press "Add section" in the middle of the button.
  bx=$(awk "BEGIN { printf \"%d\", (558 + 97) * $scale }")
  by=$(awk "BEGIN { printf \"%d\", (248 + 16) * $scale }")
  sleep 1
  xdotool mousemove --window "$id" "$bx" "$by" click 1 sleep 0.3 click 1 sleep 0.3
  xdotool mousemove 5 5
  sleep 1
  import -window "$id" "$shot"
  echo "$shot ($(identify -format '%wx%h' "$shot"))"
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  prefix_end "$prefix"
  rm -rf "$prefix"
}

shoot_all() {
  local row
  for row in $(variant_names shot); do shoot "$row" || return 1; done
}
on_own_display shoot_all

if [ "${1:-}" = --docs ]; then
  mkdir -p "$root/docs"
  cp "$out/wayledger-96-dpi-en_US.png" "$root/docs/wayledger.png"
  echo "$root/docs/wayledger.png"
fi
