#!/usr/bin/env bash
# Installs what a Debian 12 machine lacks for building, running and testing Wayledger.
# Idempotent: when every package is present it only checks and returns.
set -euo pipefail

PACKAGES=(
  cmake ninja-build g++ clang libclang-rt-14-dev clang-format
  g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  wine wine64 xvfb xauth x11-utils xdotool imagemagick openbox
  libxml2-utils googletest libgtest-dev libbenchmark-dev
  libgdal-dev gdal-bin libutf8proc-dev gpsbabel
  locales fonts-dejavu-core tzdata
  jq linux-perf pkg-config e2fsprogs
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

if [ "${#missing[@]}" -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# MinGW's posix thread model is needed for std::thread.
if [ "$(readlink -f /etc/alternatives/x86_64-w64-mingw32-g++ 2>/dev/null)" != "/usr/bin/x86_64-w64-mingw32-g++-posix" ]; then
  $SUDO update-alternatives --set x86_64-w64-mingw32-g++ /usr/bin/x86_64-w64-mingw32-g++-posix >/dev/null 2>&1 || true
  $SUDO update-alternatives --set x86_64-w64-mingw32-gcc /usr/bin/x86_64-w64-mingw32-gcc-posix >/dev/null 2>&1 || true
fi

# The Wine tests run in every locale of the table of variants.
mapfile -t want_locales < <(awk '$1 == "locale" { for (i = 3; i <= NF; i++) if ($i ~ /^LC_ALL=/) print substr($i, 8) }' \
  "$(dirname "$0")/variants.txt")
have=$(locale -a 2>/dev/null | tr 'A-Z' 'a-z' | sed 's/utf-8/utf8/')
need_gen=0
for l in "${want_locales[@]}"; do
  norm=$(echo "$l" | tr 'A-Z' 'a-z' | sed 's/utf-8/utf8/')
  if ! grep -qx "$norm" <<<"$have"; then
    need_gen=1
    $SUDO sed -i "s/^# *\(${l//./\\.} UTF-8\)/\1/" /etc/locale.gen
    grep -q "^${l//./\\.} UTF-8" /etc/locale.gen || echo "$l UTF-8" | $SUDO tee -a /etc/locale.gen >/dev/null
  fi
done
if [ "$need_gen" -eq 1 ]; then $SUDO locale-gen >/dev/null; fi

echo "setup: all build and test dependencies present"
