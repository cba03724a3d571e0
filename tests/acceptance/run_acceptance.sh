#!/usr/bin/env bash
# The whole workflow of the real Wayledger.exe, end to end under Wine and Xvfb: each scenario
# starts the program in a fresh private prefix and drives its window from outside.
# usage: run_acceptance.sh <build/windows folder> <output folder>
set -u
build=$(cd "$1" && pwd)
out=$(mkdir -p "$2" && cd "$2" && pwd)
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/scripts/wine_env.sh"
base_prefix="$WINEPREFIX"
exe="$build/Wayledger.exe"
driver="$build/acceptance_driver.exe"
user=$(whoami)
winpath() { local p="${1//\//\\}"; echo "Z:$p"; }
export WAYLEDGER_EXE
WAYLEDGER_EXE=$(winpath "$exe")

passed=0
failed=0
check() {  # check <condition-exit-code> <what>
  if [ "$1" -eq 0 ]; then echo "ok - $2"; passed=$((passed + 1)); else echo "not ok - $2"; failed=$((failed + 1)); fi
}

program_pid=""
prefix=""
documents=""
fresh_prefix() {  # fresh_prefix <name>
  prefix="$out/prefix-$1"
  rm -rf "$prefix"
  cp -a "$base_prefix" "$prefix"
  export WINEPREFIX="$prefix"
  documents="$prefix/drive_c/users/$user/Documents"
  # The base prefix's Documents holds what other tests saved; each scenario starts empty.
  rm -rf "$documents"
  mkdir -p "$documents"
}
start_program() {  # environment for the program comes from the caller
  wine "$exe" &
  program_pid=$!
}
run_driver() {  # run_driver <scenario> [key=value ...]
  local shots="$out/shots/$1${LABEL:+-$LABEL}"
  mkdir -p "$shots"
  (cd "$out" && wine "$driver" "$@" "shots=$(winpath "$shots")") | sed 's/\r$//' | tee -a "$out/driver.log" |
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
saved_unix_path() {
  local windows_path
  windows_path=$(cat "$out/last-saved.txt" 2>/dev/null) || return 1
  windows_path="${windows_path#C:}"
  echo "$prefix/drive_c${windows_path//\\//}"
}
validate_saved() {
  local file
  file=$(saved_unix_path)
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
# Each scenario's prefix is a copy of some 700 MB; only its screenshots are kept.
finish_prefix() {
  wineserver -k 2>/dev/null
  wineserver -w 2>/dev/null
  rm -rf "$prefix"
}

echo "# English at 96 dpi, TZ=Asia/Kolkata"
fresh_prefix en
rm -f "$out/last-saved.txt"
LC_ALL=en_US.UTF-8 TZ=Asia/Kolkata start_program
LC_ALL=en_US.UTF-8 TZ=Asia/Kolkata run_driver workflow utc="UTC+05:30"
check $? "workflow: start, search, add, remove, save, close"
validate_saved
kill -0 "$program_pid" 2>/dev/null
check $? "after Close the process keeps running"
LC_ALL=en_US.UTF-8 timeout 60 wine "$exe"
check $? "a second start exits with 0"
LC_ALL=en_US.UTF-8 run_driver restore-and-exit
check $? "the second start restored the window; Exit chosen from the tray menu"
wait_program_exit 30
check "$program_rc" "Exit from the tray menu ends the process with code 0"
finish_prefix

for lang in es fr; do
  locale=$([ "$lang" = es ] && echo es_ES.UTF-8 || echo fr_FR.UTF-8)
  echo "# $locale"
  fresh_prefix "$lang"
  rm -f "$out/last-saved.txt"
  LC_ALL=$locale start_program
  LABEL=$lang LC_ALL=$locale run_driver language lang=$lang
  check $? "$lang: the texts, decimal commas in lengths, full stops in the GPX"
  validate_saved
  wait_program_exit 30
  check "$program_rc" "$lang: the process ends with 0"
  finish_prefix
done

echo "# 144 dpi"
fresh_prefix dpi144
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f >/dev/null 2>&1
wineserver -w
LC_ALL=en_US.UTF-8 start_program
LC_ALL=en_US.UTF-8 run_driver layout scale=1.5
check $? "144 dpi: the layout is scaled"
wait_program_exit 30
check "$program_rc" "144 dpi: the process ends with 0"
finish_prefix

echo "# Exit during a save of a large sheet"
fresh_prefix exit-during-save
LC_ALL=en_US.UTF-8 start_program
LC_ALL=en_US.UTF-8 run_driver exit-during-save
check $? "exit requested while saving"
wait_program_exit 120
check "$program_rc" "the process ends with 0 once the save is done"
check_save_complete
test -n "$saved" && xmllint --noout --stream --schema "$WAYLEDGER_GPX_XSD" "$saved" >/dev/null 2>&1
check $? "the large file validates against the GPX 1.1 schema"
rm -f "$saved"  # a few hundred megabytes
check_no_partial
finish_prefix

echo "# The sheet's menu, the Open dialog and the copied report"
for variant in en es fr dpi144; do
  case $variant in
    es) locale=es_ES.UTF-8 lang=es ;;
    fr) locale=fr_FR.UTF-8 lang=fr ;;
    *) locale=en_US.UTF-8 lang=en ;;
  esac
  fresh_prefix "sheet-menu-$variant"
  if [ "$variant" = dpi144 ]; then
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f >/dev/null 2>&1
    wineserver -w
  fi
  LC_ALL=$locale start_program
  LABEL=$variant LC_ALL=$locale run_driver sheet-menu lang=$lang
  check $? "$variant: the sheet's menu, a saved sheet chosen in the Open dialog, the report copied"
  wait_program_exit 30
  check "$program_rc" "$variant: the process ends with 0"
  finish_prefix
