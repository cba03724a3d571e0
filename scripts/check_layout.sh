#!/usr/bin/env bash
# Holds the program's folders to their layout, reading the #include lines of every source and
# header: dependencies point down (platform/ at the bottom, and the text catalogue, text/,
# beside it, including nothing but itself; catalog/, sheet/, gpx/ and the
# projection in paint/ portable; the Win32 user interface, ui/, on top), no two folders include
# each other however far round (a folder cycle), a file that needs Windows says so by its name
# (*_win32.h, *_win32.cpp) and lives in ui/ or platform/win32/, control messages go through
# ui/control_messages_win32.cpp, and what the program takes from Windows is closed or freed by
# the scope objects of platform/win32/scope_objects.h; the last two hold for the tests' support
# (tests/support) too.
# Prints each breach; exits 1 when there is one. With --graph it also prints which folder
# includes which, with the number of include lines.
set -uo pipefail
cd "$(dirname "$0")/.."

breaches=0
breach() {
  echo "$1"
  breaches=$((breaches + 1))
}

# The folders a portable file of each folder may include from.
allowed_for() {
  case "$1" in
    platform) echo "platform" ;;
    text) echo "text" ;;
    catalog) echo "platform text catalog" ;;
    sheet) echo "platform text catalog sheet" ;;
    gpx) echo "platform text catalog sheet drive gpx" ;;
    paint) echo "platform text catalog paint" ;;
    drive) echo "platform text catalog sheet drive" ;;
    matching) echo "platform text catalog sheet drive matching" ;;
    ui) echo "platform text catalog sheet gpx paint drive matching ui" ;;
  esac
}

windows_header='^[[:space:]]*#[[:space:]]*include[[:space:]]*<(windows|commctrl|shellapi|shlobj|objbase|win[a-z0-9_]*)\.h>'

while IFS= read -r file; do
  folder=${file%%/*}
  name=${file##*/}
  win32=0
  [[ $name == *_win32.h || $name == *_win32.cpp || $file == platform/win32/* ]] && win32=1

  while IFS= read -r line; do
    number=${line%%:*}
    included=$(sed -E 's/^[^"]*"([^"]+)".*/\1/' <<<"${line#*:}")
    top=${included%%/*}
    case "$top" in
      tests | bench | tools | fuzz)
        breach "$file:$number: the program includes $included" ;;
    esac
    [ "$top" = resources ] && continue
    if [ "$win32" = 0 ]; then
      if [[ $included == *_win32.h || $included == platform/win32/* ]]; then
        breach "$file:$number: a portable file includes $included"
      elif [[ " $(allowed_for "$folder") " != *" $top "* ]]; then
        breach "$file:$number: $folder/ includes $included, which is not below it"
      fi
    elif [[ $file == platform/win32/* && $top != platform ]]; then
      breach "$file:$number: the platform layer includes $included"
    fi
  done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file")

  if [ "$win32" = 0 ]; then
    while IFS= read -r line; do
      breach "$file:${line%%:*}: a portable file includes a Windows header; name it *_win32"
    done < <(grep -nE "$windows_header" "$file")
    if [[ $name == *.h ]] && grep -nq '_WIN32' "$file"; then
      breach "$file: a portable header tests _WIN32"
    fi
  fi
  if [ "$win32" = 1 ] && [[ $folder != ui && $file != platform/win32/* ]]; then
    breach "$file: a Win32 file outside ui/ and platform/win32/; $folder/ holds portable files only"
  fi
done < <(find platform text catalog sheet gpx paint drive matching ui resources -type f \( -name '*.h' -o -name '*.cpp' \) | sort)

# No folder cycles: the include lines of every file of the project, by top folder, must sort
# into an order (tsort names the folders of any loop it finds).
folder_edges=$(
  find platform text catalog sheet gpx paint drive matching ui resources tools tests bench fuzz -type f \
    \( -name '*.h' -o -name '*.cpp' \) -print0 |
    xargs -0 grep -HE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[a-z_]+/' |
    sed -E 's#^([a-z_]+)/[^:]*:[^"]*"([a-z_]+)/.*#\1 \2#' | awk '$1 != $2' | sort | uniq -c)
if [ "${1:-}" = --graph ]; then
  echo "folder includes (include lines):"
  awk '{ printf "  %-10s -> %-10s %5d\n", $2, $3, $1 }' <<<"$folder_edges"
fi
if ! loop=$(awk '{ print $2, $3 }' <<<"$folder_edges" | tsort 2>&1 >/dev/null) || [ -n "$loop" ]; then
  breach "a folder cycle among the includes: $(grep -v 'input contains a loop' <<<"$loop" |
    sed 's/^tsort: //' | awk '!seen[$0]++' | tr '\n' ' ')"
fi

# Control messages through the named helpers only: the program's, and the window probe of
# the tests' support, which reads the program's windows from outside as well.
while IFS= read -r line; do
  breach "$line: a raw SendMessageW; use or add a helper of ui/control_messages_win32.h (tests: tests/support/window_probe_win32.h)"
done < <(grep -rnE '\bSendMessageW[[:space:]]*\(' platform catalog sheet gpx paint ui tests/support |
  grep -vE '^(ui/control_messages_win32|tests/support/window_probe_win32)\.cpp:')

# No hand-written close, delete or release, in the program and in the tests' support: the
# scope objects do it. platform::closeFile is
# the close PartialFile's destructor calls.
closes='\b(CloseHandle|DeleteObject|DestroyMenu|ReleaseMutex|DestroyIcon|DeleteDC|ReleaseDC|EndPaint|CoTaskMemFree|UnmapViewOfFile|FreeLibrary|RegCloseKey|FindClose|LocalFree|GlobalFree|CloseClipboard|DragFinish)[[:space:]]*\('
while IFS= read -r line; do
  breach "$line: a hand-written close; let a scope object of platform/win32/scope_objects.h own it"
done < <(grep -rnE "$closes" platform catalog sheet gpx paint ui tests/support |
  grep -v '^platform/win32/scope_objects\.h:' |
  grep -vE '^platform/win32/file_services\.cpp:[0-9]+:[[:space:]]*CloseHandle\(asHandle\(file\)\);')

# Every source of the program is in a list of cmake/sources.cmake, and every listed file exists.
while IFS= read -r file; do
  grep -qE "(^|[[:space:]])${file//./\\.}(\)|[[:space:]]|\$)" cmake/sources.cmake ||
    breach "$file: not in any list of cmake/sources.cmake"
done < <(find platform text catalog sheet gpx paint drive matching ui tools/build_support tools/catalog_builder tools/outline_builder tools/state_outline_builder \
  -name '*.cpp' | sort)
while IFS= read -r file; do
  [ -f "$file" ] || breach "cmake/sources.cmake: $file does not exist"
done < <(grep -oE '(text|catalog|sheet|gpx|paint|drive|matching|ui|platform|tools)/[a-z_0-9/]+\.cpp' cmake/sources.cmake)

if [ "$breaches" -gt 0 ]; then
  echo "layout: $breaches breaches"
  exit 1
fi
echo "layout: every file keeps to its layer"
