#!/usr/bin/env bash
# One scenario of the whole workflow of the real Wayledger.exe, end to end under Wine: the
# program starts in a private prefix on a private display, and a driver of ours works its
# window from outside. The scenarios and their settings are the "acceptance" rows of
# scripts/variants.txt; CTest runs each row as a test of its own.
# usage: run_acceptance.sh <build/windows folder> <row>
set -u
build=$(cd "$1" && pwd)
row="$2"
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/scripts/wine_env.sh"
base_prefix="$WINEPREFIX"
exe="$build/Wayledger.exe"
driver="$build/acceptance_driver.exe"
out="$build/acceptance/$row"
prefix="$out/prefix"
documents=$(prefix_documents "$prefix")

mapfile -t settings < <(variant_settings acceptance "$row") || exit 1
scenario=$(setting scenario "${settings[@]}")
scenario=${scenario:-$row}
dpi=$(setting dpi "${settings[@]}")
dpi=${dpi:-96}
mapfile -t environment < <(variant_environment "${settings[@]}") || exit 1
for pair in "${environment[@]}"; do export "${pair?}"; done
# What the driver is told: the interface language of the locale, the scale of the DPI (with a
# full stop whatever the row's locale, which is exported by now), and the row's own options.
driver_options=("lang=$(setting lang $(variant_settings locale "$(setting locale "${settings[@]}")"))"
  "scale=$(LC_ALL=C awk "BEGIN { print $dpi / 96 }")")
for pair in "${settings[@]}"; do
  case "${pair%%=*}" in
    locale | dpi | scenario | tests | alone | [A-Z]*) ;;
    *) driver_options+=("$pair") ;;
  esac
done
export WAYLEDGER_EXE
WAYLEDGER_EXE=$(winpath "$exe")

passed=0
failed=0
check() {  # check <condition-exit-code> <what>
  if [ "$1" -eq 0 ]; then echo "ok - $2"; passed=$((passed + 1)); else echo "not ok - $2"; failed=$((failed + 1)); fi
}

