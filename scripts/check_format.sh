#!/usr/bin/env bash
# Holds every C++ source and header of the project to the one .clang-format at its root: prints
# each file that clang-format would change and exits 1 when there is one. With --fix it
# rewrites them instead.
set -uo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(find bench catalog drive fuzz gpx matching paint platform resources sheet tests text tools ui \
  -type f \( -name '*.cpp' -o -name '*.h' \) | sort)
if [ "${1:-}" = --fix ]; then
  clang-format -i "${files[@]}"
  exit
fi
unformatted=0
for file in "${files[@]}"; do
  if ! clang-format --dry-run --Werror "$file" >/dev/null 2>&1; then
    echo "not as clang-format writes it: $file"
    unformatted=$((unformatted + 1))
  fi
done
[ "$unformatted" -eq 0 ]
