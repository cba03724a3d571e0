# The scripts' one library, sourced by every script that runs Windows programs: the table of
# variants, Wine prefixes (made once, cloned per test, set to a DPI), Windows paths, private
# displays and waiting for a window.
WAYLEDGER_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
WAYLEDGER_VARIANTS="$WAYLEDGER_ROOT/scripts/variants.txt"
export WINEPREFIX="${WINEPREFIX:-$WAYLEDGER_ROOT/build/windows/wine-prefix}"
export WINEDEBUG=-all

# ---- The table of variants (scripts/variants.txt)

# Prints the settings of row KIND NAME, one a line; fails when there is no such row.
variant_settings() {  # kind name
  local kind name rest
  while read -r kind name rest; do
    if [ "$kind" = "$1" ] && [ "$name" = "$2" ]; then
      tr ' ' '\n' <<<"$rest" | sed '/^$/d'
      return 0
    fi
  done < <(grep -vE '^[[:space:]]*(#|$)' "$WAYLEDGER_VARIANTS" | tr -s ' \t' '  ')
  echo "variants: no row $1 $2" >&2
  return 1
}

# Prints the names of the rows of KIND, in the table's order.
variant_names() {  # kind
  awk -v kind="$1" '$1 == kind { print $2 }' "$WAYLEDGER_VARIANTS"
}

# Prints the value of KEY among settings key=value (empty when absent).
setting() {  # key settings...
  local key="$1" pair
  shift
  for pair in "$@"; do
    if [ "${pair%%=*}" = "$key" ]; then
      echo "${pair#*=}"
      return 0
    fi
  done
  return 0
}

# Prints the environment of a row's settings: its upper-case settings and LC_ALL of its
# locale, as NAME=value lines for env(1).
variant_environment() {  # settings...
  local pair locale
  locale=$(setting locale "$@")
  if [ -n "$locale" ]; then
    variant_settings locale "$locale" | grep '^[A-Z]' || return 1
  fi
  for pair in "$@"; do
    [[ $pair =~ ^[A-Z][A-Z0-9_]*= ]] && echo "$pair"
  done
  return 0
}

# ---- Paths between Linux and Wine

# The Windows path of a Linux path (Wine's Z: drive is the root).
winpath() {  # unix-path
  local p="${1//\//\\}"
  echo "Z:$p"
}

# The Linux path of a Windows path of PREFIX (C: is its drive_c, Z: the root).
unixpath() {  # prefix windows-path
  local p="${2//\\//}"
  case "$p" in
    [Cc]:*) echo "$1/drive_c${p:2}" ;;
    [Zz]:*) echo "${p:2}" ;;
    *) echo "$p" ;;
  esac
}

# ---- Wine prefixes

# Makes PREFIX once (later calls only check it) with its own Documents folder: Wine links
# Documents to the real home folder, and the tests save there.
prefix_ready() {  # prefix
  local prefix="$1" documents
  if [ ! -f "$prefix/system.reg" ]; then
    mkdir -p "$prefix"
    WINEPREFIX="$prefix" wineboot -i >/dev/null 2>&1 || true
    WINEPREFIX="$prefix" wineserver -w
  fi
  test -f "$prefix/system.reg" || return 1
  # Wine leaves the frames to the window manager, which draws none (scripts/openbox.xml): a
  # window's X window is its client area, as on a display with no window manager.
  if ! grep -q '^"Decorated"="Y"' "$prefix/user.reg"; then
    WINEPREFIX="$prefix" wine reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /d Y /f \
      >/dev/null 2>&1 || return 1
    WINEPREFIX="$prefix" wineserver -w
  fi
  for documents in "$prefix"/drive_c/users/*/Documents; do
    if [ -L "$documents" ]; then
      rm "$documents"
      mkdir "$documents"
    fi
  done
}

# The Documents folder of PREFIX.
prefix_documents() {  # prefix
  echo "$1/drive_c/users/$(whoami)/Documents"
}

# Sets the system DPI of PREFIX, which Wine reads when the prefix's server starts. Written
# into the stopped prefix's user registry file, as the server would save it; a prefix whose
# file lacks the section asks Wine.
prefix_set_dpi() {  # prefix dpi
  local reg="$1/user.reg" value
  value=$(printf '"LogPixels"=dword:%08x' "$2")
  if ! grep -q '^\[Control Panel\\\\Desktop\]' "$reg"; then
    WINEPREFIX="$1" wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD \
      /d "$2" /f >/dev/null 2>&1 || return 1
    WINEPREFIX="$1" wineserver -w
    return 0
  fi
  awk -v value="$value" '
    /^\[/ { inside = index($0, "[Control Panel\\\\Desktop]") == 1; added = 0 }
    inside && /^"LogPixels"=/ { next }
    { print }
    inside && !added && /^#time=/ { print value; added = 1 }
  ' "$reg" >"$reg.new" && mv "$reg.new" "$reg"
}

# A private prefix for one test, made from BASE in a second: the files are hard links, and
# what Wine changes in place, the registry, is copied. (Wine replaces other files it writes,
# and the tests write only new files.) Documents starts empty; DPI other than 96 is set.
prefix_clone() {  # base clone [dpi]
  local base="$1" clone="$2" dpi="${3:-96}" reg
  prefix_end "$clone"
  rm -rf "$clone"
  mkdir -p "$(dirname "$clone")"
  cp -al "$base" "$clone" || return 1
  for reg in "$clone"/*.reg; do
    cp --remove-destination "$base/${reg##*/}" "$reg" || return 1
  done
  rm -rf "$(prefix_documents "$clone")"
  mkdir -p "$(prefix_documents "$clone")"
  if [ "$dpi" != 96 ]; then prefix_set_dpi "$clone" "$dpi" || return 1; fi
}