done

echo "# A saved sheet of five million points, handed over by a second start"
fresh_prefix open-large
LC_ALL=en_US.UTF-8 start_program
LC_ALL=en_US.UTF-8 run_driver open-large
check $? "the large sheet opens while the window answers, and saves again byte for byte"
wait_program_exit 60
check "$program_rc" "the process ends with 0"
finish_prefix

echo "# Exit during a save, then a second start before the save ends"
fresh_prefix exit-then-second-start
LC_ALL=en_US.UTF-8 start_program
LC_ALL=en_US.UTF-8 run_driver exit-during-save-then-second-start
check $? "the window came back: the save ends, the program keeps running with the new row"
wait_program_exit 60
check "$program_rc" "Exit afterwards ends the process with 0"
check_save_complete
rm -f "$saved"
check_no_partial
finish_prefix

echo "# A damaged catalog: a byte flipped in Alaska's longest section, Texas's block broken"
fresh_prefix damaged-catalog
damaged="$out/Wayledger-damaged-catalog.exe"
rm -f "$damaged"
LC_ALL=en_US.UTF-8 run_driver damage-catalog out="$(winpath "$damaged")"
check $? "a copy of Wayledger.exe carries the damaged catalog"
LC_ALL=en_US.UTF-8 wine "$damaged" &
program_pid=$!
LC_ALL=en_US.UTF-8 run_driver damaged-catalog
check $? "the damaged section is refused, the broken state fails alone"
wait_program_exit 30
check "$program_rc" "the damaged copy ends with 0"
finish_prefix
rm -f "$damaged"

echo "# A Documents folder the program may not write to"
for lang in en es; do
  locale=$([ "$lang" = es ] && echo es_ES.UTF-8 || echo en_US.UTF-8)
  fresh_prefix "readonly-$lang"
  chattr +i "$documents"
  LC_ALL=$locale start_program
  LABEL=$lang LC_ALL=$locale run_driver readonly-documents lang=$lang
  check $? "$lang: the failure text, Save enabled again"
  wait_program_exit 30
  chattr -i "$documents"
  test -z "$(ls -A "$documents")"
  check $? "$lang: no file was written"
  finish_prefix
done

echo "# The state map: Colorado with \"I- 70\" searched, and Alaska, at 96 and 144 dpi"
for dpi in 96 144; do
  fresh_prefix "map-$dpi"
  if [ "$dpi" = 144 ]; then
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f >/dev/null 2>&1
    wineserver -w
  fi
  LC_ALL=en_US.UTF-8 start_program
  LABEL=$dpi LC_ALL=en_US.UTF-8 run_driver map scale=$(awk "BEGIN { print $dpi / 96 }")
  check $? "$dpi dpi: the map opens from the preview, follows the state, closes with Esc"
  wait_program_exit 30
  check "$program_rc" "$dpi dpi: the process ends with 0"
  finish_prefix
done

echo "screenshots: $out/shots"
echo "acceptance: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