program_pid=""
start_program() {  # [program]; its environment comes from the row
  wine "${1:-$exe}" &
  program_pid=$!
}
run_driver() {  # run_driver <scenario> [key=value ...]
  local shots="$out/shots/$1"
  mkdir -p "$shots"
  (cd "$out" && wine "$driver" "$@" "${driver_options[@]}" "shots=$(winpath "$shots")") |
    sed 's/\r$//' | tee -a "$out/driver.log" |
    while IFS= read -r line; do
      echo "  $line"
    done
  local rc=${PIPESTATUS[0]}
  for bmp in "$shots"/*.bmp; do
    [ -f "$bmp" ] && convert "$bmp" "${bmp%.bmp}.png" && rm -f "$bmp"
  done
  return "$rc"
}
wait_program_exit() {  # wait_program_exit <seconds>; sets program_rc
  local limit=$(($1 * 10))
  for _ in $(seq 1 "$limit"); do
    if ! kill -0 "$program_pid" 2>/dev/null; then break; fi
    sleep 0.1
  done
  if kill -0 "$program_pid" 2>/dev/null; then program_rc=124; kill "$program_pid"; return; fi
  wait "$program_pid"
  program_rc=$?
}
validate_saved() {
  local file
  file=$(unixpath "$prefix" "$(cat "$out/last-saved.txt" 2>/dev/null)")
  xmllint --noout --schema "$WAYLEDGER_GPX_XSD" "$file" >/dev/null 2>&1
  check $? "the saved file $(basename "$file") validates against the GPX 1.1 schema"
  check_no_partial
}
check_no_partial() {
  ls "$documents"/*.partial >/dev/null 2>&1
  check $((! $?)) "no .partial file is left in Documents"
}
# The save in Documents is whole, its closing tag written; sets saved to its path.
check_save_complete() {
  saved=$(ls "$documents"/Wayledger-*.gpx 2>/dev/null | head -n 1)
  test -n "$saved" && tail -c 7 "$saved" | grep -q '</gpx>'
  check $? "the file is complete: $(basename "${saved:-none}")"
}

# ---- The scenarios, by the driver's name for them (a "-" becomes "_")

scenario_workflow() {
  start_program
  run_driver workflow
  check $? "workflow: start, search, add, remove, save, close"
  validate_saved
  kill -0 "$program_pid" 2>/dev/null
  check $? "after Close the process keeps running"
  timeout 60 wine "$exe"
  check $? "a second start exits with 0"
  run_driver restore-and-exit
  check $? "the second start restored the window; Exit chosen from the tray menu"
  wait_program_exit 30
  check "$program_rc" "Exit from the tray menu ends the process with code 0"
}

scenario_language() {
  start_program
  run_driver language
  check $? "the texts, decimal commas in lengths, full stops in the GPX"
  validate_saved
  wait_program_exit 30
  check "$program_rc" "the process ends with 0"
}

scenario_layout() {
  start_program
  run_driver layout
  check $? "$dpi dpi: the layout is scaled"
  wait_program_exit 30
  check "$program_rc" "the process ends with 0"
}

scenario_exit_during_save() {
  start_program
  run_driver exit-during-save
  check $? "exit requested while saving"
  wait_program_exit 120
  check "$program_rc" "the process ends with 0 once the save is done"
  check_save_complete
  test -n "$saved" && xmllint --noout --stream --schema "$WAYLEDGER_GPX_XSD" "$saved" >/dev/null 2>&1
  check $? "the large file validates against the GPX 1.1 schema"
  check_no_partial
}

scenario_sheet_menu() {
  start_program
  run_driver sheet-menu
  check $? "the sheet's menu, a saved sheet chosen in the Open dialog, the report copied"
  wait_program_exit 30
  check "$program_rc" "the process ends with 0"
}

scenario_open_large() {
  start_program
  run_driver open-large
  check $? "the large sheet opens while the window answers, and saves again byte for byte"
  wait_program_exit 60
  check "$program_rc" "the process ends with 0"
}

scenario_recorded_drive() {
  start_program
  run_driver recorded-drive
  check $? "a recording across a state line, its rows, status and report, saved and reopened"
  wait_program_exit 30
  check "$program_rc" "the process ends with 0"
  saved=$(ls "$documents"/Wayledger-*.gpx 2>/dev/null | head -n 1)
  test -n "$saved" && xmllint --noout --schema "$WAYLEDGER_GPX_XSD" "$saved" >/dev/null 2>&1
  check $? "the saved sheet with recorded rows is valid GPX 1.1"
}

scenario_matched_drive() {
  start_program
  run_driver matched-drive
  check $? "a recording on I-25 over the Wyoming line: stretch rows, status, lit on the map"
  wait_program_exit 30
  check "$program_rc" "the process ends with 0"
}

scenario_exit_during_save_then_second_start() {
  start_program
  run_driver exit-during-save-then-second-start
  check $? "the window came back: the save ends, the program keeps running with the new row"
  wait_program_exit 60
  check "$program_rc" "Exit afterwards ends the process with 0"
  check_save_complete
  check_no_partial
}

# A damaged catalog: a byte flipped in Alaska's longest section, Texas's block broken.
scenario_damaged_catalog() {
  local damaged="$out/Wayledger-damaged-catalog.exe"
  run_driver damage-catalog out="$(winpath "$damaged")"
  check $? "a copy of Wayledger.exe carries the damaged catalog"
  start_program "$damaged"
  run_driver damaged-catalog
  check $? "the damaged section is refused, the broken state fails alone"
  wait_program_exit 30
  check "$program_rc" "the damaged copy ends with 0"
}

# A Documents folder the program may not write to.
scenario_readonly_documents() {
  chattr +i "$documents"
  start_program
  run_driver readonly-documents
  check $? "the failure text, Save enabled again"
  wait_program_exit 30
  chattr -i "$documents"
  test -z "$(ls -A "$documents")"
  check $? "no file was written"
}

# A Documents folder on a full disk: a small filesystem of its own over it, filled before the
# save starts (mounting needs root, as the test machine's runs have).
scenario_full_documents() {
  if ! mount -t tmpfs -o size=64k wayledger-full "$documents"; then
    check 1 "a 64 KB filesystem is mounted on Documents"
    return
  fi
  check 0 "a 64 KB filesystem is mounted on Documents"
  dd if=/dev/zero of="$documents/filler" bs=4k 2>/dev/null
  df --output=avail -B1 "$documents" | tail -1 | grep -qx ' *0'
  check $? "it is full"
  start_program
  run_driver full-documents
  check $? "the failure text names the full disk, Save enabled again"
  wait_program_exit 30
  test "$(ls -A "$documents")" = filler
  check $? "no file was left but the filler"
  umount "$documents"
}

scenario_map() {
  start_program
  run_driver map
  check $? "$dpi dpi: the map opens from the preview, follows the state, closes with Esc"
  wait_program_exit 30
  check "$program_rc" "the process ends with 0"
}

# A part of Dalton Hwy chosen on the map, saved, opened again, reported; the saved file is
# kept beside the screenshots and read back by GDAL.
scenario_map_stretch() {
  start_program
  run_driver map-stretch
  check $? "$dpi dpi: a part chosen by clicks and ], added, saved, opened again, reported"
  validate_saved
  local file
  file=$(unixpath "$prefix" "$(cat "$out/last-saved.txt" 2>/dev/null)")
  cp "$file" "$out/stretch-sheet.gpx" 2>/dev/null
  bash "$root/tests/acceptance/stretch_read_back.sh" "$out/stretch-sheet.gpx" "$out/stretch-expected.txt"
  check $? "GDAL reads the part's point count and first and last points back"
  wait_program_exit 30
  check "$program_rc" "the process ends with 0"
}

# ---- One row

run_scenario="scenario_${scenario//-/_}"
if ! declare -F "$run_scenario" >/dev/null; then
  echo "not ok - $row: no scenario $scenario"
  exit 1
fi
rm -rf "$out"
mkdir -p "$out"
echo "# $row: $scenario at $dpi dpi, ${environment[*]}"
if prefix_clone "$base_prefix" "$prefix" "$dpi" && display_start; then
  export WINEPREFIX="$prefix"
  "$run_scenario"
  prefix_end "$prefix"
  display_stop
else
  check 1 "a private prefix and display"
fi
# Only the screenshots and the driver's log are kept; the prefix and the saves go.
rm -rf "$prefix" "$out"/*.exe
echo "screenshots: $out/shots"
echo "$row: $passed passed, $failed failed"
[ "$failed" -eq 0 ] && [ "$passed" -gt 0 ]