# Ends every program of PREFIX and its server.
prefix_end() {  # prefix
  [ -d "$1" ] || return 0
  WINEPREFIX="$1" wineserver -k 2>/dev/null || true
  WINEPREFIX="$1" wineserver -w 2>/dev/null || true
}

# ---- Displays

# Starts a private X server (a free display number chosen by the server itself, so that many
# can start at once) with a window manager on it (none with "bare"), and exports DISPLAY.
# Wine waits for a window manager's answer each time a window it shows is hidden; with none,
# 2 s each time.
display_start() {  # [bare]
  local size ready
  size=$(setting size $(variant_settings screen tests))
  ready=$(mktemp)
  Xvfb -displayfd 3 -screen 0 "$size" -nolisten tcp 3>"$ready" >/dev/null 2>&1 &
  WAYLEDGER_XVFB_PID=$!
  for _ in $(seq 200); do
    [ -s "$ready" ] && break
    kill -0 "$WAYLEDGER_XVFB_PID" 2>/dev/null || break
    sleep 0.05
  done
  if [ ! -s "$ready" ]; then
    rm -f "$ready"
    echo "display: Xvfb did not start" >&2
    return 1
  fi
  export DISPLAY=":$(tr -d '\n' <"$ready")"
  rm -f "$ready"
  WAYLEDGER_WM_PID=""
  if [ "${1:-}" != bare ] && command -v openbox >/dev/null; then
    openbox --config-file "$WAYLEDGER_ROOT/scripts/openbox.xml" >/dev/null 2>&1 &
    WAYLEDGER_WM_PID=$!
    # The manager is in charge once it has claimed the screen's selection.
    for _ in $(seq 100); do
      xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
      sleep 0.05
    done
  fi
}

display_stop() {
  local pid
  for pid in ${WAYLEDGER_WM_PID:-} ${WAYLEDGER_XVFB_PID:-}; do
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  done
  WAYLEDGER_WM_PID="" WAYLEDGER_XVFB_PID=""
}

# Runs the command on a private display of its own, with a window manager, which ends with it.
on_own_display() {
  local status
  display_start || return 1
  "$@"
  status=$?
  display_stop
  return $status
}

# Runs the command with a display: the caller's, or a private one without a window manager
# for its duration, as the benchmarks have always been timed.
with_display() {
  local status
  if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
    "$@"
  else
    display_start bare || return 1
    "$@"
    status=$?
    display_stop
    return $status
  fi
}

# Prints the X window id of the shown window titled TITLE, waiting up to SECONDS for it.
wait_for_window() {  # title seconds
  local id
  for _ in $(seq $(($2 * 10))); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1 || true)
    if [ -n "$id" ]; then
      echo "$id"
      return 0
    fi
    sleep 0.1
  done
  return 1
}
